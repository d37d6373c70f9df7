/*
 * Decodes bytes, words and long words of either byte order from a block that the caller keeps
 * alive, since only a view is held. Values are assembled byte by byte, so neither the host's byte
 * order nor alignment matters. A failed read leaves the caller's output untouched.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Bounds-checked sequential reading of a byte block. Every read either succeeds whole or fails and
// leaves the cursor where it was, so outside data can never be read past its end.
class ByteCursor
{
public:
    ByteCursor() = default;
    // A start beyond the end is clamped to the end. This keeps mPosition <= size, without which
    // Remaining would wrap to a huge count.
    explicit ByteCursor(std::span<const uint8_t> data, std::size_t position = 0)
        : mData(data), mPosition(position <= data.size() ? position : data.size())
    {}

    std::size_t Position() const { return mPosition; }
    std::size_t Remaining() const { return mData.size() - mPosition; }
    // Compares against what is left instead of adding n to the position, which could overflow.
    bool Has(std::size_t n) const { return n <= Remaining(); }
    std::span<const uint8_t> Data() const { return mData; }

    bool Skip(std::size_t n)
    {
        if (!Has(n))
            return false;
        mPosition += n;
        return true;
    }
    // The next n bytes, consumed; empty and not consumed when fewer remain.
    bool Take(std::size_t n, std::span<const uint8_t>* bytes)
    {
        // The result is a view into the block, not a copy. Taking 0 bytes succeeds even at the
        // end.
        if (!Has(n))
            return false;
        *bytes = mData.subspan(mPosition, n);
        mPosition += n;
        return true;
    }
    bool U8(uint8_t* value)
    {
        if (!Has(1))
            return false;
        *value = mData[mPosition++];
        return true;
    }
    bool S8(int8_t* value)
    {
        uint8_t byte = 0;
        if (!U8(&byte))
            return false;
        *value = int8_t(byte);
        return true;
    }
    bool BE16(uint16_t* value)
    {
        if (!Has(2))
            return false;
        *value = uint16_t(mData[mPosition] << 8 | mData[mPosition + 1]);
        mPosition += 2;
        return true;
    }
    bool BE32(uint32_t* value)
    {
        uint16_t high = 0, low = 0;
        // All four bytes are checked first, so neither half can fail and leave the cursor in the
        // middle. The bytes 00 01 00 02 give 65538.
        if (!Has(4))
            return false;
        BE16(&high);
        BE16(&low);
        *value = uint32_t(high) << 16 | low;
        return true;
    }
    bool LE16(uint16_t* value)
    {
        if (!Has(2))
            return false;
        *value = uint16_t(mData[mPosition] | mData[mPosition + 1] << 8);
        mPosition += 2;
        return true;
    }
    bool LE16(int16_t* value)
    {
        // Reads the word unsigned and reinterprets it, so FF FF becomes -1.
        uint16_t word = 0;
        if (!LE16(&word))
            return false;
        *value = int16_t(word);
        return true;
    }
    bool LE32(uint32_t* value)
    {
        uint16_t low = 0, high = 0;
        if (!Has(4))
            return false;
        LE16(&low);
        LE16(&high);
        *value = uint32_t(low) | uint32_t(high) << 16;
        return true;
    }

private:
    std::span<const uint8_t> mData;
    std::size_t mPosition = 0;
};
