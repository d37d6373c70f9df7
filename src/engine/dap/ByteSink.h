/*
 * Appends bytes and words to a block owned by the caller. Each write passes through Reserve, whose
 * failure flag is never cleared, so a caller can write a whole sequence and check Ok once at the
 * end.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Bounds-checked sequential writing into a caller's block. A write that does not fit writes nothing
// and marks the sink failed; later writes are then ignored.
class ByteSink
{
public:
    explicit ByteSink(std::span<uint8_t> block, std::size_t position = 0) : mBlock(block), mPosition(position)
    {
        // Clamping keeps the subtraction in Fits from wrapping.
        if (mPosition > mBlock.size()) {
            mPosition = mBlock.size();
            mFailed = true;
        }
    }

    bool Ok() const { return !mFailed; }
    std::size_t Position() const { return mPosition; }
    // Tests a size ahead of writing without marking the sink failed.
    bool Fits(std::size_t n) const { return !mFailed && n <= mBlock.size() - mPosition; }

    void U8(uint8_t value)
    {
        if (Reserve(1))
            mBlock[mPosition++] = value;
    }
    void BE16(uint16_t value)
    {
        // Both bytes are reserved together, so a word is never half written.
        if (Reserve(2)) {
            mBlock[mPosition++] = uint8_t(value >> 8);
            mBlock[mPosition++] = uint8_t(value);
        }
    }
    void LE16(uint16_t value)
    {
        if (Reserve(2)) {
            mBlock[mPosition++] = uint8_t(value);
            mBlock[mPosition++] = uint8_t(value >> 8);
        }
    }
    void Bytes(std::span<const uint8_t> bytes)
    {
        // An empty span succeeds even on a full block, unless the sink has already failed.
        if (Reserve(bytes.size()))
            for (uint8_t b : bytes)
                mBlock[mPosition++] = b;
    }

private:
    bool Reserve(std::size_t n)
    {
        if (!Fits(n)) {
            mFailed = true;
            return false;
        }
        return true;
    }

    std::span<uint8_t> mBlock;
    std::size_t mPosition = 0;
    bool mFailed = false;
};
