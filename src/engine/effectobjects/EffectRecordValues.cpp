/*
 * Boxes effect records in QVariants and takes them out again. The public pairs share one path:
 * fromValue stores a copy under the record's meta type, and unbox compares that type before
 * handing the copy back. A mismatch is answered by zeroRecord, so callers get no sign of it other
 * than the zeros.
 */
#include "engine/effectobjects/EffectRecordValues.h"

#include <cstring>
#include <type_traits>

namespace {

template <class Record> Record zeroRecord()
{
    // Filling an object bytewise is defined only for trivially copyable types; a record that
    // gains, say, a string member stops compiling here.
    static_assert(std::is_trivially_copyable_v<Record>);
    Record record;
    // Clears padding as well as members, and overrides whatever default member values the record
    // declares.
    std::memset(static_cast<void*>(&record), 0, sizeof(Record));
    return record;
}

template <class Record> Record unbox(const QVariant& value)
{
    // The types must be identical. Without this test value() could convert from a related type, or
    // fall back to a default-constructed record, which need not be all zero. An empty variant has
    // no valid type and so ends here too.
    if (value.metaType() != QMetaType::fromType<Record>())
        return zeroRecord<Record>();
    return value.value<Record>();
}

} // namespace

namespace NSValueSEffectExt {
QVariant valueWithEffect(const SEffect& effect)
{
    return QVariant::fromValue(effect);
}
SEffect effectValue(const QVariant& value)
{
    return unbox<SEffect>(value);
}
} // namespace NSValueSEffectExt

namespace NSValueSEffectDataExt {
QVariant valueWithEffectData(const SEffectData& data)
{
    return QVariant::fromValue(data);
}
SEffectData effectDataValue(const QVariant& value)
{
    return unbox<SEffectData>(value);
}
} // namespace NSValueSEffectDataExt

namespace NSValueGradientSiteDataExt {
QVariant valueWithGradientSiteData(const SGradientData& gradient)
{
    return QVariant::fromValue(gradient);
}
SGradientData gradientSiteDataValue(const QVariant& value)
{
    return unbox<SGradientData>(value);
}
} // namespace NSValueGradientSiteDataExt

namespace NSValueEffectCodeExt {
QVariant valueWithEffectCode(EffectCode code)
{
    return QVariant::fromValue(code);
}
EffectCode effectCode(const QVariant& value)
{
    return unbox<EffectCode>(value);
}
} // namespace NSValueEffectCodeExt

namespace NSValueSColorBankExt {
QVariant valueWithSColorBank(const SColorsBank& bank)
{
    return QVariant::fromValue(bank);
}
SColorsBank colorBank(const QVariant& value)
{
    return unbox<SColorsBank>(value);
}
} // namespace NSValueSColorBankExt

namespace NSValueSGraphicEffectExt {
QVariant valueWithGraphicEffect(const SGraphicEffect& effect)
{
    return QVariant::fromValue(effect);
}
SGraphicEffect graphicEffectValue(const QVariant& value)
{
    return unbox<SGraphicEffect>(value);
}
} // namespace NSValueSGraphicEffectExt
