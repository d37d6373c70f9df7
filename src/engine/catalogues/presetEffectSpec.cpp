/*
 * Turns a preset into a property-list dictionary and back, and hands its fields to the drawing
 * code. Archiving and mutableCopy both go through that dictionary, so packSpecsIntoDictionary and
 * selfInitWithSpecsDict must agree on keys and value types; a field added to one needs its
 * counterpart in the other. Reading starts from the defaults and carries on past missing keys.
 * Equality compares the fields directly, and drawing passes on a Look built from part of them.
 */
#include "engine/catalogues/presetEffectSpec.h"

#include <algorithm>

#include <QCborValue>

#include "engine/catalogues/CatalogueResource.h"
#include "engine/catalogues/mutablePresetEffectSpec.h"
#include "foundation/cf_Failure.h"

namespace {

// Reading and packing share these keys, so a changed spelling would lose that field from
// dictionaries written before.
const QString kShapeIDKey = QStringLiteral("shapeID");
const QString kEffectCodeKey = QStringLiteral("effectCode");
const QString kEffectCodeExtKey = QStringLiteral("effectCodeExt");
const QString kModifierKey = QStringLiteral("modifier");
const QString kEffectTypeKey = QStringLiteral("effectType");
const QString kAlignmentKey = QStringLiteral("alignment");
const QString kColorsKey = QStringLiteral("colors");
const QString kDefaultColorKey = QStringLiteral("defaultColor");
const QString kAllLabelsKey = QStringLiteral("allLabels");
const QString kCurrentRecordKey = QStringLiteral("currentRecord");
const QString kGradientDataKey = QStringLiteral("gradientData");
const QString kFontnameKey = QStringLiteral("fontname");

const QString kStyleKey = QStringLiteral("gStyle");
const QString kStartColorKey = QStringLiteral("gStartColor");
const QString kEndColorKey = QStringLiteral("gEndColor");
const QString kOutlineColorKey = QStringLiteral("gOutlineColor");
const QString kOutlineWidthKey = QStringLiteral("gOutlineWidth");
const QString kAngleKey = QStringLiteral("gAngle");
const QString kCenterXKey = QStringLiteral("gCenterX");
const QString kCenterYKey = QStringLiteral("gCenterY");

const QString kArchiveKey = QStringLiteral("_specs");

// A new basic-shape site is 227 x 227 (1/256 inch).
constexpr uint16_t kShapeSiteSize = 227;

// Reads one number of the dictionary into a field of the given width; a missing key is reported (with
// the line of the caller) and leaves the field as it is.
template <class Field> void readNumber(const QVariantMap& dict, const QString& key, Field* field, int line)
{
    const std::optional<qint64> value = CatalogueResource::integer(dict.value(key));
    if (!value) {
        CReportError::ReportError(__FILE__, line);
        return;
    }
    *field = Field(*value);
}

void readFlag(const QVariantMap& dict, const QString& key, int8_t* field, int line)
{
    // The presence test comes before toBool, which gives false for a missing key and would turn
    // the default 1 of _allLabels into 0.
    const QVariant value = dict.value(key);
    if (!value.isValid()) {
        CReportError::ReportError(__FILE__, line);
        return;
    }
    *field = value.toBool() ? 1 : 0;
}

int16_t gradientNumber(const QVariantMap& gradient, const QString& key)
{
    // Unlike readNumber, a missing gradient number is not reported and reads as 0.
    return int16_t(CatalogueResource::integer(gradient.value(key)).value_or(0));
}

RGBColor gradientColor(const QVariantMap& gradient, const QString& key)
{
    // A missing colour gives an empty map here, so all three channels read 0 and the result is
    // black, not the white of defaultGradient.
    const QVariantMap color = gradient.value(key).toMap();
    const auto channel = [&](const char* name) {
        return uint16_t(CatalogueResource::integer(color.value(QLatin1String(name))).value_or(0));
    };
    return RGBColor{channel("red"), channel("green"), channel("blue")};
}

QVariantMap colorDictionary(const RGBColor& color)
{
    // Channels are widened to qint64 so that numbers are stored in the dictionary under a single
    // integer type.
    return {{QStringLiteral("red"), qint64(color.red)},
            {QStringLiteral("green"), qint64(color.green)},
            {QStringLiteral("blue"), qint64(color.blue)}};
}

} // namespace

presetEffectSpec::presetEffectSpec() = default;

presetEffectSpec::presetEffectSpec(const QVariantMap& specsDict)
{
    selfInitWithSpecsDict(&specsDict);
}

SGradientData presetEffectSpec::defaultGradient()
{
    SGradientData gradient;
    // 65535 is the largest value of a 16-bit channel. The style, angle, centre and outline width
    // keep the values SGradientData gives them.
    constexpr RGBColor kWhite{65535, 65535, 65535};
    gradient.color1 = gradient.color2 = gradient.outlineColor = kWhite;
    return gradient;
}

void presetEffectSpec::selfInitWithSpecsDict(const QVariantMap* specsDict)
{
    *this = presetEffectSpec();
    // The assignment above has already cleared whatever the object held, so a null dictionary
    // leaves a plain default preset and a second read mixes nothing in from the first.
    if (!specsDict)
        return;
    const QVariantMap& dict = *specsDict;
    readNumber(dict, kShapeIDKey, &_shapeId, __LINE__);
    readNumber(dict, kEffectCodeKey, &_effectCode.Code, __LINE__);
    readNumber(dict, kEffectCodeExtKey, &_effectCode.Ext, __LINE__);
    // Written by every preset but missing from older ones, which had no modifiers to keep.
    if (const std::optional<qint64> modifier = CatalogueResource::integer(dict.value(kModifierKey)))
        _modifier = uint16_t(*modifier);
    readNumber(dict, kEffectTypeKey, &_effectType, __LINE__);
    readNumber(dict, kAlignmentKey, &_align, __LINE__);
    // A missing key gives an empty array, which counts as too short: it is reported and all 23
    // colours stay 0. From a longer array only the first 23 bytes are taken.
    const QByteArray colors = dict.value(kColorsKey).toByteArray();
    if (colors.size() < kColorCount)
        CReportError::ReportError(__FILE__, __LINE__);
    else
        std::copy_n(colors.constData(), kColorCount, _colors.begin());
    readFlag(dict, kDefaultColorKey, &_defaultColor, __LINE__);
    readFlag(dict, kAllLabelsKey, &_allLabels, __LINE__);
    readNumber(dict, kCurrentRecordKey, &_currentRecord, __LINE__);
    // Without the key the white default gradient stays and nothing is reported. With it every
    // field below is overwritten, so a gradient that lacks gAngle, for example, gets angle 0.
    if (dict.contains(kGradientDataKey)) {
        const QVariantMap gradient = dict.value(kGradientDataKey).toMap();
        _gradientData.style = gradientNumber(gradient, kStyleKey);
        _gradientData.color1 = gradientColor(gradient, kStartColorKey);
        _gradientData.color2 = gradientColor(gradient, kEndColorKey);
        _gradientData.outlineColor = gradientColor(gradient, kOutlineColorKey);
        _gradientData.outlineWidth = gradientNumber(gradient, kOutlineWidthKey);
        _gradientData.angle = gradientNumber(gradient, kAngleKey);
        _gradientData.centerX = gradientNumber(gradient, kCenterXKey);
        _gradientData.centerY = gradientNumber(gradient, kCenterYKey);
    }
    // The type is checked because toString would also convert a number, which would then pass for
    // a font name.
    const QVariant fontname = dict.value(kFontnameKey);
    if (fontname.typeId() == QMetaType::QString)
        _fontname = fontname.toString();
    else
        CReportError::ReportError(__FILE__, __LINE__);
}

QVariantMap presetEffectSpec::packSpecsIntoDictionary() const
{
    const QVariantMap gradient{
        {kStyleKey, qint64(_gradientData.style)},
        {kStartColorKey, colorDictionary(_gradientData.color1)},
        {kEndColorKey, colorDictionary(_gradientData.color2)},
        {kOutlineColorKey, colorDictionary(_gradientData.outlineColor)},
        {kOutlineWidthKey, qint64(_gradientData.outlineWidth)},
        {kAngleKey, qint64(_gradientData.angle)},
        {kCenterXKey, qint64(_gradientData.centerX)},
        {kCenterYKey, qint64(_gradientData.centerY)},
    };
    // Flags are packed as booleans, so a flag set to 2 comes back from readFlag as 1. The
    // QByteArray copies the colours, which lets the dictionary outlive the preset.
    QVariantMap dict{
        {kShapeIDKey, qint64(_shapeId)},
        {kEffectCodeKey, qint64(_effectCode.Code)},
        {kEffectCodeExtKey, qint64(_effectCode.Ext)},
        {kModifierKey, qint64(_modifier)},
        {kEffectTypeKey, qint64(_effectType)},
        {kAlignmentKey, qint64(_align)},
        {kColorsKey, QByteArray(reinterpret_cast<const char*>(_colors.data()), kColorCount)},
        {kDefaultColorKey, _defaultColor != 0},
        {kAllLabelsKey, _allLabels != 0},
        {kCurrentRecordKey, qint64(_currentRecord)},
        {kGradientDataKey, gradient},
    };
    // A null name is left out instead of being written as an empty string, so a preset read back
    // from the dictionary has a null name again; that read reports the missing key.
    if (!_fontname.isNull())
        dict.insert(kFontnameKey, _fontname);
    return dict;
}

presetEffectSpec presetEffectSpec::initWithCoder(const QCborMap& archive)
{
    // An archive without the key yields an empty map, so the result is a default preset, with a
    // report for each required field.
    return presetEffectSpec(archive.value(kArchiveKey).toVariant().toMap());
}

void presetEffectSpec::encodeWithCoder(QCborMap* archive) const
{
    // CBOR has its own integers, booleans and byte strings, so the values survive the trip in the
    // types that the reader expects.
    archive->insert(kArchiveKey, QCborValue::fromVariant(packSpecsIntoDictionary()));
}

mutablePresetEffectSpec presetEffectSpec::mutableCopy() const
{
    // The mutable class can be built from a dictionary but not from a plain preset, hence the
    // detour. As with any read, a preset without a font name causes a report here.
    return mutablePresetEffectSpec(packSpecsIntoDictionary());
}

bool presetEffectSpec::acceptsKindOf(const presetEffectSpec&) const
{
    return true;
}

bool presetEffectSpec::isEqual(const presetEffectSpec* other) const
{
    // Identity is tested first so that a preset without a font name still equals itself, which
    // isEqualToSpec would deny.
    if (other == this)
        return true;
    // The null test must come before the dereferences. The kind is asked of this object, not of
    // the other, so swapping the two can change the answer.
    return other && acceptsKindOf(*other) && isEqualToSpec(*other);
}

bool presetEffectSpec::isEqualToSpec(const presetEffectSpec& other) const
{
    return _effectType == other._effectType && _shapeId == other._shapeId && _align == other._align &&
           _modifier == other._modifier && _defaultColor == other._defaultColor &&
           _allLabels == other._allLabels && _currentRecord == other._currentRecord &&
           _effectCode == other._effectCode && _colors == other._colors &&
           _gradientData == other._gradientData && !_fontname.isNull() && _fontname == other._fontname;
}

EffectPresentation::Look presetEffectSpec::look() const
{
    // Of the effect code only Code goes into the look. Ext, the effect type, both flags and the
    // current record are not passed on, so changing them leaves the look as it was.
    EffectPresentation::Look look;
    look.shapeId = _shapeId;
    look.effectCode = _effectCode.Code;
    look.modifiers = _modifier;
    look.alignment = _align;
    look.colors = _colors;
    look.gradient = _gradientData;
    return look;
}

EffectPresentation presetEffectSpec::presentInShapeSite() const
{
    return EffectPresentation::Shape(look(), kShapeSiteSize, kShapeSiteSize);
}

EffectPresentation presetEffectSpec::presentInMessageSiteWithMessage(const QString& message) const
{
    // The look has no place for the font name, so it is passed separately; it is null when the
    // preset has none.
    return EffectPresentation::Message(look(), message, _fontname);
}
