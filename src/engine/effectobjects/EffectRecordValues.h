#pragma once

#include <QVariant>

#include "engine/effects/EffectCode.h"
#include "engine/effects/SColorsBank.h"
#include "engine/effects/SEffect.h"
#include "engine/effects/SEffectData.h"
#include "engine/effects/SGradientData.h"
#include "engine/effects/SGraphicEffect.h"

// Effect records boxed in values for the observable properties that carry them whole. A value holds a
// copy of the record tagged with its type; reading a value of another type (or none) gives the
// all-zero record.

namespace NSValueSEffectExt {
QVariant valueWithEffect(const SEffect& effect);
SEffect effectValue(const QVariant& value);
} // namespace NSValueSEffectExt

namespace NSValueSEffectDataExt {
QVariant valueWithEffectData(const SEffectData& data);
SEffectData effectDataValue(const QVariant& value);
} // namespace NSValueSEffectDataExt

namespace NSValueGradientSiteDataExt {
QVariant valueWithGradientSiteData(const SGradientData& gradient);
SGradientData gradientSiteDataValue(const QVariant& value);
} // namespace NSValueGradientSiteDataExt

namespace NSValueEffectCodeExt {
QVariant valueWithEffectCode(EffectCode code);
EffectCode effectCode(const QVariant& value);
} // namespace NSValueEffectCodeExt

namespace NSValueSColorBankExt {
QVariant valueWithSColorBank(const SColorsBank& bank);
SColorsBank colorBank(const QVariant& value);
} // namespace NSValueSColorBankExt

namespace NSValueSGraphicEffectExt {
QVariant valueWithGraphicEffect(const SGraphicEffect& effect);
SGraphicEffect graphicEffectValue(const QVariant& value);
} // namespace NSValueSGraphicEffectExt
