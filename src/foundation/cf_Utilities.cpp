/*
 * Boxes numbers as variants, copies bytes between QByteArray and memory handles, and turns colours
 * into dictionaries and back. The number functions cannot fail and fix the stored type by
 * overload; the others check their input and give a null handle or an empty holder on failure.
 */
#include "foundation/cf_Utilities.h"

#include <cstdint>
#include <cstring>

#include "foundation/PropertyListKey.h"
#include "foundation/StHandleState.h"
#include "foundation/cf_Failure.h"
#include "foundation/ns_ColorExt.h"

cf_AutoRef<QVariant> cf_Utilities::CreateNumber(char value)
{
    // The cast stores a signed 8-bit number whether or not plain char is signed on the platform.
    return QVariant::fromValue(static_cast<std::int8_t>(value));
}

cf_AutoRef<QVariant> cf_Utilities::CreateNumber(unsigned char value)
{
    // The unsigned forms store the signed type of the same width: 200 is held as -56, and casting
    // back to unsigned char gives 200 again.
    return QVariant::fromValue(static_cast<std::int8_t>(value));
}

cf_AutoRef<QVariant> cf_Utilities::CreateNumber(short value)
{
    return QVariant::fromValue(value);
}

cf_AutoRef<QVariant> cf_Utilities::CreateNumber(unsigned short value)
{
    return QVariant::fromValue(static_cast<short>(value));
}

cf_AutoRef<QVariant> cf_Utilities::CreateNumber(int value)
{
    return QVariant::fromValue(value);
}

cf_AutoRef<QVariant> cf_Utilities::CreateNumber(unsigned int value)
{
    return QVariant::fromValue(static_cast<int>(value));
}

cf_AutoRef<QVariant> cf_Utilities::CreateNumber(float value)
{
    return QVariant::fromValue(value);
}

cf_AutoRef<QVariant> cf_Utilities::CreateNumber(double value)
{
    return QVariant::fromValue(value);
}

cf_AutoRef<QVariant> cf_Utilities::CreateNumberIndex(long value)
{
    // long is 32 or 64 bits wide depending on the platform; qlonglong makes the stored type the
    // same on each.
    return QVariant::fromValue(static_cast<qlonglong>(value));
}

HGLOBAL cf_Utilities::DataToHandle(const QByteArray& data)
{
    return CF_GUARDED(HGLOBAL(nullptr), [&] {
        // Empty data counts as a failure, so a null result does not tell it apart from a failed
        // allocation.
        CF_FAIL_IF(data.isEmpty());
        const HGLOBAL handle = GlobalAlloc(0, std::size_t(data.size()));
        CF_FAIL_IF(!handle);
        std::memcpy(GlobalLock(handle), data.constData(), std::size_t(data.size()));
        GlobalUnlock(handle);
        return handle;
    });
}

cf_AutoRef<QByteArray> cf_Utilities::HandleToData(HGLOBAL handle)
{
    return CF_GUARDED(cf_AutoRef<QByteArray>(), [&] {
        CF_FAIL_IF(!handle);
        const StHandleState state(handle);
        const char* bytes = GlobalLock(handle);
        // This constructor copies the bytes, so the result does not depend on the handle
        // afterwards, and the explicit length keeps zero bytes.
        return cf_AutoRef<QByteArray>(QByteArray(bytes, qsizetype(GlobalSize(handle))));
    });
}

cf_AutoRef<QVariantMap> cf_Utilities::CreateDictionaryWithColor(const QColor& color)
{
    return CF_GUARDED(cf_AutoRef<QVariantMap>(), [&] {
        CF_FAIL_IF(!color.isValid());
        // Colours held as HSV, CMYK or another spec are refused, not converted.
        CF_FAIL_IF(color.spec() != QColor::Rgb);
        QVariantMap dictionary;
        // Components are stored as fractions: an opaque QColor(255, 0, 0) gives 1, 0, 0 and alpha
        // 1.
        dictionary.insert(PropertyListKey::kRedKey, color.redF());
        dictionary.insert(PropertyListKey::kGreenKey, color.greenF());
        dictionary.insert(PropertyListKey::kBlueKey, color.blueF());
        dictionary.insert(PropertyListKey::kAlphaKey, color.alphaF());
        return cf_AutoRef<QVariantMap>(dictionary);
    });
}

cf_AutoRef<QColor> cf_Utilities::CreateColorWithDictionary(const QVariant& dictionary)
{
    return CF_GUARDED(cf_AutoRef<QColor>(), [&] {
        const QColor color = ns_ColorExt::readColor(dictionary, true);
        // An invalid QColor is still an object, so without this check callers would get a filled
        // holder for an unreadable dictionary.
        CF_FAIL_IF(!color.isValid());
        return cf_AutoRef<QColor>(color);
    });
}
