/*
 * Reads small files and links below a root folder and turns them into nested dictionaries, one per
 * data type. propertyArray() drives the work: it calls the four section builders, which share the
 * root path and the capped readFile(). A file that cannot be read counts as empty and an empty
 * value is left out, so nothing here reports an error. The screens take a separate path: screens()
 * asks the running Qt application and ignores the root.
 */
#include "tallyloom/br_SystemProbe.h"

#include <sys/utsname.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>

namespace {

// procfs and sysfs files are small; this bounds what a strange one can cost.
constexpr qint64 kMaxFileBytes = 1 << 20;

QVariantMap dataType(const char* name, const QVariantList& items)
{
    return {{QStringLiteral("_dataType"), QString::fromLatin1(name)}, {QStringLiteral("_items"), items}};
}

// The value of "key : value" lines (cpuinfo) or "KEY=value" lines (os-release).
QString fieldValue(const QByteArray& text, const QString& key, QChar separator)
{
    // The first matching line wins, so cpuinfo gives the first processor's value. Each line is cut
    // at its first separator only, so a value may contain more of them: "A=b=c" gives "b=c" for
    // "A". A line that starts with the separator has no key and is skipped.
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine);
        const qsizetype at = line.indexOf(separator);
        if (at > 0 && line.left(at).trimmed() == key)
            return line.mid(at + 1).trimmed();
    }
    return {};
}

QString unquoted(QString value)
{
    // The length check keeps a lone quote from serving as both its own start and end. Of the
    // escapes, only the escaped double quote is undone; others stay as written.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.replace(QStringLiteral("\\\""), QStringLiteral("\""));
}

bool isWholeDiskName(const QString& name)
{
    // Whole disks only: "sda" and "nvme0n1" match, while the partition "sda1" and devices such as
    // "loop0" or "dm-0" do not.
    static const QRegularExpression disk(
        QStringLiteral("^(sd[a-z]+|hd[a-z]+|vd[a-z]+|xvd[a-z]+|nvme\\d+n\\d+|mmcblk\\d+)$"));
    return disk.match(name).hasMatch();
}

} // namespace

br_SystemProbe::br_SystemProbe(const QString& root) : mRoot(root) {}

QByteArray br_SystemProbe::readFile(const QString& relative) const
{
    // Callers must pass paths without a leading slash: QDir::filePath() returns an absolute path
    // unchanged, which would bypass the root.
    QFile file(QDir(mRoot).filePath(relative));
    return file.open(QIODevice::ReadOnly) ? file.read(kMaxFileBytes) : QByteArray();
}

QVariantList br_SystemProbe::propertyArray() const
{
    // The first three sections hold exactly one item, even if that item is empty. The disk
    // section's list can itself be empty.
    return {
        dataType(kSoftwareDataType, {softwareItem()}),
        dataType(kHardwareDataType, {hardwareItem()}),
        dataType(kDisplaysDataType, {displayItem()}),
        dataType(kSerialATADataType, diskControllers()),
    };
}

QString br_SystemProbe::osName() const
{
    QByteArray release = readFile(QStringLiteral("etc/os-release"));
    // An empty etc/os-release leads to the second place just as a missing one does.
    if (release.isEmpty())
        release = readFile(QStringLiteral("usr/lib/os-release"));
    QString name = unquoted(fieldValue(release, QStringLiteral("PRETTY_NAME"), u'='));
    if (name.isEmpty())
        name = unquoted(fieldValue(release, QStringLiteral("NAME"), u'='));
    return name;
}

QString br_SystemProbe::kernelVersion() const
{
    const QString type = QString::fromUtf8(readFile(QStringLiteral("proc/sys/kernel/ostype"))).trimmed();
    const QString release =
        QString::fromUtf8(readFile(QStringLiteral("proc/sys/kernel/osrelease"))).trimmed();
    if (!type.isEmpty() && !release.isEmpty())
        return type + u' ' + release;
    utsname names{};
    // uname() describes the running kernel, so it may only answer when the root really is "/". A
    // fake tree without the two proc files gets an empty text instead.
    if (QDir(mRoot).canonicalPath() == u"/" && uname(&names) == 0)
        return QString::fromUtf8(names.sysname) + u' ' + QString::fromUtf8(names.release);
    return {};
}

QVariantMap br_SystemProbe::softwareItem() const
{
    QVariantMap item;
    if (const QString name = osName(); !name.isEmpty())
        item.insert(QStringLiteral("os_version"), name);
    if (const QString kernel = kernelVersion(); !kernel.isEmpty())
        item.insert(QStringLiteral("kernel_version"), kernel);
    return item;
}

QVariantMap br_SystemProbe::hardwareItem() const
{
    QVariantMap item;
    const QByteArray cpuinfo = readFile(QStringLiteral("proc/cpuinfo"));
    QString cpu = fieldValue(cpuinfo, QStringLiteral("model name"), u':');
    // Some architectures have no "model name" line. The substitute comes from Qt and describes the
    // running machine, even under another root.
    if (cpu.isEmpty())
        cpu = QSysInfo::currentCpuArchitecture();
    item.insert(QStringLiteral("cpu_type"), cpu);

    // Each logical processor has its own "processor" line, so two threads on one core count as
    // two.
    int processors = 0;
    for (const QByteArray& line : cpuinfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed() == "processor")
            ++processors;
    }
    if (processors > 0)
        item.insert(QStringLiteral("number_processors"), processors);

    const QString total =
        fieldValue(readFile(QStringLiteral("proc/meminfo")), QStringLiteral("MemTotal"), u':');
    bool isNumber = false;
    // The value looks like "16316412 kB", where kB means 1024 bytes. The first word times 1024 is
    // 16708005888 bytes, which memoryText() rounds to "16 GB".
    const qint64 kibibytes = total.section(u' ', 0, 0).toLongLong(&isNumber);
    if (isNumber && kibibytes > 0)
        item.insert(QStringLiteral("physical_memory"), memoryText(kibibytes * 1024));
    return item;
}

QVariantMap br_SystemProbe::displayItem() const
{
    const QDir drm(QDir(mRoot).filePath(QStringLiteral("sys/class/drm")));
    const QStringList cards = drm.entryList({QStringLiteral("card*")},
                                            QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    // The "card*" filter also lets connectors such as "card0-HDMI-A-1" through; only the cards
    // themselves have the wanted device folder.
    static const QRegularExpression cardName(QStringLiteral("^card\\d+$"));
    for (const QString& card : cards) {
        if (!cardName.match(card).hasMatch())
            continue;
        const QString device = QStringLiteral("sys/class/drm/") + card + QStringLiteral("/device/");
        const QString vendor =
            QString::fromUtf8(readFile(device + u"vendor")).trimmed().remove(QStringLiteral("0x"));
        const QString product =
            QString::fromUtf8(readFile(device + u"device")).trimmed().remove(QStringLiteral("0x"));
        const QString driverLink = QFile::symLinkTarget(QDir(mRoot).filePath(device + u"driver"));
        const QString driver = driverLink.isEmpty() ? QString() : QFileInfo(driverLink).fileName();
        QStringList parts;
        if (!driver.isEmpty())
            parts.append(driver);
        if (!vendor.isEmpty() && !product.isEmpty())
            parts.append(u'(' + vendor + u':' + product + u')');
        // The first card in name order that yields a driver or an identifier pair ends the search,
        // for example "i915 (8086:3e92)". Later cards are not reported.
        if (!parts.isEmpty())
            return {{QStringLiteral("sppci_model"), parts.join(u' ')}};
    }
    return {};
}

QVariantList br_SystemProbe::diskControllers() const
{
    const QDir block(QDir(mRoot).filePath(QStringLiteral("sys/block")));
    QVariantList disks;
    const QStringList names = block.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& name : names) {
        if (!isWholeDiskName(name))
            continue;
        const QString folder = QStringLiteral("sys/block/") + name + u'/';
        // A missing "removable" file reads as empty, so the disk is kept.
        if (readFile(folder + u"removable").trimmed() == "1")
            continue;
        bool isNumber = false;
        const qint64 sectors = readFile(folder + u"size").trimmed().toLongLong(&isNumber);
        if (!isNumber || sectors <= 0)
            continue;
        // sysfs counts in 512-byte units whatever the disk's own sector size. Rounding is to the
        // nearest decimal gigabyte: 1000215216 units are 512110190592 bytes, giving "512 GB".
        const qint64 gigabytes = (sectors * 512 + 500'000'000) / 1'000'000'000;
        disks.append(QVariantMap{
            {QStringLiteral("_name"), name},
            {QStringLiteral("size"), QString(QString::number(gigabytes) + QStringLiteral(" GB"))}});
    }
    if (disks.isEmpty())
        return {};
    // All disks sit under a single controller entry, because readers expect the sizes one "_items"
    // level down.
    return {QVariantMap{{QStringLiteral("_items"), disks}}};
}

QString br_SystemProbe::memoryText(qint64 bytes)
{
    constexpr qint64 kMiB = 1024 * 1024;
    constexpr qint64 kGiB = 1024 * kMiB;
    // Both units round to the nearest whole number. The unit is chosen before rounding, so one
    // byte under 1 GiB gives "1024 MB", not "1 GB".
    if (bytes >= kGiB)
        return QString::number((bytes + kGiB / 2) / kGiB) + QStringLiteral(" GB");
    return QString::number((bytes + kMiB / 2) / kMiB) + QStringLiteral(" MB");
}

br_ScreenDescription br_SystemProbe::screens()
{
    br_ScreenDescription description;
    // The cast gives null both without an application and with a console-only one; the defaults
    // are returned in either case.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return description;
    description.count = static_cast<int>(QGuiApplication::screens().size());
    if (const QScreen* main = QGuiApplication::primaryScreen()) {
        description.bitsPerPixel = main->depth();
        // Qt reports geometry in device-independent pixels, so 1280x720 at a ratio of 1.5 becomes
        // 1920x1080.
        description.deviceSize = main->geometry().size() * main->devicePixelRatio();
        description.dotsPerInch = qRound(main->physicalDotsPerInchX());
    }
    return description;
}
