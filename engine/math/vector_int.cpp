/*
 * Supplies the non-inline half of the integer vectors: division, distance, conversion from float
 * vectors and text. Both division operators send each component through CheckedDivide, so one
 * failing component throws before any result exists. The ToString overloads fix the invariant
 * culture and go through FormatValue, which hands the components to the shared FormatComponents.
 */
#include "engine/math/vector_int.h"

#include "engine/base/culture.h"
#include "engine/base/error.h"
#include "engine/math/component_format.h"
#include "engine/math/mathf.h"

#include <cmath>
#include <limits>

namespace engine {

int detail::CheckedDivide(int a, int b) {
    // Must come before the division: in C++ an integer division by zero is undefined behaviour,
    // not an exception.
    if (b == 0) {
        throw ArgumentOutOfRangeError("divisor", "Attempted to divide by zero.");
    }
    // -2147483648 / -1 would be 2147483648, one more than int can hold, and that too is undefined
    // in C++.
    if (b == -1 && a == std::numeric_limits<int>::min()) {
        throw OverflowError();
    }
    return a / b;
}

Vector2Int operator/(const Vector2Int& a, int b) {
    return {detail::CheckedDivide(a.x, b), detail::CheckedDivide(a.y, b)};
}

Vector3Int operator/(const Vector3Int& a, int b) {
    return {detail::CheckedDivide(a.x, b), detail::CheckedDivide(a.y, b), detail::CheckedDivide(a.z, b)};
}

float Vector2Int::Distance(const Vector2Int& a, const Vector2Int& b) {
    // Only the subtraction wraps; the squares are taken in float. A difference of 46341 therefore
    // gives a positive square here, where sqrMagnitude would wrap to a negative one.
    const float dx = static_cast<float>(detail::WrapSub(a.x, b.x));
    const float dy = static_cast<float>(detail::WrapSub(a.y, b.y));
    return std::sqrt(dx * dx + dy * dy);
}

Vector2Int Vector2Int::RoundToInt(const Vector2& v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)};
}

Vector2Int Vector2Int::FloorToInt(const Vector2& v) {
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)};
}

Vector2Int Vector2Int::CeilToInt(const Vector2& v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)};
}

float Vector3Int::Distance(const Vector3Int& a, const Vector3Int& b) {
    const float dx = static_cast<float>(detail::WrapSub(a.x, b.x));
    const float dy = static_cast<float>(detail::WrapSub(a.y, b.y));
    const float dz = static_cast<float>(detail::WrapSub(a.z, b.z));
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Vector3Int Vector3Int::RoundToInt(const Vector3& v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
}

Vector3Int Vector3Int::FloorToInt(const Vector3& v) {
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
}

Vector3Int Vector3Int::CeilToInt(const Vector3& v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
}

std::string Vector2Int::ToString() const {
    // The empty format takes the same path as ToString(""), so the two give the same text.
    return FormatValue(*this, {}, Culture::Invariant());
}

std::string Vector2Int::ToString(std::string_view format) const {
    return FormatValue(*this, format, Culture::Invariant());
}

std::string Vector3Int::ToString() const {
    return FormatValue(*this, {}, Culture::Invariant());
}

std::string Vector3Int::ToString(std::string_view format) const {
    return FormatValue(*this, format, Culture::Invariant());
}

std::string FormatValue(const Vector2Int& value, std::string_view format, const Culture& culture) {
    return detail::FormatComponents("(", {value.x, value.y}, ")", format, culture);
}

std::string FormatValue(const Vector3Int& value, std::string_view format, const Culture& culture) {
    return detail::FormatComponents("(", {value.x, value.y, value.z}, ")", format, culture);
}

} // namespace engine
