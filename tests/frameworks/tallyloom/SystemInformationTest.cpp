/*
 * Checks the way from a Linux file tree to usage events in two stages: a probe reads etc, proc and
 * sys below a given root into a list of data type dictionaries, and a registry turns that list and
 * a screen description into numbered events. The tree is built in a temporary folder, so the
 * host's own hardware does not matter, except in the test that asks the running application for
 * its screens. The table of event rules skips the probe and hands dictionaries straight to the
 * registry. Events are compared as text lines, so their order counts too.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include "tallyloom/br_SystemInformationRegistry.h"
#include "tallyloom/br_SystemProbe.h"

namespace {

// Makes the parent folders first, since opening a QFile for writing creates none. A failed ASSERT
// returns from this function only, so the caller goes on with its next file. The QFile destructor
// closes the file, so its content is on disk before a probe reads it.
void put(const QTemporaryDir& root, const QString& relative, const QByteArray& content)
{
    const QString path = root.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A small machine: two processors, 16 GiB, one graphics card, a removable stick, a loop device
// and one 500 GB disk.
void fillMachine(const QTemporaryDir& root)
{
    put(root, QStringLiteral("etc/os-release"),
        "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    put(root, QStringLiteral("proc/sys/kernel/ostype"), "Linux\n");
    put(root, QStringLiteral("proc/sys/kernel/osrelease"), "6.1.0-18-amd64\n");
    put(root, QStringLiteral("proc/cpuinfo"),
        "processor\t: 0\nmodel name\t: Example CPU @ 2.40GHz\n\nprocessor\t: 1\nmodel name\t: Example CPU @ "
        "2.40GHz\n");
    // 16777216 kB divided by 1048576 is 16, expected as "16 GB" from the probe and as "16" in
    // event 511.
    put(root, QStringLiteral("proc/meminfo"), "MemTotal:       16777216 kB\nMemFree:         1000 kB\n");
    put(root, QStringLiteral("sys/class/drm/card0/device/vendor"), "0x8086\n");
    put(root, QStringLiteral("sys/class/drm/card0/device/device"), "0x46a6\n");
    // The expected model starts with i915, a name found in the tree only as the target of this
    // link. The link goes into the device folder, which the two calls above have to create first,
    // as QFile::link makes no folders.
    QDir().mkpath(root.filePath(QStringLiteral("sys/bus/pci/drivers/i915")));
    QFile::link(root.filePath(QStringLiteral("sys/bus/pci/drivers/i915")),
                root.filePath(QStringLiteral("sys/class/drm/card0/device/driver")));
    // A connector's entry beside the card's own: the expected list still holds one graphics card.
    put(root, QStringLiteral("sys/class/drm/card0-eDP-1/status"), "connected\n");
    put(root, QStringLiteral("sys/block/loop0/size"), "1000\n");
    // At 512 bytes a sector this is 15.36 GB, yet the removable flag below keeps it out of the
    // expected disks.
    put(root, QStringLiteral("sys/block/sda/size"), "30000000\n");
    put(root, QStringLiteral("sys/block/sda/removable"), "1\n");
    // 976773168 sectors of 512 bytes are 500107862016 bytes, so disks count in powers of ten,
    // where memory counts in powers of two.
    put(root, QStringLiteral("sys/block/sdb/size"), "976773168\n");
    put(root, QStringLiteral("sys/block/sdb/removable"), "0\n");
}

QVariantMap dataType(const char* name, const QVariantList& items)
{
    return {{QStringLiteral("_dataType"), QString::fromLatin1(name)}, {QStringLiteral("_items"), items}};
}

// What the registry made, as "type/identifier=message" lines.
QStringList describe(const QList<br_DataPackage>& events)
{
    QStringList lines;
    // The message is filled in by the last arg(), so a percent marker inside it cannot be replaced
    // by a later one.
    for (const br_DataPackage& event : events)
        lines.append(
            QStringLiteral("%1/%2=%3").arg(event.eventType()).arg(event.eventID()).arg(event.eventMessage()));
    return lines;
}

// In order, these values come out as events 517 (count), 520 (bits per pixel), 519 (size) and 521.
const br_ScreenDescription kOneScreen{1, 24, QSize(1920, 1080), 96};

} // namespace

TEST(SystemProbe, DescribesAFakeMachine)
{
    QTemporaryDir root;
    fillMachine(root);
    // Serial ATA data nests one level deeper than the others: each item is a controller, whose own
    // "_items" list holds the devices.
    const QVariantList expected = {
        dataType("SPSoftwareDataType", {QVariantMap{{"os_version", "Debian GNU/Linux 12 (bookworm)"},
                                                    {"kernel_version", "Linux 6.1.0-18-amd64"}}}),
        dataType("SPHardwareDataType", {QVariantMap{{"cpu_type", "Example CPU @ 2.40GHz"},
                                                    {"number_processors", 2},
                                                    {"physical_memory", "16 GB"}}}),
        dataType("SPDisplaysDataType", {QVariantMap{{"sppci_model", "i915 (8086:46a6)"}}}),
        dataType("SPSerialATADataType",
                 {QVariantMap{{"_items", QVariantList{QVariantMap{{"_name", "sdb"}, {"size", "500 GB"}}}}}}),
    };
    EXPECT_EQ(br_SystemProbe(root.path()).propertyArray(), expected);

    // The same tree taken through both stages. The registry drops the GB unit, so "16 GB" becomes
    // 16 and "500 GB" becomes 500.
    br_SystemInformationRegistry registry(br_SystemProbe(root.path()).propertyArray(), kOneScreen);
    EXPECT_EQ(describe(registry.systemInformation()),
              (QStringList{"5/502=Debian GNU/Linux 12 (bookworm)", "5/500=Linux 6.1.0-18-amd64",
                           "6/510=Example CPU @ 2.40GHz", "6/514=2", "6/511=16", "6/517=1", "6/520=24",
                           "6/519=1920 x 1080", "6/521=96", "6/513=i915 (8086:46a6)", "6/512=500"}));
}

// Software, hardware and disk events vanish without data, while the five display events are still
// made: the count as 0, the others with an empty message.
TEST(SystemProbe, AnEmptyTreeLeavesOnlyTheDisplayEvents)
{
    QTemporaryDir root;
    br_SystemInformationRegistry registry(br_SystemProbe(root.path()).propertyArray(),
                                          br_ScreenDescription());
    EXPECT_EQ(describe(registry.systemInformation()),
              (QStringList{"6/517=0", "6/520=", "6/519=", "6/521=", "6/513="}));
}

TEST(SystemProbe, MemoryIsWrittenInGigabytesFromOneGibibyte)
{
    // The values sit around the switch of units: one MiB below 1 GiB still reads 1023 MB, and 2
    // GiB plus 400 MiB, about 2.39 GiB, reads 2 GB without a fraction.
    const struct
    {
        qint64 bytes;
        const char* text;
    } cases[] = {{512ll << 20, "512 MB"},
                 {(1ll << 30) - (1ll << 20), "1023 MB"},
                 {1ll << 30, "1 GB"},
                 {(2ll << 30) + (400ll << 20), "2 GB"}};
    for (const auto& c : cases)
        EXPECT_EQ(br_SystemProbe::memoryText(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(SystemProbe, ScreensComeFromTheRunningApplication)
{
    const br_ScreenDescription screens = br_SystemProbe::screens();
    EXPECT_EQ(screens.count, QGuiApplication::screens().size());
    // Stops the test here when there is no screen, because the next line dereferences the pointer.
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(screens.bitsPerPixel, QGuiApplication::primaryScreen()->depth());
    EXPECT_FALSE(screens.deviceSize.isEmpty());
}

TEST(SystemInformation, EventRulesFollowTheDescription)
{
    struct Case
    {
        const char* name;
        QVariantList propertyArray;
        br_ScreenDescription screens;
        QStringList events;
    };
    const QVariantMap software{{"os_version", "OS 1"}, {"kernel_version", "K 2"}};
    // The processor count is text here and a number in the megabytes case below; both must give
    // the same kind of message.
    const QVariantMap hardware{{"cpu_type", "CPU"}, {"number_processors", "4"}, {"physical_memory", "2 GB"}};
    // The five display events made from twoScreens alone; 513 stays empty because no case supplies
    // display data.
    const QStringList displays{"6/517=2", "6/520=32", "6/519=2560 x 1440", "6/521=110", "6/513="};
    const br_ScreenDescription twoScreens{2, 32, QSize(2560, 1440), 110};
    // Each case changes one rule's input. In the last one, the empty controller and the one whose
    // device has no size are passed over, and "250.06 GB" keeps its decimals as 250.06.
    const Case cases[] = {
        {"no serial ATA data gives ten events",
         {dataType("SPSoftwareDataType", {software}), dataType("SPHardwareDataType", {hardware})},
         twoScreens,
         QStringList{"5/502=OS 1", "5/500=K 2", "6/510=CPU", "6/514=4", "6/511=2"} + displays},
        {"a software item without kernel gives no software event",
         {dataType("SPSoftwareDataType", {QVariantMap{{"os_version", "OS 1"}}})},
         twoScreens,
         displays},
        {"memory in megabytes stays as it is",
         {dataType(
             "SPHardwareDataType",
             {QVariantMap{{"cpu_type", "C"}, {"number_processors", 1}, {"physical_memory", "512 MB"}}})},
         twoScreens,
         QStringList{"6/510=C", "6/514=1", "6/511=512 MB"} + displays},
        {"the last dictionary of a data type counts",
         {dataType("SPSoftwareDataType", {software}),
          dataType("SPSoftwareDataType", {QVariantMap{{"os_version", "OS 9"}, {"kernel_version", "K 9"}}})},
         twoScreens,
         QStringList{"5/502=OS 9", "5/500=K 9"} + displays},
        {"the first controller with a sized device gives the disk",
         {dataType("SPSerialATADataType",
                   {QVariantMap{{"_items", QVariantList{}}},
                    QVariantMap{{"_items", QVariantList{QVariantMap{{"name", "unsized"}}}}},
                    QVariantMap{{"_items", QVariantList{QVariantMap{{"size", "250.06 GB"}}}}}})},
         twoScreens,
         displays + QStringList{"6/512=250.06"}},
    };
    for (const Case& c : cases) {
        br_SystemInformationRegistry registry(c.propertyArray, c.screens);
        EXPECT_EQ(describe(registry.systemInformation()), c.events) << c.name;
    }
    // A data type without events must give an empty list, here 7, beside the types 5 and 6 used
    // above.
    br_SystemInformationRegistry registry({}, twoScreens);
    EXPECT_TRUE(registry.dataPackagesForDataType(7).isEmpty());
}
