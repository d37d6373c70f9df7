/*
 * Intersects two ordered index sets in a single pass over both.
 */
#include "foundation/ns_IndexSetExt.h"

#include <algorithm>
#include <iterator>

namespace ns_IndexSetExt {

std::set<qsizetype> intersectSet(const std::set<qsizetype>& receiver, const std::set<qsizetype>& other)
{
    std::set<qsizetype> result;
    // Matches arrive in ascending order, so inserting at the end is the cheapest place.
    std::set_intersection(other.begin(), other.end(), receiver.begin(), receiver.end(),
                          std::inserter(result, result.end()));
    return result;
}

} // namespace ns_IndexSetExt
