/*
 * Wraps a reference to a list of writable handles and converts each one to a read-only handle as
 * it is read. The list is not copied, so later changes to it show through the view, and an
 * iterator stays valid just as long as the list iterator inside it.
 */
#pragma once

#include <cstddef>
#include <iterator>
#include <list>

#include "foundation/HORef.h"

// A list of handles seen read-only: iterates it in order, each element as a read-only handle.
template <class T> class HOConstRefList
{
public:
    using List = std::list<HORef<T>>;

    class const_iterator
    {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = HORef<const T>;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = HORef<const T>;

        const_iterator() = default;
        explicit const_iterator(typename List::const_iterator position) : mPosition(position) {}
        // Converts through the HORef<const T> constructor and returns a new handle by value. That
        // is why the iterator's reference type is not a real reference and its pointer type is
        // void.
        HORef<const T> operator*() const { return *mPosition; }
        const_iterator& operator++()
        {
            ++mPosition;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(mPosition++); }
        const_iterator& operator--()
        {
            --mPosition;
            return *this;
        }
        const_iterator operator--(int) { return const_iterator(mPosition--); }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

    private:
        typename List::const_iterator mPosition;
    };
    using iterator = const_iterator;

    // The list must outlive the view.
    explicit HOConstRefList(const List& list) : mList(list) {}
    [[nodiscard]] const_iterator begin() const { return const_iterator(mList.begin()); }
    [[nodiscard]] const_iterator end() const { return const_iterator(mList.end()); }
    [[nodiscard]] std::size_t size() const { return mList.size(); }
    [[nodiscard]] bool empty() const { return mList.empty(); }
    // As with std::list, front and back need a non-empty list; check empty() first.
    [[nodiscard]] HORef<const T> front() const { return mList.front(); }
    [[nodiscard]] HORef<const T> back() const { return mList.back(); }

private:
    const List& mList;
};
