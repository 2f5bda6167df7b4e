/*
 * Keeps two floats in order and offers indexed access, random picks, interpolation, clamping and
 * conversions on them. The constructors that take two bounds end in Validate, and the setters swap
 * when a write crosses the other bound. An indexed write goes from IndexProxy to Set and on to
 * those same setters, so it keeps the order as well.
 */
#include "foundation/math/min_max_value.h"

#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/reflect/type_builder.h"
#include "foundation/math/numeric_utils.h"

#include <utility>

namespace Kestrov::EngineExtension {

namespace {

// Being noreturn, this lets the default branch of Get end without returning a value.
[[noreturn]] void ThrowInvalidIndex(std::int32_t index) {
    throw engine::ArgumentOutOfRangeError(
        "index", engine::FormatWith(engine::Culture::Invariant(),
                                    "Trying to access invalid index '{0}', expected [0, 1]", index));
}

} // namespace

MinMaxValue::MinMaxValue(float min, float max) : _min(min), _max(max) {
    Validate();
}

MinMaxValue::MinMaxValue(float value) : _min(value), _max(value) {}

MinMaxValue::MinMaxValue(const engine::Vector2& value) : MinMaxValue(value.x, value.y) {}

MinMaxValue::MinMaxValue(const engine::Vector2Int& value)
    : MinMaxValue(static_cast<float>(value.x), static_cast<float>(value.y)) {}

void MinMaxValue::Reflect(engine::TypeBuilder<MinMaxValue>& type) {
    // These strings are the keys of the stored record, so renaming one would cut existing data off
    // from its field.
    type.Field("_min", &MinMaxValue::_min).Field("_max", &MinMaxValue::_max);
}

void MinMaxValue::SetMin(float value) noexcept {
    // On (2, 5), writing 9 gives (9, 5) and then (5, 9): the written value ends up as the upper
    // bound.
    _min = value;
    if (_min > _max)
        std::swap(_min, _max);
}

void MinMaxValue::SetMax(float value) noexcept {
    _max = value;
    if (_max < _min)
        std::swap(_min, _max);
}

void MinMaxValue::Validate() noexcept {
    // A NaN bound makes this comparison false, so such a pair stays as it was given.
    if (_min > _max)
        std::swap(_min, _max);
}

float MinMaxValue::Get(std::int32_t index) const {
    switch (index) {
    case 0:
        return _min;
    case 1:
        return _max;
    default:
        ThrowInvalidIndex(index);
    }
}

void MinMaxValue::Set(std::int32_t index, float value) {
    switch (index) {
    case 0:
        SetMin(value);
        break;
    case 1:
        SetMax(value);
        break;
    default:
        ThrowInvalidIndex(index);
    }
}

float MinMaxValue::operator[](std::int32_t index) const {
    return Get(index);
}

MinMaxValue::IndexProxy MinMaxValue::operator[](std::int32_t index) {
    // The index is not checked here; a bad one throws when the proxy is read or assigned. The
    // proxy points at this range and must not outlive it.
    return IndexProxy(*this, index);
}

MinMaxValue::IndexProxy::operator float() const {
    return _owner->Get(_index);
}

MinMaxValue::IndexProxy& MinMaxValue::IndexProxy::operator=(float value) {
    _owner->Set(_index, value);
    return *this;
}

float MinMaxValue::GetRandomEitherValue() const {
    return engine::Random::Value() < 0.5f ? _min : _max;
}

float MinMaxValue::GetRandomRangeValue() const {
    // Takes one draw from the generator, as GetRandomEitherValue does, so each call moves the
    // shared sequence by one step.
    return _min + (_max - _min) * CoreExtension::NumericUtils::Clamp01(engine::Random::Value());
}

float MinMaxValue::GetRangeValue(float t) const noexcept {
    // For (0, 10), t = 0.25 gives 2.5; a NaN t passes the clamp and makes the result NaN.
    return _min + (_max - _min) * CoreExtension::NumericUtils::Clamp01(t);
}

float MinMaxValue::ClampValue(float value) const noexcept {
    if (value < _min)
        return _min;
    if (value > _max)
        return _max;
    return value;
}

std::string MinMaxValue::ToString() const {
    return engine::Format("({0:0},{1:0})", _min, _max);
}

MinMaxValue::operator engine::Vector2Int() const noexcept {
    // A plain cast of a float outside the range of int would be undefined behaviour.
    return {engine::SaturatingCast<int>(_min), engine::SaturatingCast<int>(_max)};
}

} // namespace Kestrov::EngineExtension
