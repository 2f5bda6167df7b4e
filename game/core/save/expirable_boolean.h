#pragma once
// ExpirableBoolean: a stored flag that holds until a time (a signed 64-bit tick count), read on the
// local clock or, with _useUTC, on the UTC clock.
//
// Choices:
// - Validity and TimeLeft compare tick counts directly, so a stored count outside the date range
//   never throws there; ValidUntil() (a date) throws ArgumentOutOfRangeError("ticks") for one.
// - TimeLeft saturates instead of overflowing for extreme stored counts.
// - The conversion from a tick count is explicit (FromTicks), so that integers do not silently
//   become flags; the conversion from a date is implicit, as the original allows.
// - Adding gives OverflowError when the sum leaves the 64-bit range.

#include "engine/base/date_time.h"
#include "engine/base/time_span.h"
#include "engine/reflect/fwd.h"

#include <cstdint>

namespace Velmont {

class ExpirableBoolean {
public:
    ExpirableBoolean() = default;
    ExpirableBoolean(engine::DateTime validUntil, bool useUTC = false) // NOLINT: from a date, local clock
        : _validUntil(validUntil.Ticks()), _useUTC(useUTC) {}
    ExpirableBoolean(std::int64_t validUntilTicks, bool useUTC) : _validUntil(validUntilTicks), _useUTC(useUTC) {}
    // A flag on the local clock.
    static ExpirableBoolean FromTicks(std::int64_t validUntilTicks) { return ExpirableBoolean(validUntilTicks, false); }

    static void Reflect(engine::TypeBuilder<ExpirableBoolean>& type);

    std::int64_t ValidUntilTicks() const noexcept { return _validUntil; }
    engine::DateTime ValidUntil() const;
    void SetValidUntil(engine::DateTime validUntil) noexcept { _validUntil = validUntil.Ticks(); }
    bool UseUTC() const noexcept { return _useUTC; }
    void SetUseUTC(bool useUTC) noexcept { _useUTC = useUTC; }

    // The current UTC time with UseUTC, else the current local time.
    engine::DateTime Now() const;
    // Still holds at the very tick of expiry.
    bool IsValid() const;
    // Negative once expired.
    engine::TimeSpan TimeLeft() const;
    explicit operator bool() const { return IsValid(); }

    ExpirableBoolean operator+(engine::DateTime date) const;
    ExpirableBoolean operator+(engine::TimeSpan span) const;

    friend bool operator==(const ExpirableBoolean&, const ExpirableBoolean&) = default;

private:
    std::int64_t _validUntil = 0;
    bool _useUTC = false;
};

} // namespace Velmont
