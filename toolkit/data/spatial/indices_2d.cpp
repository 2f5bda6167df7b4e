/*
 * Implements the members of Indices2D that are kept out of the header: the checked indexer, the
 * length and the text form.
 */
#include "toolkit/data/spatial/indices_2d.h"

#include "engine/base/error.h"

#include <cmath>

namespace Kestrov::CoreExtension::ExpandableCollection {

namespace {
[[noreturn]] void ThrowIndex(std::int32_t index) {
    throw engine::IndexOutOfRangeError("Index is out of bound (0, 1): " + std::to_string(index));
}
} // namespace

std::int32_t Indices2D::operator[](std::int32_t index) const {
    // Reuses the checked overload; the cast cannot lead to a write, because the element is
    // returned by value.
    return const_cast<Indices2D&>(*this)[index];
}

std::int32_t& Indices2D::operator[](std::int32_t index) {
    if (index == 0)
        return x;
    if (index == 1)
        return y;
    ThrowIndex(index);
}

double Indices2D::magnitude() const noexcept {
    return std::sqrt(sqrMagnitude());
}

std::string Indices2D::ToString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

} // namespace Kestrov::CoreExtension::ExpandableCollection
