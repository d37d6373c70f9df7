/*
 * Joins index paths and cuts ranges out of them, both as new lists that leave the receiver
 * unchanged.
 */
#include "foundation/ns_IndexPathExt.h"

#include <algorithm>

#include "foundation/cf_Failure.h"

namespace ns_IndexPathExt {

IndexPath indexPathByAppendingIndexPath(const IndexPath& receiver, const IndexPath& other)
{
    return receiver + other;
}

std::optional<IndexPath> extractIndexPathRange(const IndexPath& receiver, qsizetype location,
                                               qsizetype length)
{
    return CF_GUARDED(std::optional<IndexPath>(), [&] {
        // With 5 indexes, location 3 and length 10 give start 3 and count 2; clamping the start
        // first keeps the second upper bound from going negative.
        const qsizetype start = std::clamp<qsizetype>(location, 0, receiver.size());
        const qsizetype count = std::clamp<qsizetype>(length, 0, receiver.size() - start);
        CF_FAIL_IF(count == 0);
        return std::optional<IndexPath>(receiver.mid(start, count));
    });
}

} // namespace ns_IndexPathExt
