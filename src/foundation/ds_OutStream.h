#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include <QByteArray>
#include <QByteArrayView>

// Appends to a byte string in the layout ds_InStream reads: integers little-endian, numbers in decimal
// digits where a record keeps them so.
class ds_OutStream
{
public:
    void Write(QByteArrayView bytes) { mBytes.append(bytes); }
    void Put(uint8_t byte) { mBytes.append(char(byte)); }

    template <class T> void WriteInt(T value)
    {
        static_assert(std::is_integral_v<T> && sizeof(T) <= 4);
        auto bits = uint32_t(static_cast<std::make_unsigned_t<T>>(value));
        for (std::size_t i = 0; i < sizeof(T); ++i, bits >>= 8)
            Put(uint8_t(bits & 0xFF));
    }

    void WriteDecimal(uint32_t value) { mBytes.append(QByteArray::number(value)); }

    [[nodiscard]] const QByteArray& Bytes() const { return mBytes; }
    [[nodiscard]] std::size_t Size() const { return std::size_t(mBytes.size()); }

private:
    QByteArray mBytes;
};
