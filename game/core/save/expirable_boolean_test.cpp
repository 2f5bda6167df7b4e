/*
 * Checks the expiry flag at its boundary tick, on the local and UTC clocks, and when adding to
 * ordinary and extreme counts. The clock stands still at kNowTicks until a test advances it, so
 * the expected spans are exact.
 */
#include "engine/base/clock.h"
#include "engine/base/error.h"
#include "game/core/save/core_test_fixture.h"
#include "game/core/save/expirable_boolean.h"

#include <gtest/gtest.h>

#include <limits>

namespace Velmont {
namespace {

using engine::TimeSpan;
using ExpirableBooleanTest = testing::GameCoreTest;

TEST_F(ExpirableBooleanTest, HoldsUpToAndIncludingTheExpiryTick) {
    const ExpirableBoolean flag = ExpirableBoolean::FromTicks(kNowTicks + TimeSpan::TicksPerMinute);
    EXPECT_TRUE(flag.IsValid());
    EXPECT_EQ(flag.TimeLeft(), TimeSpan(0, 1, 0));

    // Now equals the stored tick, and the >= in IsValid keeps the flag true with no time left.
    engine::Clock::AdvanceForTesting(TimeSpan(0, 1, 0));
    EXPECT_TRUE(flag.IsValid());
    EXPECT_TRUE(static_cast<bool>(flag));
    EXPECT_EQ(flag.TimeLeft(), TimeSpan(0));

    // One tick more is the smallest step that expires the flag.
    engine::Clock::AdvanceForTesting(TimeSpan(1));
    EXPECT_FALSE(flag.IsValid());
    EXPECT_EQ(flag.TimeLeft(), TimeSpan(-1));

    // A default flag stores tick 0, long before the test's time.
    EXPECT_FALSE(ExpirableBoolean().IsValid());
}

TEST_F(ExpirableBooleanTest, ReadsTheLocalOrTheUtcClock) {
    // Two hours ahead of UTC: local now is kNowTicks + 2 h.
    engine::ScopedTimeZoneForTesting zone("XST-2");
    // One hour ahead of UTC now but one hour behind local now (+1 h against +2 h), so the same
    // count holds only on the UTC clock.
    const std::int64_t inOneHourUtc = kNowTicks + TimeSpan::TicksPerHour;
    const ExpirableBoolean utc(inOneHourUtc, true);
    const ExpirableBoolean local(inOneHourUtc, false);
    EXPECT_TRUE(utc.IsValid());
    EXPECT_FALSE(local.IsValid());
    EXPECT_EQ(utc.TimeLeft(), TimeSpan(1, 0, 0));
    EXPECT_EQ(local.TimeLeft(), TimeSpan(-1, 0, 0));
    // A date converts to a flag on the local clock.
    const ExpirableBoolean fromDate = engine::DateTime(kNowTicks);
    EXPECT_FALSE(fromDate.UseUTC());
}

TEST_F(ExpirableBooleanTest, AddingSumsTicksAndKeepsTheClock) {
    const ExpirableBoolean utc(1000, true);
    const ExpirableBoolean later = utc + TimeSpan(500);
    EXPECT_EQ(later.ValidUntilTicks(), 1500);
    EXPECT_TRUE(later.UseUTC());
    EXPECT_EQ((utc + engine::DateTime(2000)).ValidUntilTicks(), 3000);
    const ExpirableBoolean end(std::numeric_limits<std::int64_t>::max(), false);
    EXPECT_THROW(end + TimeSpan(1), engine::OverflowError);
    // Extreme stored counts neither throw nor overflow when tested.
    const ExpirableBoolean past(std::numeric_limits<std::int64_t>::min(), false);
    EXPECT_FALSE(past.IsValid());
    // The minimum minus now does not fit in 64 bits, so the smallest span is expected.
    EXPECT_EQ(past.TimeLeft(), TimeSpan::MinValue());
    EXPECT_THROW(past.ValidUntil(), engine::ArgumentOutOfRangeError);
}

} // namespace
} // namespace Velmont
