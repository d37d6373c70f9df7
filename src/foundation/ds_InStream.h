#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include <QByteArray>

// Reads a byte string from the front, as the legacy record readers expect of an input stream with
// white-space skipping off: integers little-endian, one byte at a time where asked, numbers written in
// decimal digits read as an input stream reads them. A read that runs past the end takes what is left,
// fills the rest with zeros and puts the stream in its failed state, in which every later read gives
// zeros. Readers bound their loops by Remaining(), since counts in a file may claim more than it holds.
class ds_InStream
{
public:
    explicit ds_InStream(QByteArray bytes) : mBytes(std::move(bytes)) {}

    // Copies count bytes; false (and the missing bytes zero) when fewer are left or the stream failed.
    bool Read(void* destination, std::size_t count);
    // One byte, 0 when none is left.
    uint8_t Get();

    template <class T> bool ReadInt(T& value)
    {
        static_assert(std::is_integral_v<T> && sizeof(T) <= 4);
        unsigned char bytes[sizeof(T)] = {};
        const bool complete = Read(bytes, sizeof(T));
        uint32_t result = 0;
        for (std::size_t i = sizeof(T); i-- > 0;)
            result = (result << 8) | bytes[i];
        value = static_cast<T>(result);
        return complete;
    }

    // A number written in decimal digits with an optional sign, as an input stream's extraction reads
    // it: no digits (white space included) or a value beyond the type fail the stream. The value is 0
    // when no digits were read and the type's limit on overflow.
    bool ReadDecimal(uint16_t& value);
    // The value of the one digit character read, '0' subtracted (any byte is taken).
    uint8_t ReadDigitCharacter() { return uint8_t(Get() - '0'); }

    [[nodiscard]] bool Failed() const { return mFailed; }
    [[nodiscard]] std::size_t Position() const { return mPosition; }
    [[nodiscard]] std::size_t Remaining() const
    {
        return mFailed ? 0 : std::size_t(mBytes.size()) - mPosition;
    }
    [[nodiscard]] bool AtEnd() const { return Remaining() == 0; }

private:
    QByteArray mBytes;
    std::size_t mPosition = 0;
    bool mFailed = false;
};
