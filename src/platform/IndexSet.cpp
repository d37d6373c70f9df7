#include "platform/IndexSet.h"

#include <algorithm>
#include <iterator>

namespace pf {

IndexSet::IndexSet(std::initializer_list<uint32_t> indexes) : mIndexes(indexes)
{
    std::sort(mIndexes.begin(), mIndexes.end());
    mIndexes.erase(std::unique(mIndexes.begin(), mIndexes.end()), mIndexes.end());
}

IndexSet IndexSet::range(uint32_t first, uint32_t count)
{
    IndexSet set;
    set.mIndexes.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        set.mIndexes.push_back(first + i);
    return set;
}

bool IndexSet::contains(uint32_t index) const
{
    return std::binary_search(mIndexes.begin(), mIndexes.end(), index);
}

bool IndexSet::containsAll(const IndexSet& other) const
{
    return std::includes(mIndexes.begin(), mIndexes.end(), other.mIndexes.begin(), other.mIndexes.end());
}

bool IndexSet::intersects(const IndexSet& other) const
{
    auto a = mIndexes.begin();
    auto b = other.mIndexes.begin();
    while (a != mIndexes.end() && b != other.mIndexes.end()) {
        if (*a == *b)
            return true;
        if (*a < *b)
            ++a;
        else
            ++b;
    }
    return false;
}

IndexSet IndexSet::intersected(const IndexSet& other) const
{
    IndexSet result;
    std::set_intersection(mIndexes.begin(), mIndexes.end(), other.mIndexes.begin(), other.mIndexes.end(),
                          std::back_inserter(result.mIndexes));
    return result;
}

void IndexSet::add(uint32_t index)
{
    const auto at = std::lower_bound(mIndexes.begin(), mIndexes.end(), index);
    if (at == mIndexes.end() || *at != index)
        mIndexes.insert(at, index);
}

void IndexSet::add(const IndexSet& other)
{
    std::vector<uint32_t> merged;
    merged.reserve(mIndexes.size() + other.mIndexes.size());
    std::set_union(mIndexes.begin(), mIndexes.end(), other.mIndexes.begin(), other.mIndexes.end(),
                   std::back_inserter(merged));
    mIndexes = std::move(merged);
}

void IndexSet::remove(uint32_t index)
{
    const auto at = std::lower_bound(mIndexes.begin(), mIndexes.end(), index);
    if (at != mIndexes.end() && *at == index)
        mIndexes.erase(at);
}

void IndexSet::remove(const IndexSet& other)
{
    std::vector<uint32_t> rest;
    std::set_difference(mIndexes.begin(), mIndexes.end(), other.mIndexes.begin(), other.mIndexes.end(),
                        std::back_inserter(rest));
    mIndexes = std::move(rest);
}

void IndexSet::shiftIndexesStartingAtIndex(uint32_t from, int64_t delta)
{
    std::vector<uint32_t> shifted;
    shifted.reserve(mIndexes.size());
    const int64_t gapStart = delta < 0 ? int64_t(from) + delta : int64_t(from);
    for (const uint32_t index : mIndexes) {
        if (index < from) {
            if (int64_t(index) >= gapStart)
                continue; // removed with the gap
            shifted.push_back(index);
        } else {
            const int64_t moved = int64_t(index) + delta;
            if (moved >= 0 && moved <= int64_t(UINT32_MAX))
                shifted.push_back(uint32_t(moved));
        }
    }
    mIndexes = std::move(shifted);
}

} // namespace pf
