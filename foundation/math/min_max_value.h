#pragma once
// MinMaxValue: an ordered float range (min <= max), stored as "_min", "_max".
//
// Every write of a bound keeps the order by swapping; a stored pair out of order is put in order right
// after it is loaded and before it is stored. The indexer reads and writes through a proxy (r[0] = 9 is a
// write of Min); an index other than 0 and 1 is ArgumentOutOfRangeError "index" with the message
// "Trying to access invalid index '{0}', expected [0, 1]".
//
// Conversions from float, Vector2 and Vector2Int are implicit; the conversions to float (the upper bound),
// Vector2 and Vector2Int are explicit, since an implicit one would make range-and-number arithmetic
// ambiguous. number - range and number / range give (min - number, max - number) and
// (min / number, max / number), like range - number and range / number.

#include "engine/math/vector2.h"
#include "engine/math/vector_int.h"
#include "engine/reflect/fwd.h"

#include <cstdint>
#include <string>

namespace Kestrov::EngineExtension {

class MinMaxValue {
public:
    class IndexProxy {
    public:
        IndexProxy(MinMaxValue& owner, std::int32_t index) : _owner(&owner), _index(index) {}
        operator float() const; // NOLINT: reads like the float it stands for
        IndexProxy& operator=(float value);

    private:
        MinMaxValue* _owner;
        std::int32_t _index;
    };

    constexpr MinMaxValue() = default;
    MinMaxValue(float min, float max);
    MinMaxValue(float value);                     // NOLINT: (v, v)
    MinMaxValue(const engine::Vector2& value);    // NOLINT: (smaller, larger)
    MinMaxValue(const engine::Vector2Int& value); // NOLINT: (smaller, larger)

    static void Reflect(engine::TypeBuilder<MinMaxValue>& type);

    float Min() const noexcept { return _min; }
    void SetMin(float value) noexcept;
    float Max() const noexcept { return _max; }
    void SetMax(float value) noexcept;
    float Distance() const noexcept { return _max - _min; }

    void Validate() noexcept;
    void OnBeforeSerialize() noexcept { Validate(); }
    void OnAfterDeserialize() noexcept { Validate(); }

    float operator[](std::int32_t index) const;
    IndexProxy operator[](std::int32_t index);

    // Draw from the engine's generator (engine::Random::Value()).
    float GetRandomEitherValue() const;
    float GetRandomRangeValue() const;
    // t clamped to [0, 1].
    float GetRangeValue(float t) const noexcept;
    float ClampValue(float value) const noexcept;

    // "({0:0},{1:0})" in the device culture.
    std::string ToString() const;

    explicit operator float() const noexcept { return _max; }
    explicit operator engine::Vector2() const noexcept { return {_min, _max}; }
    // Each bound truncated towards zero (saturating).
    explicit operator engine::Vector2Int() const noexcept;

    bool operator==(const MinMaxValue&) const = default;

    friend MinMaxValue operator+(const MinMaxValue& a, const MinMaxValue& b) {
        return {a._min + b._min, a._max + b._max};
    }
    friend MinMaxValue operator-(const MinMaxValue& a, const MinMaxValue& b) {
        return {a._min - b._min, a._max - b._max};
    }
    friend MinMaxValue operator*(const MinMaxValue& a, const MinMaxValue& b) {
        return {a._min * b._min, a._max * b._max};
    }
    friend MinMaxValue operator/(const MinMaxValue& a, const MinMaxValue& b) {
        return {a._min / b._min, a._max / b._max};
    }
    friend MinMaxValue operator+(const MinMaxValue& a, float n) { return {a._min + n, a._max + n}; }
    friend MinMaxValue operator-(const MinMaxValue& a, float n) { return {a._min - n, a._max - n}; }
    friend MinMaxValue operator*(const MinMaxValue& a, float n) { return {a._min * n, a._max * n}; }
    friend MinMaxValue operator/(const MinMaxValue& a, float n) { return {a._min / n, a._max / n}; }
    friend MinMaxValue operator+(float n, const MinMaxValue& a) { return a + n; }
    friend MinMaxValue operator-(float n, const MinMaxValue& a) { return a - n; }
    friend MinMaxValue operator*(float n, const MinMaxValue& a) { return a * n; }
    friend MinMaxValue operator/(float n, const MinMaxValue& a) { return a / n; }

private:
    float Get(std::int32_t index) const;
    void Set(std::int32_t index, float value);

    float _min = 0.0f;
    float _max = 0.0f;
};

} // namespace Kestrov::EngineExtension
