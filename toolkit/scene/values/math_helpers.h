#pragma once
// Small value helpers for code: a clamped linear range remap (MathUtils), a list wrapper with a count
// and a checked indexer (TqVector, whose copies share one list), and a 3D vector that computes its
// length and unit vector once per value (CachedVector3).

#include "engine/base/error.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace Kestrov::Utilities::Maths {

class MathUtils {
public:
    // Both ranges are ordered first, so the result always rises with the input; 0 for an empty old range.
    static float RangeRemap(float oldValue, float oldMin, float oldMax, float newMin, float newMax);
    static float RangeRemap(float oldValue, engine::Vector2 oldRange, engine::Vector2 newRange);
};

template <class T>
class TqVector {
public:
    TqVector(std::initializer_list<T> values) : TqVector(std::vector<T>(values)) {}
    template <class Range>
    explicit TqVector(const Range& values) : listValue(std::make_shared<std::vector<T>>()) {
        for (const auto& value : values)
            listValue->push_back(value);
    }

    int count() const noexcept { return static_cast<int>(listValue->size()); }
    // ArgumentOutOfRangeError("index") outside [0, count).
    T& operator[](int index) {
        if (index < 0 || index >= count())
            throw engine::ArgumentOutOfRangeError("index");
        return (*listValue)[static_cast<std::size_t>(index)];
    }
    const T& operator[](int index) const { return const_cast<TqVector&>(*this)[index]; }

private:
    std::shared_ptr<std::vector<T>> listValue;
};

class CachedVector3 {
public:
    CachedVector3() = default;
    CachedVector3(const engine::Vector3& value) : _vector(value) {} // NOLINT: converts from a vector
    static void Reflect(engine::TypeBuilder<CachedVector3>& type);

    const engine::Vector3& vector() const noexcept { return _vector; }
    void SetVector(const engine::Vector3& value) {
        _vector = value;
        _magnitude.reset();
        _normalized.reset();
    }
    float magnitude() const;
    engine::Vector3 normalized() const;
    operator engine::Vector3() const noexcept { return _vector; } // NOLINT

    friend CachedVector3 operator+(const CachedVector3& a, const CachedVector3& b) { return a._vector + b._vector; }
    friend CachedVector3 operator-(const CachedVector3& a, const CachedVector3& b) { return a._vector - b._vector; }
    friend CachedVector3 operator*(const CachedVector3& a, float d) { return a._vector * d; }
    friend CachedVector3 operator/(const CachedVector3& a, float d) { return a._vector / d; }

private:
    engine::Vector3 _vector;
    mutable std::optional<float> _magnitude;
    mutable std::optional<engine::Vector3> _normalized;
};

} // namespace Kestrov::Utilities::Maths
