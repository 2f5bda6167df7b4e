/*
 * Compares a stored tick count with the current time on the clock that _useUTC selects. IsValid
 * and TimeLeft work on raw ticks from Now(), ValidUntil builds a date, and adding returns a new
 * flag on the same clock.
 */
#include "game/core/save/expirable_boolean.h"

#include "engine/base/error.h"
#include "engine/reflect/type_builder.h"

#include <limits>

namespace Velmont {

namespace {

ExpirableBoolean AddTicks(std::int64_t a, std::int64_t b, bool useUTC) {
    std::int64_t sum = 0;
    // Signed overflow is undefined in C++, so it is detected before the sum is used.
    if (__builtin_add_overflow(a, b, &sum))
        throw engine::OverflowError();
    return ExpirableBoolean(sum, useUTC);
}

} // namespace

void ExpirableBoolean::Reflect(engine::TypeBuilder<ExpirableBoolean>& type) {
    type.Field("_validUntil", &ExpirableBoolean::_validUntil).Field("_useUTC", &ExpirableBoolean::_useUTC);
}

engine::DateTime ExpirableBoolean::ValidUntil() const {
    return engine::DateTime(_validUntil, _useUTC ? engine::DateTimeKind::Utc : engine::DateTimeKind::Local);
}

engine::DateTime ExpirableBoolean::Now() const {
    return _useUTC ? engine::DateTime::UtcNow() : engine::DateTime::Now();
}

bool ExpirableBoolean::IsValid() const {
    return _validUntil >= Now().Ticks();
}

engine::TimeSpan ExpirableBoolean::TimeLeft() const {
    std::int64_t left = 0;
    // The current time is positive, so the difference can only overflow downwards and the minimum
    // is the saturated result.
    if (__builtin_sub_overflow(_validUntil, Now().Ticks(), &left))
        left = std::numeric_limits<std::int64_t>::min();
    return engine::TimeSpan(left);
}

ExpirableBoolean ExpirableBoolean::operator+(engine::DateTime date) const {
    return AddTicks(_validUntil, date.Ticks(), _useUTC);
}

ExpirableBoolean ExpirableBoolean::operator+(engine::TimeSpan span) const {
    return AddTicks(_validUntil, span.Ticks(), _useUTC);
}

} // namespace Velmont
