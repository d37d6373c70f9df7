#pragma once

#include <QByteArray>
#include <QColor>
#include <QVariant>
#include <QVariantMap>

#include "foundation/GlobalMemory.h"
#include "foundation/cf_AutoRef.h"

// Numbers as property-list values, bytes to and from memory handles, and the colour property list of colours.
class cf_Utilities
{
public:
    // Unsigned values keep their bits under the signed type of the same width.
    static cf_AutoRef<QVariant> CreateNumber(char value);
    static cf_AutoRef<QVariant> CreateNumber(unsigned char value);
    static cf_AutoRef<QVariant> CreateNumber(short value);
    static cf_AutoRef<QVariant> CreateNumber(unsigned short value);
    static cf_AutoRef<QVariant> CreateNumber(int value);
    static cf_AutoRef<QVariant> CreateNumber(unsigned int value);
    static cf_AutoRef<QVariant> CreateNumber(float value);
    static cf_AutoRef<QVariant> CreateNumber(double value);
    static cf_AutoRef<QVariant> CreateNumberIndex(long value);

    // A new unlocked handle holding a copy of the bytes, owned by the caller; null or empty data and a
    // failed allocation are reported and give null.
    [[nodiscard]] static HGLOBAL DataToHandle(const QByteArray& data);
    // A copy of the handle's bytes, its lock state restored afterwards; a null handle is reported and
    // gives an empty holder.
    static cf_AutoRef<QByteArray> HandleToData(HGLOBAL handle);

    // Only colours made in RGB are written; other colour models are refused, not converted.
    static cf_AutoRef<QVariantMap> CreateDictionaryWithColor(const QColor& color);
    // "red", "green" and "blue" are required, "alpha" defaults to 1.
    static cf_AutoRef<QColor> CreateColorWithDictionary(const QVariant& dictionary);
};
