/*
 * Checks reads, writes, spending and life timers of the resource ledger on one PlayerData record.
 * The fixture listens to the static change event and notes each raise in _raised, so a test can
 * compare what a call did to the pairs with what it announced. The timer tests measure from
 * kNowTicks as the current time.
 */
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "game/core/save/core_test_fixture.h"
#include "game/core/save/player_data.h"
#include "game/core/save/player_data_utils.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

namespace Velmont {
namespace {

using engine::TimeSpan;
using Key = PlayerDataResources;

class LedgerTest : public testing::GameCoreTest {
protected:
    void SetUp() override {
        testing::GameCoreTest::SetUp();
        // The event is static and shared by all PlayerData objects, so the handler stores the
        // record's address to let a test prove which one raised it.
        _subscription = PlayerData::OnResourceChanged.Subscribe([this](PlayerData& record, PlayerDataResources key) {
            _raised.push_back({&record, key});
        });
    }

    double Amount(Key key) const { return PlayerDataUtils::GetResourceAsDouble(&_record, key).value(); }

    struct Raise {
        PlayerData* record;
        PlayerDataResources key;
    };
    PlayerData _record;
    std::vector<Raise> _raised;
    // Declared last and so destroyed first, while _raised, which the handler writes through this,
    // still exists.
    engine::Subscription _subscription;
};

// The first 50 creates the pair and raises the event; the next 50 makes 100 and the set makes 7,
// both in place and silent.
TEST_F(LedgerTest, ChangeEventFiresOnlyForAKeysFirstEntry) {
    PlayerDataUtils::AddResourceOrCreate(&_record, Key::Coin, 50);
    ASSERT_EQ(_raised.size(), 1u);
    EXPECT_EQ(_raised[0].record, &_record);
    EXPECT_EQ(_raised[0].key, Key::Coin);
    EXPECT_EQ(Amount(Key::Coin), 50);

    PlayerDataUtils::AddResourceOrCreate(&_record, Key::Coin, 50);
    PlayerDataUtils::SetResourceOrCreate(&_record, Key::Coin, 7);
    EXPECT_EQ(_raised.size(), 1u);
    EXPECT_EQ(Amount(Key::Coin), 7);
    EXPECT_EQ(_record.ListBasicResource().size(), 1u);

    PlayerDataUtils::SetResourceOrCreate(&_record, Key::None, 3);
    EXPECT_EQ(_record.ListBasicResource().size(), 1u);
    EXPECT_EQ(_raised.size(), 1u);
}

TEST_F(LedgerTest, ConsumeRefusesWhenShortAndChangesNothing) {
    // On an empty ledger a shortfall must not even create the pair.
    EXPECT_FALSE(PlayerDataUtils::ConsumeResource(&_record, Key::Coin, 10));
    EXPECT_TRUE(_record.ListBasicResource().empty());
    EXPECT_TRUE(_raised.empty());

    PlayerDataUtils::SetResourceOrCreate(&_record, Key::Coin, 30);
    const std::string before = _record.ToJson();
    EXPECT_FALSE(PlayerDataUtils::ConsumeResource(&_record, Key::Coin, 30.000001));
    // NaN fails the test amount <= held; written the other way round, as a refusal when amount >
    // held, the check would let it through and store NaN.
    EXPECT_FALSE(PlayerDataUtils::ConsumeResource(&_record, Key::Coin, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(PlayerDataUtils::Exchange(&_record, Key::Coin, 31, Key::MetaCurrency, 5));
    EXPECT_EQ(_record.ToJson(), before);

    EXPECT_TRUE(PlayerDataUtils::ConsumeResource(&_record, Key::Coin, 30));
    EXPECT_EQ(Amount(Key::Coin), 0);
    EXPECT_TRUE(PlayerDataUtils::Exchange(&_record, Key::Coin, 0, Key::MetaCurrency, 5));
    EXPECT_EQ(Amount(Key::MetaCurrency), 5);
}

// A missing key counts as 0, so 0 and -5 are covered on an empty ledger; consuming 0 then creates
// the pair and raises the event.
TEST_F(LedgerTest, ZeroIsAlwaysEnoughAndCreatesThePair) {
    EXPECT_TRUE(PlayerDataUtils::EnoughResource(&_record, Key::Coin, 0));
    EXPECT_TRUE(PlayerDataUtils::EnoughResource(&_record, Key::Coin, -5));
    EXPECT_TRUE(PlayerDataUtils::ConsumeResource(&_record, Key::Coin, 0));
    ASSERT_EQ(_record.ListBasicResource().size(), 1u);
    EXPECT_EQ(_record.ListBasicResource()[0].ResourceValue(), 0);
    EXPECT_EQ(_raised.size(), 1u);

    const PlayerDataResourcePair want(Key::Coin, 1);
    EXPECT_FALSE(PlayerDataUtils::EnoughResource(&_record, &want));
    EXPECT_FALSE(PlayerDataUtils::EnoughResource(&_record, nullptr));
}

// The getter returns tutorial level plus player level, 2 + 3 = 5, and ignores the stored 99. A
// negative tutorial level is stored as 0, which leaves 3.
TEST_F(LedgerTest, CurrentLevelIsComputedWhateverTheLedgerHolds) {
    _record.SetTutorialLevel(2);
    _record.SetCurrentPlayerLevel(3);
    PlayerDataUtils::SetResourceOrCreate(&_record, Key::CurrentLevel, 99);
    EXPECT_EQ(Amount(Key::CurrentLevel), 5);
    _record.SetTutorialLevel(-3);
    EXPECT_EQ(_record.TutorialLevel(), 0);
    EXPECT_EQ(PlayerDataUtils::GetResourceAsInt(&_record, Key::CurrentLevel), 3);
}

TEST_F(LedgerTest, ConversionsTruncateAndMissingRecordsGiveNone) {
    struct Case {
        double amount;
        std::int32_t asInt;
    };
    // Conversion cuts toward zero, so -2.9 gives -2 and not -3, and 1e20 stops at the largest
    // 32-bit value.
    const Case cases[] = {{2.9, 2}, {-2.9, -2}, {1e20, std::numeric_limits<std::int32_t>::max()}, {-0.5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        PlayerDataUtils::SetResourceOrCreate(&_record, Key::Streak, c.amount);
        EXPECT_EQ(PlayerDataUtils::GetResourceAsInt(&_record, Key::Streak), c.asInt);
    }
    PlayerDataUtils::SetResourceOrCreate(&_record, Key::Streak, 0.1);
    EXPECT_EQ(PlayerDataUtils::GetResourceAsFloat(&_record, Key::Streak), 0.1f);
    PlayerDataUtils::SetResourceOrCreate(&_record, Key::Streak, 1e300);
    EXPECT_EQ(PlayerDataUtils::GetResourceAsFloat(&_record, Key::Streak), std::numeric_limits<float>::infinity());
    // An absent pair reads as 0.0; nullopt is kept for a null record.
    EXPECT_EQ(PlayerDataUtils::GetResourceAsDouble(&_record, Key::SolverCount), 0.0);

    EXPECT_EQ(PlayerDataUtils::GetResourceAsDouble(nullptr, Key::Coin), std::nullopt);
    EXPECT_EQ(PlayerDataUtils::GetResourceAsInt(nullptr, Key::Coin), std::nullopt);
    EXPECT_FALSE(PlayerDataUtils::EnoughResource(nullptr, Key::Coin, 0));
    EXPECT_FALSE(PlayerDataUtils::ConsumeResource(nullptr, Key::Coin, 0));
    EXPECT_NO_THROW(PlayerDataUtils::AddResourceOrCreate(nullptr, Key::Coin, 1));
}

TEST_F(LedgerTest, FailingListenerDoesNotDisturbTheCaller) {
    engine::LogCapture log;
    engine::Subscription failing = PlayerData::OnResourceChanged.Subscribe(
        [](PlayerData&, PlayerDataResources) { throw std::runtime_error("x"); });
    // The pair is appended before the event is raised, so the 5 stands although the listener
    // throws.
    EXPECT_NO_THROW(PlayerDataUtils::AddResourceOrCreate(&_record, Key::Coin, 5));
    EXPECT_EQ(Amount(Key::Coin), 5);
    EXPECT_EQ(log.Count(), 0);
}

TEST_F(LedgerTest, LedgerBackedProperties) {
    _record.SetLivesCount(3);
    EXPECT_EQ(_record.LivesCount(), 3);
    // The end time itself still counts as infinite: at that tick the count reads as the maximum,
    // one tick later the stored 3 shows again.
    _record.SetTimeUntilNoInifiniteLives(engine::DateTime(kNowTicks));
    EXPECT_EQ(_record.LivesCount(), std::numeric_limits<std::int32_t>::max());
    engine::Clock::AdvanceForTesting(TimeSpan(1));
    EXPECT_EQ(_record.LivesCount(), 3);

    _record.SetBattlePassCurrency(40);
    _record.SetCurrentSeason(0);
    EXPECT_EQ(_record.BattlePassCurrency(), 40);
    _record.SetCurrentSeason(2);
    EXPECT_EQ(_record.CurrentSeason(), 2);
    EXPECT_EQ(_record.BattlePassCurrency(), 0);
}

TEST_F(LedgerTest, LivesTimers) {
    // With 90 seconds gone, a 120-second period leaves 30, a 60-second one is overdue and clamps
    // to 0, and 90 / 40 = 2.25 gives 2 whole lives.
    _record.SetTimeLostALife(engine::DateTime(kNowTicks - 90 * TimeSpan::TicksPerSecond));
    EXPECT_EQ(PlayerDataUtils::TimeUntilNextLivesAsTick(&_record, 120), 30 * TimeSpan::TicksPerSecond);
    EXPECT_EQ(PlayerDataUtils::TimeUntilNextLives(&_record, 60), TimeSpan(0));
    EXPECT_EQ(PlayerDataUtils::GetLifeRecoverCount(&_record, 40), 2);
    EXPECT_EQ(PlayerDataUtils::GetLifeRecoverCount(nullptr, 40), 0);
}

} // namespace
} // namespace Velmont
