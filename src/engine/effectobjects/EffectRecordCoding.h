#pragma once

#include <QCborArray>
#include <QCborMap>
#include <QString>

#include "engine/effects/SColorsBank.h"
#include "engine/effects/SEffect.h"
#include "engine/effects/SGraphicEffect.h"

// Effect records in archives: each record is one byte block of its stored size, either the next
// element of a sequential archive or the value under a key of a keyed one. Reading accepts only a
// block of exactly the record's size; anything else is reported and gives the all-zero record.

namespace NSCoderSEffectExt {
void encodeEffect(QCborArray* archive, const SEffect& effect);
SEffect decodeEffect(const QCborArray& archive, qsizetype* position);
void encodeEffectForKey(QCborMap* archive, const SEffect& effect, const QString& key);
SEffect decodeEffectForKey(const QCborMap& archive, const QString& key);
} // namespace NSCoderSEffectExt

namespace NSCoderSColorBankExt {
void encodeSColorBank(QCborArray* archive, const SColorsBank& bank);
SColorsBank decodeSColorBank(const QCborArray& archive, qsizetype* position);
void encodeSColorBankForKey(QCborMap* archive, const SColorsBank& bank, const QString& key);
SColorsBank decodeSColorBankForKey(const QCborMap& archive, const QString& key);
} // namespace NSCoderSColorBankExt

namespace NSCoderSGraphicEffectExt {
void encodeGraphicEffect(QCborArray* archive, const SGraphicEffect& effect);
SGraphicEffect decodeGraphicEffect(const QCborArray& archive, qsizetype* position);
void encodeGraphicEffectForKey(QCborMap* archive, const SGraphicEffect& effect, const QString& key);
SGraphicEffect decodeGraphicEffectForKey(const QCborMap& archive, const QString& key);
} // namespace NSCoderSGraphicEffectExt
