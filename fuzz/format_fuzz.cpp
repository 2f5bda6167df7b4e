// The composite formatter and the numeric, date and time-span format strings (engine/base format,
// number_format, date_time, time_span), with a format string and arguments taken from the input.
// Malformed format strings may only fail with FormatError.

#include "engine/base/date_time.h"
#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/number_format.h"
#include "engine/base/number_parse.h"
#include "engine/base/time_span.h"
#include "engine/base/value.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

#include "fuzz/fuzz_cultures.h"

namespace {

// Once the input is used up, FuzzedDataProvider returns the low end of each range, so the
// arguments left over become case 0 with the smallest int32.
engine::Value ArgumentOf(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 8)) {
    case 0:
        return input.ConsumeIntegral<std::int32_t>();
    case 1:
        return input.ConsumeIntegral<std::int64_t>();
    case 2:
        return input.ConsumeIntegral<std::uint64_t>();
    case 3:
        return input.ConsumeFloatingPoint<double>();
    case 4:
        return input.ConsumeFloatingPoint<float>();
    case 5:
        return input.ConsumeRandomLengthString(16);
    case 6:
        // The ticks are held to DateTime's own range and the kind to 0 to 2, so that building the
        // argument is not what fails. The time span below takes any 64-bit count.
        return engine::Value::Box(
            engine::DateTime(input.ConsumeIntegralInRange(engine::DateTime::kMinTicks, engine::DateTime::kMaxTicks),
                             static_cast<engine::DateTimeKind>(input.ConsumeIntegralInRange(0, 2))));
    case 7:
        return engine::Value::Box(engine::TimeSpan(input.ConsumeIntegral<std::int64_t>()));
    default:
        return input.ConsumeBool();
    }
}

// Runs one call and drops its result. FormatError is the one accepted failure; another exception
// passes through and is reported as a crash.
template <class Write>
void Expect(Write write) {
    try {
        (void)write();
    } catch (const engine::FormatError&) {
    }
}

// Standard formats of the input's numbers against independent readers and writers.
void CheckStandardFormats(double number, std::int64_t integer, const engine::Culture& culture) {
    // The integer checks use the invariant culture because std::to_string and snprintf know
    // nothing of the chosen one.
    const engine::Culture& invariant = engine::Culture::Invariant();
    if (engine::FormatNumber(integer, "D", invariant) != std::to_string(integer))
        std::abort();
    // 24 characters are enough: 64 bits make at most 16 hex digits and the terminator. A negative
    // number is compared by its two's complement bits, so -1 must give sixteen F digits.
    char hex[24];
    std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(integer));
    if (engine::FormatNumber(integer, "X", invariant) != hex)
        std::abort();
    // The integer checks are done by now. The rest compares by equality and distance, which NaN
    // would fail even when handled correctly.
    if (!std::isfinite(number))
        return;
    // Writing and reading use the same culture, so a decimal comma must be understood again. The
    // match is exact, except that -0 and 0 compare equal.
    double back = 0;
    if (!engine::TryParseDouble(engine::FormatNumber(number, "R", culture), culture, back) || back != number)
        std::abort();
    const float single = static_cast<float>(number);
    float singleBack = 0;
    if (std::isfinite(single) &&
        (!engine::TryParseFloat(engine::FormatNumber(single, "R", culture), culture, singleBack) ||
         singleBack != single))
        std::abort();
    // "F<p>" and "N<p>" read back within half a unit of the last place, give or take the reduction to
    // 15 significant digits.
    if (std::fabs(number) >= 1e15)
        return;
    // The cast to unsigned keeps the precision within 0 to 15: -1 gives 15, where a signed
    // remainder would give -1.
    const int precision = static_cast<int>(static_cast<std::uint64_t>(integer) % 16);
    // For 1234.5 at precision 2 this is 0.005 plus about 1.2e-11. Rounding to 15 significant
    // digits is off by at most 5e-15 of the value, so the second term covers it; at high
    // precisions that term dominates.
    const double tolerance = 0.5 * std::pow(10.0, -precision) + std::fabs(number) * 1e-14;
    for (const char letter : {'F', 'N'}) {
        const std::string written =
            engine::FormatNumber(number, std::string(1, letter) + std::to_string(precision), culture);
        double read = 0;
        // The small factor allows for rounding in the tolerance and the difference themselves. For
        // "N" the reader must also accept the culture's group separators.
        if (!engine::TryParseDouble(written, culture, read) || std::fabs(read - number) > tolerance * 1.000001)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Must precede the first input, as the Local dates formatted below depend on the zone.
    tillstorm_fuzz::UseZoneWithDaylightSaving();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const engine::Culture& culture = tillstorm_fuzz::CultureOf(input.ConsumeIntegral<std::uint8_t>());
    std::vector<engine::Value> args(input.ConsumeIntegralInRange(0, 4));
    for (engine::Value& arg : args)
        arg = ArgumentOf(input);
    const double number = input.ConsumeFloatingPoint<double>();
    const std::int64_t integer = input.ConsumeIntegral<std::int64_t>();
    const std::int64_t ticks = input.ConsumeIntegralInRange(engine::DateTime::kMinTicks, engine::DateTime::kMaxTicks);
    // Taken last because it uses up everything left; a value consumed after it would get no input.
    const std::string format = input.ConsumeRemainingBytesAsString();

    // Called outside Expect on purpose: its format strings are well formed, so even a FormatError
    // here counts as a crash.
    CheckStandardFormats(number, integer, culture);

    // One string serves as composite format and as number, date and span format. The narrowing
    // casts keep the low bits: 4294967301 is formatted as 5 in the 32-bit and 16-bit calls.
    Expect([&] { return engine::Format(culture, format, args); });
    Expect([&] { return engine::FormatNumber(number, format, culture); });
    Expect([&] { return engine::FormatNumber(static_cast<float>(number), format, culture); });
    Expect([&] { return engine::FormatNumber(integer, format, culture); });
    Expect([&] { return engine::FormatNumber(static_cast<std::int32_t>(integer), format, culture); });
    Expect([&] { return engine::FormatNumber(static_cast<std::uint64_t>(integer), format, culture); });
    Expect([&] { return engine::FormatNumber(static_cast<std::int16_t>(integer), format, culture); });
    Expect([&] { return engine::DateTime(ticks, engine::DateTimeKind::Utc).ToString(format, culture); });
    Expect([&] { return engine::DateTime(ticks, engine::DateTimeKind::Local).ToString(format, culture); });
    Expect([&] { return engine::TimeSpan(integer).ToString(format, culture); });
    return 0;
}
