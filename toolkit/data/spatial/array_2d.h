/*
 * Stores a rectangular grid row by row in one vector. Both element operators go through Offset,
 * which checks the two indices against the lengths and then computes the position in the vector.
 * The constructor sizes the vector to the product of the lengths, and no method resizes it or
 * changes a length afterwards.
 */
#pragma once
// A zero-based rectangular two-dimensional array: dimension 0 has Length(0) elements, dimension 1
// Length(1). Element access is checked (IndexOutOfRangeError).

#include "engine/base/error.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace Kestrov::CoreExtension::ExpandableCollection {

template <class T>
class Array2D {
public:
    Array2D() = default;
    Array2D(std::int32_t length0, std::int32_t length1) : _length0(length0), _length1(length1) {
        // Tested before the casts below, which would turn a negative length into a huge unsigned
        // count.
        if (length0 < 0 || length1 < 0)
            throw engine::OverflowError("Arithmetic operation resulted in an overflow.");
        _items.resize(static_cast<std::size_t>(length0) * static_cast<std::size_t>(length1));
    }

    std::int32_t Length(int dimension) const {
        if (dimension == 0)
            return _length0;
        if (dimension == 1)
            return _length1;
        throw engine::IndexOutOfRangeError();
    }
    std::int32_t GetLowerBound(int) const noexcept { return 0; }
    // A dimension of length 0 gives -1, so a loop that runs up to and including this bound makes
    // no pass.
    std::int32_t GetUpperBound(int dimension) const { return Length(dimension) - 1; }

    // Elements hold values, not bits: std::vector<bool> would hand out proxies.
    const T& operator()(std::int32_t i, std::int32_t j) const { return _items[Offset(i, j)]; }
    T& operator()(std::int32_t i, std::int32_t j) { return _items[Offset(i, j)]; }

    bool operator==(const Array2D&) const = default;

private:
    std::size_t Offset(std::int32_t i, std::int32_t j) const {
        if (i < 0 || i >= _length0 || j < 0 || j >= _length1)
            throw engine::IndexOutOfRangeError();
        // With lengths 3 and 4, element (2, 1) sits at 2 * 4 + 1 = 9.
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(_length1) + static_cast<std::size_t>(j);
    }

    std::int32_t _length0 = 0;
    std::int32_t _length1 = 0;
    std::vector<T> _items;
};

} // namespace Kestrov::CoreExtension::ExpandableCollection
