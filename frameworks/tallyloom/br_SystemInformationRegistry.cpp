/*
 * Turns a snapshot of the machine's properties and screens into usage events. The constructors
 * store the snapshot, and the later methods only read it. For each data type, one method picks the
 * wanted values into a small dictionary and another turns that dictionary into events through a
 * rule table. systemInformation joins the groups in a fixed order and reports each group that
 * comes out empty.
 */
#include "tallyloom/br_SystemInformationRegistry.h"

#include <utility>

#include "common/br_Failure.h"
#include "tallyloom/UserExperienceContants.h"

namespace UEC = UserExperienceContants;

namespace {

// The dictionary methods store their values under these keys and the rule tables look them up
// again, so both sides must use the same constant.
const QString kOSVersionKey = QStringLiteral("kOSVersionKey");
const QString kOSNameKey = QStringLiteral("kOSNameKey");
const QString kCPUTypeKey = QStringLiteral("kCPUTypeKey");
const QString kNumberProcessorsKey = QStringLiteral("kNumberProcessorsKey");
const QString kPhysicalMemoryKey = QStringLiteral("kPhysicalMemoryKey");
const QString kScreensNumber = QStringLiteral("screens_number");
const QString kScreenBitPerSample = QStringLiteral("screen_bit_per_sample");
const QString kScreenResolution = QStringLiteral("screen_resolution");
const QString kScreenDpi = QStringLiteral("screen_dpi");
const QString kDisplayModel = QStringLiteral("kDisplayModel");
const QString kDiskAmountKey = QStringLiteral("kDiskAmountKey");

// Links a dictionary key to the event type and identifier it is sent with. The key is held by
// reference, so it must outlive the rule, as the constants above do.
struct EventRule
{
    const QString& key;
    int32_t type;
    int32_t identifier;
};

// Events for the keys present in the dictionary, in the rules' order.
QList<br_DataPackage> eventsFor(const QVariantMap& dictionary, std::initializer_list<EventRule> rules)
{
    QList<br_DataPackage> events;
    for (const EventRule& rule : rules) {
        // Presence decides, not content: a key with empty text still yields an event, with an
        // empty message.
        if (dictionary.contains(rule.key))
            events.append(br_DataPackage(rule.type, rule.identifier, dictionary.value(rule.key).toString()));
    }
    return events;
}

// Zero and negative values mean unknown here and give a null string, so 96 becomes "96" but 0 does
// not become "0".
QString positiveNumber(int value)
{
    return value > 0 ? QString::number(value) : QString();
}

} // namespace

// Probes the machine during construction; the other constructor takes ready-made data instead.
br_SystemInformationRegistry::br_SystemInformationRegistry()
    : br_SystemInformationRegistry(br_SystemProbe().propertyArray(), br_SystemProbe::screens())
{}

br_SystemInformationRegistry::br_SystemInformationRegistry(const QVariantList& propertyArray,
                                                           const br_ScreenDescription& screens)
    : mPropertyArray(propertyArray), mScreens(screens)
{}

// The search runs to the end of the array, so the last of several entries with the same type wins.
// Without a match the result is an empty map.
QVariantMap br_SystemInformationRegistry::dictionaryForDataType(const QString& dataTypeName) const
{
    QVariantMap found;
    for (const QVariant& entry : mPropertyArray) {
        const QVariantMap dictionary = entry.toMap();
        if (dictionary.value(QStringLiteral("_dataType")).toString() == dataTypeName)
            found = dictionary;
    }
    return found;
}

QVariantList br_SystemInformationRegistry::itemsArrayFromDictionary(const QVariantMap& dictionary)
{
    return dictionary.value(QStringLiteral("_items")).toList();
}

// Works on a copy, because remove() changes the string in place. "16 GB" becomes "16", while a
// text in another unit, such as "512 MB", keeps its unit.
QString br_SystemInformationRegistry::numberStringFromMemoryDescription(const QString& text)
{
    return QString(text).remove(QStringLiteral(" GB"));
}

// value(0) on an empty list gives an invalid QVariant, whose toMap() is empty. A missing data type
// therefore ends as an empty map and needs no check of its own.
QVariantMap br_SystemInformationRegistry::firstItem(const char* dataTypeName) const
{
    return itemsArrayFromDictionary(dictionaryForDataType(QString::fromLatin1(dataTypeName)))
        .value(0)
        .toMap();
}

// All or nothing: if either entry is missing the result is empty, and no software event is sent.
// The kernel version serves as the system name.
QVariantMap br_SystemInformationRegistry::systemSoftwareDictionary() const
{
    const QVariantMap item = firstItem(br_SystemProbe::kSoftwareDataType);
    const QString version = QStringLiteral("os_version");
    const QString kernel = QStringLiteral("kernel_version");
    if (!item.contains(version) || !item.contains(kernel))
        return {};
    return {{kOSVersionKey, item.value(version).toString()}, {kOSNameKey, item.value(kernel).toString()}};
}

// Needs all three entries, like the software dictionary. The processor count passes through an
// int, so text that is not a number comes out as "0".
QVariantMap br_SystemInformationRegistry::hardwareDictionary() const
{
    const QVariantMap item = firstItem(br_SystemProbe::kHardwareDataType);
    const QString cpu = QStringLiteral("cpu_type");
    const QString count = QStringLiteral("number_processors");
    const QString memory = QStringLiteral("physical_memory");
    if (!item.contains(cpu) || !item.contains(count) || !item.contains(memory))
        return {};
    return {{kCPUTypeKey, item.value(cpu).toString()},
            {kNumberProcessorsKey, QString::number(item.value(count).toInt())},
            {kPhysicalMemoryKey, numberStringFromMemoryDescription(item.value(memory).toString())}};
}

// Unlike the other dictionaries, this one holds all its keys whatever is known, so five events
// follow and unknown values have empty messages. A size of 1920 by 1080 gives "1920 x 1080"; a
// size with either side zero or negative gives a null string.
QVariantMap br_SystemInformationRegistry::displayDictionary() const
{
    const QSize size = mScreens.deviceSize;
    return {
        {kScreensNumber, QString::number(mScreens.count)},
        {kScreenBitPerSample, positiveNumber(mScreens.bitsPerPixel)},
        {kScreenResolution, size.isEmpty() ? QString()
                                           : QString::number(size.width()) + QStringLiteral(" x ") +
                                                 QString::number(size.height())},
        {kScreenDpi, positiveNumber(mScreens.dotsPerInch)},
        {kDisplayModel,
         firstItem(br_SystemProbe::kDisplaysDataType).value(QStringLiteral("sppci_model")).toString()},
    };
}

QVariantMap br_SystemInformationRegistry::serialATADictionary() const
{
    const QVariantList controllers = itemsArrayFromDictionary(
        dictionaryForDataType(QString::fromLatin1(br_SystemProbe::kSerialATADataType)));
    // The items nest twice: the data type lists controllers, and each controller lists devices.
    // Only a controller's first device is looked at, and the first one with a size ends the
    // search, so one disk at most is reported; "500 GB" is stored as "500".
    for (const QVariant& controller : controllers) {
        const QVariantMap device = itemsArrayFromDictionary(controller.toMap()).value(0).toMap();
        if (device.contains(QStringLiteral("size")))
            return {{kDiskAmountKey,
                     numberStringFromMemoryDescription(device.value(QStringLiteral("size")).toString())}};
    }
    return {};
}

QList<br_DataPackage> br_SystemInformationRegistry::systemSoftwareDataPackages() const
{
    return eventsFor(systemSoftwareDictionary(), {{kOSVersionKey, UEC::osEventType, UEC::osVerEventID},
                                                  {kOSNameKey, UEC::osEventType, UEC::osNameEventID}});
}

QList<br_DataPackage> br_SystemInformationRegistry::hardwareDataPackages() const
{
    return eventsFor(hardwareDictionary(), {{kCPUTypeKey, UEC::hwEventType, UEC::hwCPUEventID},
                                            {kNumberProcessorsKey, UEC::hwEventType, UEC::hwNumCPUEventID},
                                            {kPhysicalMemoryKey, UEC::hwEventType, UEC::hwMemEventID}});
}

// Screen values and the display model go out under the hardware type; the model uses
// hwVideoEventID.
QList<br_DataPackage> br_SystemInformationRegistry::displayDataPackages() const
{
    return eventsFor(displayDictionary(), {{kScreensNumber, UEC::hwEventType, UEC::scrNumEventID},
                                           {kScreenBitPerSample, UEC::hwEventType, UEC::scrBitsPixentEventID},
                                           {kScreenResolution, UEC::hwEventType, UEC::scrResolutionEventID},
                                           {kScreenDpi, UEC::hwEventType, UEC::scrDPIEventID},
                                           {kDisplayModel, UEC::hwEventType, UEC::hwVideoEventID}});
}

QList<br_DataPackage> br_SystemInformationRegistry::serialATADataPackages() const
{
    return eventsFor(serialATADictionary(), {{kDiskAmountKey, UEC::hwEventType, UEC::hwDiskEventID}});
}

QList<br_DataPackage> br_SystemInformationRegistry::dataPackagesForDataType(int dataType) const
{
    return BR_GUARDED(QList<br_DataPackage>(), [&] {
        switch (dataType) {
        case Software:
            return systemSoftwareDataPackages();
        case Hardware:
            return hardwareDataPackages();
        case Displays:
            return displayDataPackages();
        case SerialATA:
            return serialATADataPackages();
        default:
            // This case returns no list, so BR_FAIL has to leave the lambda.
            BR_FAIL();
        }
    });
}

QList<br_DataPackage> br_SystemInformationRegistry::systemInformation() const
{
    QList<br_DataPackage> events;
    // Counts through the data types as integers, so their values must be consecutive from Software
    // to SerialATA; a type added outside that range would not be collected.
    for (int dataType = Software; dataType <= SerialATA; ++dataType) {
        const QList<br_DataPackage> some = dataPackagesForDataType(dataType);
        // An empty group is reported as an error, but the loop goes on and the other groups are
        // still returned.
        if (some.isEmpty())
            BRReportError::ReportError(__FILE__, __LINE__);
        events.append(some);
    }
    return events;
}
