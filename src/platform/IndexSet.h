#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace pf {

// "No such index": what lookups answer when nothing is found.
inline constexpr uint32_t kNotFound = 0x7FFFFFFF;

// An ordered set of unique indexes, as the to-many relations (sites of a panel, panels of a document)
// report what they inserted or removed and as selections are kept. A value type.
class IndexSet
{
public:
    using const_iterator = std::vector<uint32_t>::const_iterator;

    IndexSet() = default;
    explicit IndexSet(uint32_t index) : mIndexes{index} {}
    IndexSet(std::initializer_list<uint32_t> indexes);
    // The indexes first .. first + count - 1.
    static IndexSet range(uint32_t first, uint32_t count);

    [[nodiscard]] bool isEmpty() const { return mIndexes.empty(); }
    [[nodiscard]] uint32_t count() const { return uint32_t(mIndexes.size()); }
    // kNotFound when empty.
    [[nodiscard]] uint32_t first() const { return mIndexes.empty() ? kNotFound : mIndexes.front(); }
    [[nodiscard]] uint32_t last() const { return mIndexes.empty() ? kNotFound : mIndexes.back(); }
    [[nodiscard]] bool contains(uint32_t index) const;
    [[nodiscard]] bool containsAll(const IndexSet& other) const;
    [[nodiscard]] bool intersects(const IndexSet& other) const;
    // The indexes present in both.
    [[nodiscard]] IndexSet intersected(const IndexSet& other) const;
    // The n-th smallest index (0-based); kNotFound past the end.
    [[nodiscard]] uint32_t at(uint32_t position) const
    {
        return position < mIndexes.size() ? mIndexes[position] : kNotFound;
    }

    void add(uint32_t index);
    void add(const IndexSet& other);
    void remove(uint32_t index);
    void remove(const IndexSet& other);
    void clear() { mIndexes.clear(); }

    // Indexes at or above `from` move by delta (an insertion of delta items at `from`). A negative delta
    // is a removal of -delta items just below `from`: indexes in that gap are dropped.
    void shiftIndexesStartingAtIndex(uint32_t from, int64_t delta);

    [[nodiscard]] const_iterator begin() const { return mIndexes.begin(); }
    [[nodiscard]] const_iterator end() const { return mIndexes.end(); }
    [[nodiscard]] const std::vector<uint32_t>& indexes() const { return mIndexes; }

    friend bool operator==(const IndexSet&, const IndexSet&) = default;

private:
    std::vector<uint32_t> mIndexes; // ascending, unique
};

} // namespace pf
