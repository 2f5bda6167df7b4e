/*
 * Pins the results of the Utils helpers for formatting numbers and durations, rounding, Gaussian
 * draws, guarded callbacks, lowercasing and optional values. The table-driven tests loop over
 * literal cases and put the input or the expected text in a SCOPED_TRACE, so a failure names its
 * row. Some tests change engine-wide state: two replace the current culture and one reseeds the
 * random generator. The callback tests read a LogCapture that lives for the whole test, so their
 * log counts add up from one step to the next.
 */
#include "engine/base/culture.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/core/common/utils.h"
#include "game/core/save/core_test_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

namespace Velmont {
namespace {

using UtilsTest = testing::GameCoreTest;

TEST_F(UtilsTest, NumberToStringFilterAbbreviatesByMagnitude) {
    struct Case {
        double number;
        const char* text;
    };
    // "0.#" above a thousand, "0.##" below; rounding drops trailing zeros.
    const Case cases[] = {
        {999, "999"},        {1500, "1.5k"},      {2000000, "2M"},   {-1500, "-1.5k"},
        {999999, "1000k"},   {12.5, "12.5"},      {0, "0"},          {1e9, "1B"},
        {3.14159e9, "3.1B"}, {1234.5678, "1.2k"}, {999.999, "1000"}, {-999.999, "-1000"},
        {0.125, "0.13"},     {1e3, "1k"},         {-2.5e6, "-2.5M"}, {1e12, "1000B"},
    };
    // The suffix follows the magnitude before rounding: 999999 is below a million, so it becomes
    // 999.999 thousands and rounds to 1000k, not 1M. In the same way 999.999 gets no suffix and
    // rounds to 1000. The invariant culture fixes the decimal point, whatever the machine's
    // settings.
    const engine::Culture& invariant = engine::Culture::Invariant();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(Utils::NumberToStringFilter(c.number, &invariant), c.text);
    }
    // Integer and float arguments must format like doubles; 2.5 is exact in a float, so widening
    // adds no stray digits.
    EXPECT_EQ(Utils::NumberToStringFilter(std::int32_t{1500}, &invariant), "1.5k");
    EXPECT_EQ(Utils::NumberToStringFilter(2.5f, &invariant), "2.5");
}

TEST_F(UtilsTest, NumberToStringFilterUsesTheGivenOrDeviceCulture) {
    const engine::Culture& german = engine::Culture::Get("de-DE");
    EXPECT_EQ(Utils::NumberToStringFilter(1500.0, &german), "1,5k");
    EXPECT_EQ(Utils::NumberToStringFilter(12.5, &german), "12,5");
    // No grouping in the patterns, whatever the culture's group separator.
    EXPECT_EQ(Utils::NumberToStringFilter(999999.0, &german), "1000k");

    // From here a call without a culture must follow the current one, while an explicit culture
    // still wins over it.
    engine::Culture::SetCurrentForTesting(german);
    EXPECT_EQ(Utils::NumberToStringFilter(1500.0), "1,5k");
    EXPECT_EQ(Utils::NumberToStringFilter(1500.0, &engine::Culture::Invariant()), "1.5k");
}

TEST_F(UtilsTest, ExToStringBuildsCompactDurations) {
    using engine::TimeSpan;
    struct Case {
        TimeSpan span;
        const char* text;
    };
    // Zero parts are left out, so one hour and one second gives 1h1s, but a span with no parts at
    // all still prints 0s. Fractions of a second are cut, not rounded: 599 tenths are 59.9 seconds
    // and print as 59s.
    const Case cases[] = {
        {TimeSpan(0, 0, 90), "1m30s"},
        {TimeSpan(0, 0, 60), "1m"},
        {TimeSpan(1, 0, 0), "1h"},
        {TimeSpan(0), "0s"},
        {TimeSpan(1, 0, 5, 0), "1d5m"},
        {TimeSpan(599 * TimeSpan::TicksPerSecond / 10), "59s"},
        {TimeSpan(0, 0, -30), "-30s"},
        {TimeSpan(1, 2, 3, 4), "1d2h3m4s"},
        {TimeSpan(1, 0, 1), "1h1s"},
        {TimeSpan(3, 0, 0, 0), "3d"},
        // Negative parts are never above 0; only the seconds show, since the span is under a minute.
        {TimeSpan(0, 0, -90), "-30s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utils::ExToString(c.span), c.text);
    }
    // A DateTime is read as the time elapsed since tick zero, so one day and five minutes of ticks
    // print like the equal span.
    EXPECT_EQ(Utils::ExToString(engine::DateTime(TimeSpan::TicksPerDay + 5 * TimeSpan::TicksPerMinute)), "1d5m");
}

TEST_F(UtilsTest, RoundFractionFloorsWithoutDecimalsAndRoundsHalvesToEven) {
    struct Case {
        double number;
        int digits;
        double expected;
    };
    // Zero or negative digits mean floor, so -2.5 goes down to -3 and 2.7 at -3 digits gives 2.
    // With decimals, halves go to the even neighbour: 0.125 is 12.5 hundredths and gives 0.12,
    // while 0.135 is 13.5 and gives 0.14. NumberToStringFilter differs here, as it turns 0.125
    // into 0.13.
    const Case cases[] = {
        {2.5, 0, 2.0},    {2.7, 0, 2.0},    {-2.5, 0, -3.0}, {2.345, 1, 2.3}, {-2.25, 1, -2.2},
        {0.125, 2, 0.12}, {0.135, 2, 0.14}, {2.7, -3, 2.0},  {0.0, 3, 0.0},   {1.5, 1, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " @" + std::to_string(c.digits));
        EXPECT_DOUBLE_EQ(Utils::RoundFraction(c.number, c.digits), c.expected);
    }
    EXPECT_FLOAT_EQ(Utils::RoundFraction(2.345f, 1), 2.3f);
    // Ten to the power 400 is beyond a double, and scaling up and back would end in infinity over
    // infinity, so the number must come back unchanged.
    EXPECT_DOUBLE_EQ(Utils::RoundFraction(1.25, 400), 1.25);
}

TEST_F(UtilsTest, RandomGaussianStaysInRangeAroundTheMiddle) {
    // A fixed seed makes the draws repeatable. With 20000 of them the standard error of the mean
    // is about 0.007, well inside the 0.05 tolerance below.
    engine::Random::InitState(12345);
    constexpr int kDraws = 20000;
    double sum = 0.0;
    double squares = 0.0;
    for (int i = 0; i < kDraws; ++i) {
        const float value = Utils::RandomGaussian(2.0f, 8.0f);
        ASSERT_GE(value, 2.0f);
        ASSERT_LE(value, 8.0f);
        sum += value;
        squares += static_cast<double>(value) * value;
    }
    const double mean = sum / kDraws;
    const double deviation = std::sqrt(squares / kDraws - mean * mean);
    // Half-width 3 is three standard deviations: mean 5, deviation 1 (a little less after clamping).
    EXPECT_NEAR(mean, 5.0, 0.05);
    EXPECT_NEAR(deviation, 1.0, 0.05);
    EXPECT_EQ(Utils::RandomGaussian(4.0f, 4.0f), 4.0f);
}

TEST_F(UtilsTest, JustInvokeSwallowsFailuresAndLogsOnlyWhenAsked) {
    engine::LogCapture log;
    const auto fail = [] { throw std::runtime_error("listener broke"); };

    EXPECT_NO_THROW(Utils::JustInvoke(fail, false));
    EXPECT_EQ(log.Count(), 0);

    Utils::JustInvoke(fail, true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "listener broke"));
    EXPECT_EQ(log.Count(), 1);

    int seen = 0;
    Utils::JustInvoke([&](int a) { seen = a; }, 7, false);
    EXPECT_EQ(seen, 7);
    Utils::JustInvoke([&](int a, int b) { seen = a + b; }, 2, 3, false);
    EXPECT_EQ(seen, 5);
    // Calling an empty std::function would throw std::bad_function_call. Logging is on here, so
    // the final count of 1 shows that a missing callback is passed over without a log entry.
    std::function<void(int)> missing;
    EXPECT_NO_THROW(Utils::JustInvoke(missing, 1, true));
    // An int is not a std::exception, so this needs a catch that takes every type.
    EXPECT_NO_THROW(Utils::JustInvoke([](int) { throw 3; }, 1, false));
    EXPECT_EQ(log.Count(), 1);
}

TEST_F(UtilsTest, JustInvokeFunctionGivesTheDefaultWhenMissingOrFailing) {
    engine::LogCapture log;
    // The value-returning form takes the default just before the log flag; a callable that
    // succeeds must win over it.
    EXPECT_EQ(Utils::JustInvoke([] { return 4; }, 9, false), 4);
    EXPECT_EQ(Utils::JustInvoke([]() -> int { throw std::logic_error("no"); }, 9, false), 9);
    std::function<int()> missing;
    EXPECT_EQ(Utils::JustInvoke(missing, 9, true), 9);
    EXPECT_EQ(log.Count(), 0);
    EXPECT_EQ(Utils::JustInvoke([]() -> std::string { throw std::logic_error("bad text"); }, std::string("d"), true),
              "d");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad text"));
}

TEST_F(UtilsTest, ExToLowerIsInvariantAndNullSafe) {
    // The cast gives the null a string pointer type; a null pointer reads as empty text.
    EXPECT_EQ(Utils::ExToLower(static_cast<const std::string*>(nullptr)), "");
    EXPECT_EQ(Utils::ExToLower(""), "");
    EXPECT_EQ(Utils::ExToLower("MiLK 2L"), "milk 2l");
    // Non-ASCII bytes are kept; the device culture plays no part (a Turkish culture would map I to a dotless i).
    EXPECT_EQ(Utils::ExToLower("\xC3\x84PFEL"), "\xC3\x84pfel");
    engine::Culture::SetCurrentForTesting(engine::Culture::Get("tr-TR"));
    EXPECT_EQ(Utils::ExToLower("ITEM"), "item");
}

// The first argument is the fallback, returned when the optional is empty.
TEST_F(UtilsTest, AssignValueTakesThePresentValue) {
    EXPECT_EQ(Utils::AssignValue(3, std::optional<int>(8)), 8);
    EXPECT_EQ(Utils::AssignValue(3, std::optional<int>()), 3);
}

} // namespace
} // namespace Velmont
