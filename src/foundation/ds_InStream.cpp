/*
 * Read does the copying and zero filling, and Get is a one-byte Read, while ReadDecimal steps
 * through the bytes itself. Failure is sticky because Remaining() reports 0 once mFailed is set,
 * so later reads find nothing to take.
 */
#include "foundation/ds_InStream.h"

#include <cstring>
#include <limits>

bool ds_InStream::Read(void* destination, std::size_t count)
{
    const std::size_t available = Remaining();
    const std::size_t taken = count < available ? count : available;
    if (taken > 0)
        std::memcpy(destination, mBytes.constData() + mPosition, taken);
    if (taken < count)
        std::memset(static_cast<char*>(destination) + taken, 0, count - taken);
    mPosition += taken;
    if (taken < count)
        mFailed = true;
    return !mFailed;
}

uint8_t ds_InStream::Get()
{
    uint8_t byte = 0;
    Read(&byte, 1);
    return byte;
}

bool ds_InStream::ReadDecimal(uint16_t& value)
{
    value = 0;
    if (AtEnd()) {
        mFailed = true;
        return false;
    }
    // Does no bounds check of its own, so AtEnd() must be tested before it is called.
    const auto peek = [this] { return mBytes.at(qsizetype(mPosition)); };
    bool negative = false;
    if (peek() == '+' || peek() == '-') {
        negative = peek() == '-';
        ++mPosition;
    }
    uint64_t number = 0;
    bool digits = false;
    bool overflow = false;
    while (!AtEnd() && peek() >= '0' && peek() <= '9') {
        digits = true;
        number = number * 10 + uint64_t(peek() - '0');
        // Holding the number at the limit keeps it from overflowing however many digits follow,
        // and the remaining digits are still consumed. "70000" ends as 65535 with the stream
        // failed, whereas "-1" wraps to 65535 and succeeds.
        if (number > std::numeric_limits<uint16_t>::max()) {
            overflow = true;
            number = std::numeric_limits<uint16_t>::max();
        }
        ++mPosition;
    }
    if (!digits || overflow) {
        mFailed = true;
        value = overflow ? std::numeric_limits<uint16_t>::max() : 0;
        return false;
    }
    // An unsigned extraction takes a minus sign as the value's negation.
    value = negative ? uint16_t(-static_cast<int32_t>(number)) : uint16_t(number);
    return true;
}
