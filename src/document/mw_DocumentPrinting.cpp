// Printing of mw_Document: its print settings.
#include "document/mw_Document.h"

#include <cmath>

#include "document/mw_DocumentCommands.h"
#include "foundation/CReportError.h"
#include "model/dm_MWModel.h"

namespace {

// The bound also keeps the sums in insideAvailable far from overflow: 65535 + 65535 is 131070,
// which fits a uint.
constexpr uint kMaxRangeValue = 0xFFFF;
constexpr char kLocation[] = "location";
constexpr char kLength[] = "length";

// A label range as kept in the settings: {location, length}, both small unsigned numbers.
std::optional<std::pair<uint, uint>> rangeFrom(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    bool locationOk = false;
    bool lengthOk = false;
    // Read as signed 64-bit numbers, so that a negative or oversized value is seen and refused
    // before the narrowing to uint could change it.
    const qlonglong location = map.value(QLatin1String(kLocation)).toLongLong(&locationOk);
    const qlonglong length = map.value(QLatin1String(kLength)).toLongLong(&lengthOk);
    if (!locationOk || !lengthOk || location < 0 || length < 0 || location > kMaxRangeValue ||
        length > kMaxRangeValue)
        return std::nullopt;
    return std::pair{uint(location), uint(length)};
}

// The stored value when it has the kind the built value has; the file is outside input.
std::optional<QVariant> checkedValue(const QVariant& built, const QVariant& stored)
{
    // The built value decides what is accepted. For a kind not handled here nothing stored is
    // taken, so the built value stays.
    switch (built.typeId()) {
    case QMetaType::Bool:
        if (stored.typeId() == QMetaType::Bool)
            return stored;
        return std::nullopt;
    // Whole numbers are accepted as well, so a stored 0 becomes 0.0; infinity and NaN are refused.
    case QMetaType::Double: {
        const int type = stored.typeId();
        const bool number = type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int ||
                            type == QMetaType::LongLong || type == QMetaType::UInt ||
                            type == QMetaType::ULongLong;
        if (number && std::isfinite(stored.toDouble()))
            return QVariant(stored.toDouble());
        return std::nullopt;
    }
    case QMetaType::QVariantMap:
        // The map is built anew from the two checked numbers, so further keys in the stored map
        // are left behind.
        if (const auto range = rangeFrom(stored))
            return QVariant(QVariantMap{{QLatin1String(kLocation), range->first},
                                        {QLatin1String(kLength), range->second}});
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// A chosen range must lie on the sheet the project has now.
bool insideAvailable(const QVariant& chosen, const QVariant& available)
{
    // On a sheet of {0, 5} the range {2, 3} ends at 5 and is accepted, {3, 3} ends at 6 and is
    // refused. An empty range is refused too.
    const auto range = rangeFrom(chosen);
    const auto sheet = rangeFrom(available);
    return range && sheet && range->second > 0 && range->first >= sheet->first &&
           range->first + range->second <= sheet->first + sheet->second;
}

} // namespace

QVariantMap mw_Document::printSettings() const
{
    if (!mModel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    // The merged result is kept after the first call, so the stored property is not looked at
    // again while a kept result exists.
    if (mPrintSettings)
        return *mPrintSettings;
    QVariantMap settings = mw_DocumentCommands::initialPrintSettings(*this);
    const QVariantMap stored = mModel->GetExProperty(QLatin1String(kPrintSettingsKey)).get().toMap();
    // The loop runs over the built keys, so a stored key that the built settings lack is ignored.
    // Without a stored property the map is empty and the built values stand.
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        // The sheet's rows and columns are the project's own, whatever the file says.
        if (it.key().startsWith(QLatin1String("available")) || !stored.contains(it.key()))
            continue;
        if (const std::optional<QVariant> value = checkedValue(it.value(), stored.value(it.key())))
            it.value() = *value;
    }
    // This runs after the merge, since a stored range may have been chosen on a larger sheet. One
    // that does not fit is replaced by the whole available range.
    for (const auto& [chosen, available] :
         {std::pair{"rowRange", "availableRowRange"}, std::pair{"columnRange", "availableColumnRange"}}) {
        const QString key = QLatin1String(chosen);
        const QVariant sheet = settings.value(QLatin1String(available));
        if (!insideAvailable(settings.value(key), sheet))
            settings.insert(key, sheet);
    }
    mPrintSettings = settings;
    return settings;
}

void mw_Document::setPrintSettings(const QVariantMap& settings)
{
    if (!mModel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // The map is kept as given, without the checks made on stored values, and the next call of
    // printSettings returns it.
    mPrintSettings = settings;
    const QString key = QLatin1String(kPrintSettingsKey);
    // The options already on the property are kept, and the flag for saving it in the document is
    // added to them.
    mModel->SetExPropertyWithOptions(
        key, settings, mModel->GetExPropertyOptions(key) | mw_ExPropertyContainer::kSavedInDocument);
}
