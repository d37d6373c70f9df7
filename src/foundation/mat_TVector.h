/*
 * Holds numbers in a std::vector and offers in-place scaling and subtraction, with the copying
 * product built on the in-place one.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// A vector of numbers of a fixed length, for row operations.
template <class T> class mat_TVector
{
public:
    explicit mat_TVector(std::size_t length) : mElements(length, T(0)) {}

    std::size_t Length() const { return mElements.size(); }
    // The index must be below Length(), since std::vector does not check it here.
    T& operator[](std::size_t index) { return mElements[index]; }
    const T& operator[](std::size_t index) const { return mElements[index]; }

    // The factor is taken by value, so scaling by one of the vector's own elements works.
    mat_TVector& operator*=(T factor)
    {
        for (T& element : mElements)
            element *= factor;
        return *this;
    }
    mat_TVector operator*(T factor) const
    {
        mat_TVector result(*this);
        result *= factor;
        return result;
    }
    // Element by element over the common length.
    mat_TVector& operator-=(const mat_TVector& other)
    {
        // Elements past the shorter length stay as they are: {5, 5, 5} minus {1, 2} gives {4, 3,
        // 5}.
        const std::size_t length = std::min(Length(), other.Length());
        for (std::size_t i = 0; i < length; ++i)
            mElements[i] -= other.mElements[i];
        return *this;
    }

private:
    std::vector<T> mElements;
};
