/*
 * Checks the demand and money rules of GameManager against fixed numbers, comparing floats exactly
 * so that even a regrouped formula shows up. Fake customers and a fake level feed the rules, while
 * the player record, settings and catalogue are global state prepared by the fixtures. Random
 * rules are pinned in two ways: by seeding the generator, or by forcing the next raw draw. Many
 * tests then read one more raw number, or compare generator states, to prove how many draws a rule
 * used. Setup therefore comes before the seeding, and table tests reset whatever state their rows
 * change.
 */
#include "game/core/manager/game_manager.h"

#include "engine/base/clock.h"
#include "engine/base/date_time.h"
#include "engine/base/random.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/serial/record_json.h"
#include "game/core/common/customer_needs.h"
#include "game/core/manager/game_manager_rules_fixture.h"
#include "game/core/save/player_data_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Expected values were worked out apart from this code, from the formulas alone: by hand, and with
// a small script that rounds every 32-bit step to float and follows the engine generator's
// documented xorshift128 steps, its Value() and its ranges, the documented gaussian draw and the
// documented uniform and weighted picks.

namespace Velmont::Stockvale {
namespace {

using testing::GameManagerRulesTest;
using testing::SetNextRawDraw;
using testing::ValueStep;
// The tick count the fixture's clock reports as now, so claim times can be compared exactly.
constexpr std::int64_t kNowTicks = testing::kRulesNowTicks;

// Starts as a satisfied buyer with an empty cart. Both ListItems overloads return the same vector,
// so goods pushed by the rules are visible to the test directly.
class FakeCustomer : public GameManager::ICustomer {
public:
    bool IsBrowser() const override { return isBrowser; }
    const std::vector<GoodsItem>& ListItems() const override { return cart; }
    std::vector<GoodsItem>& ListItems() override { return cart; }
    float CurrentSatisfaction() const override { return satisfaction; }
    PaymentType IntendedPaymentType() const override { return payment; }
    // Every call is kept, so the test sees what the rules asked for.
    void AddCustomerNeeds(const CustomerNeeds& need) override { needs.push_back(need); }

    // Keeps the order in which the needs were recorded, and keeps duplicates, so the expected
    // lists follow the picks one by one.
    std::vector<GoodsItem> NeedGoods() const {
        std::vector<GoodsItem> goods;
        for (const CustomerNeeds& need : needs)
            goods.push_back(need.item);
        return goods;
    }

    bool isBrowser = false;
    std::vector<GoodsItem> cart;
    float satisfaction = 1.0f;
    PaymentType payment = PaymentType::None;
    std::vector<CustomerNeeds> needs;
};

// Implements both interfaces, so one object can be passed as the level for spawning and browsing
// and as the checkout timings for the time estimate.
class FakeLevel : public IGameLevel, public GameManager::ICheckoutTimings {
public:
    GameState CurrentGameState() const override { return GameState::Started; }
    std::int32_t CustomerBuyerCount() const override { return buyers; }
    void StopGame() override {}
    float ScaleProcessingTime() const override { return scaleTime; }
    float ScanDelayTime() const override { return scanDelay; }

    std::int32_t buyers = 0;
    float scaleTime = 0.0f;
    float scanDelay = 0.0f;
};

class GameManagerDemandTest : public GameManagerRulesTest {
protected:
    void SetUp() override {
        // The base SetUp comes first because the lines below use the settings it prepares.
        GameManagerRulesTest::SetUp();
        _levels = engine::Object::New<GameLevelConfigDatabase>();
        // The settings get only a reference; _levels owns the database and has to live as long as
        // a test reads it.
        _settings->SetGameLevelConfigDatabase(engine::Ref<GameLevelConfigDatabase>(_levels.get()));
    }

    // Adds a catalogue row only. The goods is not added to the player record, so stock and
    // assortment do not change.
    GoodsItem AddRow(const std::string& type, std::int32_t quality, std::int32_t rank, bool priceTag = true) {
        GoodsItemAssetDatabase::GoodsItemInfo row;
        row.SetItem(GoodsItem(type, 1));
        row.SetI(quality);
        row.SetRank(rank);
        row.SetHasPriceTag(priceTag);
        _catalogue->ListGoodsItemDisplayInfo().push_back(row);
        return row.Item();
    }

    // Goods records in this order, each with the given stock (no expiry).
    static std::vector<GoodsItem> AddRecords(const std::vector<std::pair<std::string, std::int32_t>>& stock) {
        // The order given here becomes the order of the candidates, which decides the goods a
        // seeded pick returns. Zero units leave the type known but out of stock, so it counts in
        // the assortment's divisor only.
        std::vector<GoodsItem> goods;
        for (const auto& [type, units] : stock) {
            goods.emplace_back(type, 1);
            EXPECT_TRUE(Record().UnlockItem(goods.back()));
            if (units > 0) {
                EXPECT_TRUE(Record().RestockItem(goods.back(), units, std::nullopt));
            }
        }
        return goods;
    }

    std::unique_ptr<GameLevelConfigDatabase> _levels;
};

// ---- Assortment and item counts --------------------------------------------------------------------

TEST_F(GameManagerDemandTest, AssortmentScoreAndBonus) {
    struct Case {
        std::int32_t records, stocked;
        float score, bonus;
    };
    // Zero records and one record share the divisor 1. Two of six gives a score of 1/3, m = 0.2593
    // and y = 0.4926, so the bonus is 0.98519.
    const Case cases[] = {
        {0, 0, 0.0f, 0.699999988079071f},
        {1, 0, 0.0f, 0.699999988079071f},
        {1, 1, 1.0f, 1.7999999523162842f},
        {2, 1, 0.5f, 1.25f},
        {4, 1, 0.25f, 0.871874988079071f},
        {4, 3, 0.75f, 1.6281249523162842f},
        {6, 2, 0.3333333432674408f, 0.9851851463317871f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stocked << " of " << c.records);
        // A fresh record for each row, or the goods of earlier rows would count in the totals.
        Record() = PlayerData();
        std::vector<std::pair<std::string, std::int32_t>> stock;
        for (std::int32_t i = 0; i < c.records; ++i)
            stock.emplace_back("g" + std::to_string(i), i < c.stocked ? 2 : 0);
        AddRecords(stock);
        EXPECT_EQ(GameManager::AssortmentScore(), c.score);
        EXPECT_EQ(GameManager::AssortmentItemBonus(), c.bonus);
    }
}

TEST_F(GameManagerDemandTest, AverageItemsGrowWithLevelAndAssortment) {
    struct Case {
        std::int32_t level;
        float withNoStock, withHalf, withAll;
    };
    // The three columns are assortment scores of 0, 0.5 and 1, which add 0.7, 1.25 and 1.8. Level
    // 0 has a level part of 1.9. At level 1000 that part is held at 7, and 7 + 1.8 is cut to 8.5.
    const Case cases[] = {
        {-1, 2.5f, 3.049999952316284f, 3.5999999046325684f},
        {0, 2.5999999046325684f, 3.1500000953674316f, 3.6999998092651367f},
        {1, 3.1891751289367676f, 3.7391750812530518f, 4.289175033569336f},
        {5, 4.122995376586914f, 4.672995567321777f, 5.222995758056641f},
        {30, 5.5188889503479f, 6.068889141082764f, 6.618888854980469f},
        {1000, 7.699999809265137f, 8.25f, 8.5f},
    };
    const std::vector<GoodsItem> goods = AddRecords({{"a", 0}, {"b", 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Clearing the batches takes the stock back to zero while the goods stay known, so the row
        // starts again from a score of 0.
        Record().GetItem(goods[0])->Batches().clear();
        Record().GetItem(goods[1])->Batches().clear();
        EXPECT_EQ(GameManager::GetAverageItemsRequires(c.level), c.withNoStock);
        ASSERT_TRUE(Record().RestockItem(goods[0], 1, std::nullopt));
        EXPECT_EQ(GameManager::GetAverageItemsRequires(c.level), c.withHalf);
        ASSERT_TRUE(Record().RestockItem(goods[1], 1, std::nullopt));
        EXPECT_EQ(GameManager::GetAverageItemsRequires(c.level), c.withAll);
    }
}

TEST_F(GameManagerDemandTest, ItemCountDrawsAroundTheAverage) {
    enum Stock { kNone, kHalf, kAll };
    struct Case {
        const char* name;
        std::int32_t level, last;
        Stock stock;
        std::int32_t seed, count;
        std::uint32_t nextRaw; // the generator's next draw after the call: how many draws were used
    };
    // Rows with the same seed show which draws happen. Seed 4 ends on the same next draw with and
    // without a large previous cart, because a count of 3 skips the chance draw. Seed 1 ends
    // elsewhere after a large cart, since a count of 4 makes that draw.
    const Case cases[] = {
        {"level 1", 1, 0, kNone, 4, 2, 598547007u},
        {"below the lower bound", 1, 0, kNone, 23, 2, 960186587u},
        {"at the upper bound", 1, 0, kNone, 220, 5, 3015680463u},
        {"full assortment", 1, 0, kAll, 220, 6, 3015680463u},
        {"half assortment", 10, 0, kHalf, 220, 7, 3015680463u},
        {"poor assortment caps at 6", 200, 0, kNone, 1, 6, 2801160359u},
        {"above the upper bound, then capped", 200, 0, kNone, 177, 6, 1958650064u},
        {"no cap with a full assortment", 200, 0, kAll, 16, 11, 3168601145u},
        {"after a large cart: fallback 1", 1, 3, kAll, 3, 1, 264018404u},
        {"after a large cart: fallback 2", 1, 3, kAll, 14, 2, 755681795u},
        {"after a large cart: fallback 3", 1, 3, kAll, 6, 3, 1230892819u},
        {"after a large cart: the draw keeps 4", 1, 3, kAll, 1, 4, 2387671499u},
        {"after a large cart: 3 draws nothing more", 1, 3, kAll, 4, 3, 598547007u},
        {"level 44: chance 0.1", 44, 3, kAll, 3, 1, 264018404u},
        {"level 0", 0, 0, kNone, 745, 1, 432920452u},
        {"level -1", -1, 0, kNone, 220, 4, 3015680463u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record() = PlayerData();
        if (c.stock == kAll)
            AddRecords({{"a", 1}, {"b", 1}});
        else if (c.stock == kHalf)
            AddRecords({{"a", 1}, {"b", 0}});
        // Seeded after the records are built, so nothing done in the setup can shift the sequence.
        engine::Random::InitState(c.seed);
        EXPECT_EQ(GameManager::GetRandomItemCountPerCustomer(c.level, c.last), c.count);
        // Catches an extra or missing draw even when the count itself happens to be right.
        EXPECT_EQ(engine::Random::NextUInt32(), c.nextRaw);
    }
}

// ---- Carts -----------------------------------------------------------------------------------------

class GameManagerCartTest : public GameManagerDemandTest {
protected:
    void SetUp() override {
        GameManagerDemandTest::SetUp();
        // Set after the base SetUp, so this level is the one the cart rules see.
        SetFinalLevel(5); // day 6: stock is in use from day 4
    }

    static std::vector<GoodsItem> Goods(std::initializer_list<const char*> types) {
        std::vector<GoodsItem> goods;
        for (const char* type : types)
            goods.emplace_back(type, 1);
        return goods;
    }
    // Reads the current stock, so calls before and after a cart is filled show what was taken.
    static std::int32_t Stock(const char* type) { return Record().GetItemStockCount(GoodsItem(type, 1)); }

    FakeCustomer _customer;
};

// Dropping the stocked goods leaves no candidates, so the method returns before it even draws the
// item count.
TEST_F(GameManagerCartTest, ABrowserInAFullyStockedShopWishesForNothing) {
    AddRecords({{"a", 2}, {"b", 2}, {"c", 2}});
    _customer.isBrowser = true;
    engine::Random::InitState(3);
    const engine::Random::State before = engine::Random::GetState();
    GameManager::GenerateGoodsItemFromCustomer(&_customer, 0);
    EXPECT_TRUE(_customer.cart.empty());
    EXPECT_TRUE(_customer.needs.empty());
    EXPECT_EQ(engine::Random::GetState(), before) << "no candidates, no draws";
    EXPECT_EQ(Stock("a") + Stock("b") + Stock("c"), 6);
}

TEST_F(GameManagerCartTest, ABrowserWishesOnlyForGoodsOutOfStock) {
    // Only g2 and g5 are out of stock, so all five picks fall on these two. The cart stays empty,
    // which is why repeated picks each add a need.
    AddRecords({{"g1", 3}, {"g2", 0}, {"g3", 3}, {"g4", 3}, {"g5", 0}, {"g6", 3}});
    _customer.isBrowser = true;
    engine::Random::InitState(2);
    GameManager::GenerateGoodsItemFromCustomer(&_customer, 0);
    EXPECT_TRUE(_customer.cart.empty());
    EXPECT_EQ(_customer.NeedGoods(), Goods({"g5", "g2", "g5", "g2", "g2"}));
    for (const CustomerNeeds& need : _customer.needs) {
        EXPECT_EQ(need.state, NeedsState::Failed);
        EXPECT_EQ(need.type, CustomerNeedsType::OutOfStockItem);
        EXPECT_EQ(need.bagType, BagType::None);
    }
    EXPECT_EQ(engine::Random::NextUInt32(), 3836212726u);
}

TEST_F(GameManagerCartTest, WishesComeFromTheLastFourGoodsOutOfStock) {
    // Six goods are missing, but only g3 to g6 remain as candidates, so g1 and g2 cannot appear
    // among the wishes.
    AddRecords({{"g1", 0}, {"g2", 0}, {"g3", 0}, {"g4", 0}, {"g5", 0}, {"g6", 0}});
    _customer.isBrowser = true;
    engine::Random::InitState(2);
    GameManager::GenerateGoodsItemFromCustomer(&_customer, 0);
    EXPECT_TRUE(_customer.cart.empty());
    EXPECT_EQ(_customer.NeedGoods(), Goods({"g6", "g5", "g6", "g3"}));
    EXPECT_EQ(engine::Random::NextUInt32(), 1333802016u);
}

TEST_F(GameManagerCartTest, ABuyerInAnEmptyShopOnlyWishes) {
    // The customer is a buyer, yet with no goods type in stock the method switches to wishes and
    // skips the fallback goods too.
    AddRecords({{"a", 0}, {"b", 0}, {"c", 0}});
    engine::Random::InitState(1);
    GameManager::GenerateGoodsItemFromCustomer(&_customer, 0);
    EXPECT_TRUE(_customer.cart.empty());
    EXPECT_EQ(_customer.NeedGoods(), Goods({"c", "c", "c", "a"}));
    EXPECT_EQ(engine::Random::NextUInt32(), 764125581u);
}

TEST_F(GameManagerCartTest, ABuyerTakesEachGoodsFromStock) {
    // The single unit of a goes with the second pick. The two later picks of a find no stock, but
    // the customer already carries one, so no need is recorded.
    AddRecords({{"a", 1}, {"b", 5}});
    engine::Random::InitState(2);
    GameManager::GenerateGoodsItemFromCustomer(&_customer, 0);
    // Five picks: b, a, b, and twice a again, out of stock but already in the cart (no need).
    EXPECT_EQ(_customer.cart, Goods({"b", "a", "b"}));
    EXPECT_TRUE(_customer.needs.empty());
    EXPECT_EQ(Stock("a"), 0);
    EXPECT_EQ(Stock("b"), 3);
    // The same value as in the browser test with seed 2: both customers draw a count of five and
    // then five picks, and taking stock uses no random numbers.
    EXPECT_EQ(engine::Random::NextUInt32(), 3836212726u);
}

TEST_F(GameManagerCartTest, ABuyerWhosePicksFindNoStockGetsOneStockedGoods) {
    // Only c has a unit and all five picks miss it. The fallback considers stocked goods alone, so
    // it has to take c, and the five needs stay recorded beside it.
    AddRecords({{"a", 0}, {"b", 0}, {"c", 1}});
    engine::Random::InitState(5);
    GameManager::GenerateGoodsItemFromCustomer(&_customer, 0);
    EXPECT_EQ(_customer.NeedGoods(), Goods({"b", "b", "b", "a", "b"}));
    EXPECT_EQ(_customer.cart, Goods({"c"}));
    EXPECT_EQ(Stock("c"), 0);
    EXPECT_EQ(engine::Random::NextUInt32(), 2544375557u) << "the fallback pick draws once";
}

TEST_F(GameManagerCartTest, BeforeRestockingBuyersTakeGoodsWithoutStock) {
    // Replaces the level set by the fixture. With restocking closed, the picks go straight into
    // the cart and the stock is neither read nor reduced.
    SetFinalLevel(1); // day 2: stock not yet in use
    AddRecords({{"a", 0}, {"b", 0}, {"c", 0}});
    engine::Random::InitState(2);
    GameManager::GenerateGoodsItemFromCustomer(&_customer, 0);
    EXPECT_EQ(_customer.cart, Goods({"c", "a", "b"}));
    EXPECT_TRUE(_customer.needs.empty());
    EXPECT_EQ(Stock("a") + Stock("b") + Stock("c"), 0);
    EXPECT_EQ(engine::Random::NextUInt32(), 1085312600u);
    FakeLevel level;
    // The same gate closes browsing, so the chance is 0 even though nothing is in stock.
    EXPECT_EQ(GameManager::GetBrowserChance(&level), 0.0f) << "nobody browses";
}

TEST_F(GameManagerCartTest, MissingCustomersAndListsDoNothing) {
    AddRecords({{"a", 3}});
    // The state is compared afterwards to show that null customers and lists use no random
    // numbers.
    const engine::Random::State before = engine::Random::GetState();
    GameManager::GenerateGoodsItemFromCustomer(nullptr, 0);
    GameManager::GenerateGoodsItemFromCustomersList(nullptr);
    const std::vector<GameManager::ICustomer*> none = {nullptr};
    GameManager::GenerateGoodsItemFromCustomersList(&none);
    EXPECT_EQ(engine::Random::GetState(), before);
    EXPECT_EQ(Stock("a"), 3);
}

TEST_F(GameManagerCartTest, ACustomerListIsFilledInOrder) {
    AddRecords({{"a", 0}, {"b", 0}, {"c", 0}});
    FakeCustomer second;
    second.isBrowser = true;
    // The null entry in the middle is skipped without a draw, so the browser's picks continue
    // right after the first customer's.
    const std::vector<GameManager::ICustomer*> customers = {&_customer, nullptr, &second};
    engine::Random::InitState(1);
    GameManager::GenerateGoodsItemFromCustomersList(&customers);
    // Seed 1 gives the first customer c, c, c, a (see ABuyerInAnEmptyShopOnlyWishes); the browser
    // draws on from there (and happens to wish for the same).
    EXPECT_EQ(_customer.NeedGoods(), Goods({"c", "c", "c", "a"}));
    EXPECT_EQ(second.NeedGoods(), Goods({"c", "c", "c", "a"}));
    EXPECT_TRUE(second.cart.empty());
    EXPECT_EQ(engine::Random::NextUInt32(), 1242109151u);
}

TEST_F(GameManagerDemandTest, PackAndUnpackCountsReadThePriceTag) {
    const GoodsItem tagged = AddRow("milk", 1, 1, true);
    const GoodsItem loose = AddRow("apple", 1, 1, false);
    FakeCustomer customer;
    // Two tagged, three loose and one goods without a catalogue row. The last counts in neither
    // total, so 3 + 2 covers five of the six.
    customer.cart = {tagged, loose, loose, GoodsItem("unknown", 1), tagged, loose};
    EXPECT_EQ(GameManager::GetUnpackCount(&customer), 3);
    EXPECT_EQ(GameManager::GetPackCount(&customer), 2);
    EXPECT_EQ(GameManager::GetUnpackCount(customer.cart), 3);
    EXPECT_EQ(GameManager::GetPackCount(customer.cart), 2);
    EXPECT_EQ(GameManager::GetUnpackCount(nullptr), 0);
    EXPECT_EQ(GameManager::GetPackCount(nullptr), 0);
    // Without settings the catalogue is out of reach as well, and both counts fall to 0 although
    // the cart is unchanged.
    RemoveSettings();
    EXPECT_EQ(GameManager::GetUnpackCount(&customer), 0);
    EXPECT_EQ(GameManager::GetPackCount(&customer), 0);
}

// ---- Day length ------------------------------------------------------------------------------------

TEST_F(GameManagerDemandTest, DaysWithoutATimerEndAfterTheirCustomers) {
    // The timer comes on day 5 (final level 4).
    struct Case {
        std::int32_t tutorialLevel, playerLevel;
        std::optional<std::int32_t> customers;
        std::optional<float> seconds;
    };
    // The customer count follows the tutorial level alone: 2 + 1 is day 4 but gives 3 customers.
    // At 4 + 0 the timer takes over and the two results swap.
    const Case cases[] = {
        {0, 0, 1, std::nullopt},      {3, 0, 4, std::nullopt},      {2, 1, 3, std::nullopt},
        {4, 0, std::nullopt, 180.0f}, {5, 9, std::nullopt, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tutorialLevel << " + " << c.playerLevel);
        Record().SetTutorialLevel(c.tutorialLevel);
        Record().SetCurrentPlayerLevel(c.playerLevel);
        // The argument 99 is far from every row's level, which shows that both methods read the
        // record and ignore the level passed in.
        EXPECT_EQ(GameManager::GetCustomerCount(99), c.customers);
        EXPECT_EQ(GameManager::GetTotalTimePerLevel(99), c.seconds);
    }
    RemoveSettings();
    EXPECT_EQ(GameManager::GetCustomerCount(1), std::nullopt) << "without settings every gate is open";
    EXPECT_EQ(GameManager::GetTotalTimePerLevel(1), std::optional<float>(180.0f));
}

TEST_F(GameManagerDemandTest, VipCustomersAreRareAndLimited) {
    // Moves the timer far away, since a day with a timer has no customer count and the result
    // would be 0 in each row.
    OverlaySettings(R"({"_timerAtLevel": 1000})");
    struct Case {
        const char* name;
        std::int32_t level, tutorialLevel, seed, count;
        std::uint32_t nextRaw;
    };
    // The number of customers is the tutorial level plus 1. The next draw shows where the loop
    // stopped: seed 2 ends earlier with seven customers, where one hit is the limit, than with
    // eight, where all eight are tried.
    const Case cases[] = {
        {"one customer, none", 8, 0, 1, 0, 3914253911u},
        {"one customer, one", 8, 0, 4, 1, 1742086747u},
        {"seven customers: stops at the limit 1", 9, 6, 2, 1, 2343753045u},
        {"eight customers, none", 9, 7, 1, 0, 4287946577u},
        {"eight customers, one", 9, 7, 2, 1, 1333802016u},
        {"eight customers: stops at the limit 2", 9, 7, 3, 2, 3963014973u},
        {"twenty customers, two", 30, 19, 10, 2, 1181321897u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record().SetTutorialLevel(c.tutorialLevel);
        engine::Random::InitState(c.seed);
        EXPECT_EQ(GameManager::GetRandomVIPCustomerCount(c.level), c.count);
        EXPECT_EQ(engine::Random::NextUInt32(), c.nextRaw);
    }

    // Eight customers would allow VIPs, so the zero below comes from the level alone.
    Record().SetTutorialLevel(7);
    const engine::Random::State before = engine::Random::GetState();
    EXPECT_EQ(GameManager::GetRandomVIPCustomerCount(7), 0) << "below level 8";
    OverlaySettings(R"({"_timerAtLevel": 1})");
    EXPECT_EQ(GameManager::GetRandomVIPCustomerCount(20), 0) << "a day with a timer has no customer count";
    EXPECT_EQ(engine::Random::GetState(), before);
}

// ---- Spawning, browsers, patience ------------------------------------------------------------------

TEST_F(GameManagerDemandTest, SpawnIntervalByLevelAssortmentAndQueue) {
    // Turns the tutorial off, or the low levels would return the fixed interval of 2 and hide the
    // formula.
    OverlaySettings(R"({"_tutorialMapCount": 0})");
    struct Case {
        std::int32_t finalLevel;
        bool stocked; // all goods stocked (S = 1), else one of two (S = 0.5), or none with no records
        bool anyRecords;
        std::int32_t buyers;
        std::uint32_t k;
        float interval;
    };
    // A k of 0 gives the low end of the range, 0.85, and 8388607 the high end, 1.3. The first row
    // is 0.8 * 1.3 * 5 * 0.85 = 4.42. Queues of three and seven give the same interval, and -2
    // behaves like an empty queue.
    const Case cases[] = {
        {0, false, false, 0, 0, 4.419999599456787f},       {0, false, false, 0, 8388607, 6.759999752044678f},
        {5, true, true, 1, 4194303, 3.921600103378296f},   {20, false, true, 2, 1000000, 3.98507022857666f},
        {45, true, true, 3, 8388607, 3.9935998916625977f}, {45, true, true, 7, 8388607, 3.9935998916625977f},
        {45, true, true, 0, 0, 1.740800142288208f},        {100, false, false, -2, 4194303, 3.5776002407073975f},
    };
    FakeLevel level;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "L " << c.finalLevel << " buyers " << c.buyers << " k " << c.k);
        Record() = PlayerData();
        if (c.anyRecords)
            AddRecords({{"a", 1}, {"b", c.stocked ? 1 : 0}});
        SetFinalLevel(c.finalLevel);
        level.buyers = c.buyers;
        // Forced right before the call, because the interval's own draw has to be the next one
        // taken.
        SetNextRawDraw(ValueStep(c.k));
        EXPECT_EQ(GameManager::GetCustomerSpawnInterval(&level), c.interval);
    }
}

TEST_F(GameManagerDemandTest, SpawnIntervalWithoutALevelOrInTheTutorial) {
    FakeLevel level;
    const engine::Random::State before = engine::Random::GetState();
    EXPECT_EQ(GameManager::GetCustomerSpawnInterval(nullptr), 0.0f);
    Record().SetTutorialLevel(4);
    EXPECT_EQ(GameManager::GetCustomerSpawnInterval(&level), 2.0f) << "tutorial day 5 of 5";
    EXPECT_EQ(engine::Random::GetState(), before);
    Record().SetTutorialLevel(5);
    // With no goods, no buyers and final level 5, the formula gives at least 0.8 * 1.3 * 4.8 *
    // 0.85 = 4.24, so a result of 2 could only come from the tutorial path.
    EXPECT_NE(GameManager::GetCustomerSpawnInterval(&level), 2.0f);
}

TEST_F(GameManagerDemandTest, BrowserChanceByAssortmentAndLevel) {
    struct Case {
        std::int32_t records, stocked, finalLevel;
        float browser, buyer;
    };
    // No stock gives exactly 1, above the usual limit of 0.85. With one of four goods in stock on
    // day 4 the chance is 0.4125 + 0.15 + 0.0408, about 0.6033.
    const Case cases[] = {
        {2, 0, 5, 1.0f, 0.0f},
        {0, 0, 5, 1.0f, 0.0f},
        {2, 2, 5, 0.20268025994300842f, 0.797319769859314f},
        {2, 2, 29, 0.25f, 0.75f},
        {2, 2, 1000, 0.353127121925354f, 0.646872878074646f},
        {2, 1, 9, 0.4926992654800415f, 0.5073007345199585f},
        {4, 1, 3, 0.6032590270042419f, 0.39674097299575806f},
        {3, 1, 3, 0.5574256777763367f, 0.44257432222366333f},
        {4, 3, 4, 0.3348197638988495f, 0.6651802062988281f},
    };
    FakeLevel level;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stocked << " of " << c.records << ", L " << c.finalLevel);
        // Resets the goods and the level together, so the level has to be set again after the
        // records are added.
        Record() = PlayerData();
        std::vector<std::pair<std::string, std::int32_t>> stock;
        for (std::int32_t i = 0; i < c.records; ++i)
            stock.emplace_back("g" + std::to_string(i), i < c.stocked ? 1 : 0);
        AddRecords(stock);
        SetFinalLevel(c.finalLevel);
        EXPECT_EQ(GameManager::GetBrowserChance(&level), c.browser);
        EXPECT_EQ(GameManager::GetBuyerChance(&level), c.buyer);
    }
    EXPECT_EQ(GameManager::GetBrowserChance(nullptr), 0.0f);
    EXPECT_EQ(GameManager::GetBuyerChance(nullptr), 1.0f);
    // The last row's goods are still in the record, so the 0 comes from the closed restocking gate
    // and not from the assortment.
    SetFinalLevel(2);
    EXPECT_EQ(GameManager::GetBrowserChance(&level), 0.0f) << "day 3: restocking starts on day 4";
    EXPECT_EQ(GameManager::GetBuyerChance(&level), 1.0f);
}

TEST_F(GameManagerDemandTest, PatienceIsTheLongerOfTheDrawAndTheLevelPart) {
    struct Case {
        std::int32_t finalLevel;
        std::uint32_t k;
        float seconds;
    };
    // On day 16 the level part is 40.8, so both ends of the draw give the same result. On day 20
    // it is 36 and beats a draw of about 35. On day 25 it is 30, and the draw alone decides
    // between 30 and 40.
    const Case cases[] = {
        {0, 0, 58.79999923706055f},  {0, 8388607, 58.79999923706055f},
        {14, 8388607, 42.0f},        {15, 8388607, 40.79999923706055f},
        {15, 0, 40.79999923706055f}, {19, 4194303, 36.0f},
        {23, 0, 31.19999885559082f}, {24, 0, 30.0f},
        {24, 8388607, 40.0f},        {100, 2000000, 32.384185791015625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "L " << c.finalLevel << " k " << c.k);
        SetFinalLevel(c.finalLevel);
        SetNextRawDraw(ValueStep(c.k));
        EXPECT_EQ(GameManager::GetCustomerSatistfactionTime(nullptr), c.seconds);
    }
}

TEST_F(GameManagerDemandTest, TimePerCustomerEstimate) {
    const GoodsItem tagged = AddRow("milk", 1, 1, true);
    const GoodsItem loose = AddRow("apple", 1, 1, false);
    struct Case {
        std::int32_t finalLevel;
        std::vector<GoodsItem> cart;
        float scaleTime, scanDelay;
        PaymentType payment;
        float seconds;
    };
    // Final levels 13, 14, 28 and 29 sit on both sides of the steps at day 15 and day 30. For day
    // 15, four goods give 4.6, scales 4 and scans 2, so 4 + (4.6 + 6 + 2) + 2 = 18.6. Only a bill
    // costs 5; card and None cost 4.
    const Case cases[] = {
        {0, {tagged, tagged, loose}, 2.0f, 0.5f, PaymentType::Bill, 16.25f},
        {13, {tagged, tagged, loose}, 2.0f, 0.5f, PaymentType::Card, 15.25f},
        {14, {tagged, loose, tagged, loose}, 2.0f, 0.5f, PaymentType::Card, 18.600000381469727f},
        {28, {tagged, loose, tagged, loose}, 2.0f, 0.5f, PaymentType::Bill, 19.600000381469727f},
        {29, {tagged, loose, tagged, loose}, 2.0f, 0.5f, PaymentType::Bill, 19.399999618530273f},
        {0, {tagged, tagged}, 0.0f, 0.0f, PaymentType::None, 10.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "L " << c.finalLevel << " goods " << c.cart.size());
        SetFinalLevel(c.finalLevel);
        FakeCustomer customer;
        customer.cart = c.cart;
        customer.payment = c.payment;
        FakeLevel level;
        level.scaleTime = c.scaleTime;
        level.scanDelay = c.scanDelay;
        EXPECT_EQ(GameManager::GetTimePerCustomer(&customer, &level), c.seconds);
    }
    SetFinalLevel(0);
    // Without a customer the payment counts as a bill, which leaves 5 + 2 + 2.
    EXPECT_EQ(GameManager::GetTimePerCustomer(nullptr, nullptr), 9.0f);
}

// ---- Moods and tips --------------------------------------------------------------------------------

TEST_F(GameManagerDemandTest, MoodAndTipsBySatisfaction) {
    struct Case {
        float fraction;
        CharacterMood mood;
        double tips;
    };
    // The values sit on and just below the steps at 0.5 and 0.3. NaN fails each comparison and is
    // treated as sad.
    const Case cases[] = {
        {1.5f, CharacterMood::Happy, 1.0}, {1.0f, CharacterMood::Happy, 1.0}, {0.5f, CharacterMood::Happy, 1.0},
        {0.49f, CharacterMood::None, 0.5}, {0.3f, CharacterMood::None, 0.5},  {0.29f, CharacterMood::Sad, 0.0},
        {0.0f, CharacterMood::Sad, 0.0},   {-0.1f, CharacterMood::Sad, 0.0},  {std::nanf(""), CharacterMood::Sad, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(GameManager::GetCustomerMood(c.fraction), c.mood);
        FakeCustomer customer;
        customer.satisfaction = c.fraction;
        EXPECT_EQ(GameManager::GetCustomerSatisfactionMood(&customer), c.mood);
        EXPECT_EQ(GameManager::GetCustomerTips(&customer), c.tips);
        // The satisfaction stays as it was, so even a row that was sad now has to give the neutral
        // mood and the 0.5 tip.
        customer.isBrowser = true;
        EXPECT_EQ(GameManager::GetCustomerSatisfactionMood(&customer), CharacterMood::None);
        EXPECT_EQ(GameManager::GetCustomerTips(&customer), 0.5);
    }
    EXPECT_EQ(GameManager::GetCustomerSatisfactionMood(nullptr), CharacterMood::None);
    EXPECT_EQ(GameManager::GetCustomerTips(nullptr), 0.5);
}

// ---- Events ----------------------------------------------------------------------------------------

TEST_F(GameManagerDemandTest, EventCountOfTheEarlyLevelsIsFixed) {
    // Index 0 is level 2, as in the table used by the rule.
    const std::int32_t expected[] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 0};
    // These levels come from the table alone, so the generator has to be unchanged after all
    // thirteen calls.
    const engine::Random::State before = engine::Random::GetState();
    for (std::int32_t level = 2; level <= 14; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(GameManager::GetEventsCount(level), expected[level - 2]);
    }
    EXPECT_EQ(engine::Random::GetState(), before);
}

TEST_F(GameManagerDemandTest, EventCountOfOtherLevels) {
    struct Case {
        std::int32_t level, seed, count;
    };
    // Levels 27 and 28, 69 and 70, and 89 and 90 sit on both sides of a step in the base. At level
    // 1000 the base is 22.4, so the result is held at the cap of 5.
    const Case cases[] = {
        {1, 1, 0},  {0, 1, 1},  {-3, 1, 0}, {15, 1, 2}, {15, 12, 1}, {16, 1, 1},  {16, 4, 0},   {20, 2, 2},
        {30, 3, 0}, {50, 2, 3}, {75, 1, 0}, {80, 1, 3}, {100, 1, 3}, {100, 3, 3}, {1000, 1, 5}, {17, 1, 1},
        {27, 1, 1}, {27, 3, 2}, {28, 1, 3}, {45, 3, 4}, {69, 1, 3},  {70, 1, 4},  {89, 2, 5},   {90, 3, 5},
    };
    // The value after exactly one draw for each of these seeds. Seed 1 matches the VIP row with
    // one customer and none chosen, which also draws once. Rows with other seeds check the count
    // only.
    const std::map<std::int32_t, std::uint32_t> nextRawBySeed = {{1, 3914253911u}, {2, 46859718u}, {3, 781827600u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " seed " << c.seed);
        engine::Random::InitState(c.seed);
        EXPECT_EQ(GameManager::GetEventsCount(c.level), c.count);
        // The seeded multiplier draw leaves the generator as it was; only the noise draw advances it.
        if (const auto next = nextRawBySeed.find(c.seed); next != nextRawBySeed.end()) {
            EXPECT_EQ(engine::Random::NextUInt32(), next->second);
        }
    }
}

TEST_F(GameManagerDemandTest, EventDifficultyDraw) {
    struct Case {
        std::int32_t level;
        std::uint32_t k;
        float difficulty, normalized;
    };
    // Level 1 centres on 0.815 and the ends of the draw give 0.652 and 0.978. Level 80 reaches 2 *
    // 1.2 = 2.4 and is cut to 2, while level -100 is negative and becomes 0. Normalizing takes 1
    // off, so all of level 1 ends at 0.
    const Case cases[] = {
        {1, 4194303, 0.8149999976158142f, 0.0f},
        {1, 0, 0.6520000100135803f, 0.0f},
        {1, 8388607, 0.9779999852180481f, 0.0f},
        {30, 4194303, 1.25f, 0.25f},
        {40, 8388607, 1.6799999475479126f, 0.6799999475479126f},
        {40, 0, 1.1200000047683716f, 0.12000000476837158f},
        {80, 8388607, 2.0f, 1.0f},
        {-100, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " k " << c.k);
        SetNextRawDraw(ValueStep(c.k));
        EXPECT_EQ(GameManager::GetEventDifficulty(c.level), c.difficulty);
        // Forced again, because the first call has used the draw and the second makes its own.
        SetNextRawDraw(ValueStep(c.k));
        EXPECT_EQ(GameManager::GetNormalizedEventDifficulty(c.level), c.normalized);
    }
}

TEST_F(GameManagerDemandTest, EventListsFollowTheLevelDatabase) {
    const engine::Ref<engine::SceneObject> fire = engine::SceneObject::Create("Fire");
    const engine::Ref<engine::SceneObject> sort = engine::SceneObject::Create("Sort");
    const engine::Ref<engine::SceneObject> repair = engine::SceneObject::Create("Repair");
    // Appends the rows in call order. The order matters, as the lookup by level returns the first
    // match.
    auto addRow = [&](engine::Ref<engine::SceneObject> event, std::int32_t level) {
        RandomEventInfo row;
        row.SetEvent(std::move(event));
        row.SetStartAtLevel(level);
        _levels->ListRandomEvents().push_back(row);
    };
    addRow(fire, 8);
    addRow(sort, 10);
    // A row without an event: the lists have to skip it, while the lookup at level 5 finds it and
    // returns its empty reference.
    addRow({}, 5);
    addRow(repair, 10);

    using Events = std::vector<engine::Ref<engine::SceneObject>>;
    // Starts with an entry so the test can tell appending from replacing.
    Events list = {repair};
    EXPECT_EQ(&GameManager::GetRandomEventListByLevel(9, list), &list);
    EXPECT_EQ(list, (Events{repair, fire})) << "appended, not cleared";
    EXPECT_EQ(GameManager::GetRandomEventListByLevel(10), (Events{fire, sort, repair}));
    EXPECT_EQ(GameManager::GetRandomEventListByLevel(7), Events{});

    // Sort and Repair both start at level 10, and the earlier row wins.
    EXPECT_EQ(GameManager::GetMustHaveEventAtLevel(10), sort);
    EXPECT_EQ(GameManager::GetMustHaveEventAtLevel(8), fire);
    EXPECT_FALSE(GameManager::GetMustHaveEventAtLevel(9).IsSet());
    EXPECT_FALSE(GameManager::GetMustHaveEventAtLevel(5).IsSet()) << "the row has no template";

    EXPECT_EQ(GameManager::GetRandomEventLevelRequirements(repair), 10);
    EXPECT_EQ(GameManager::GetRandomEventLevelRequirements(fire), 8);
    // An event without a row and an empty reference both give 0.
    EXPECT_EQ(GameManager::GetRandomEventLevelRequirements(engine::SceneObject::Create("Other")), 0);
    EXPECT_EQ(GameManager::GetRandomEventLevelRequirements({}), 0);

    // The row for Fire stays in the database, but its event is no longer alive, so the list leaves
    // it out.
    engine::Object::DestroyImmediate(fire);
    EXPECT_EQ(GameManager::GetRandomEventListByLevel(10), (Events{sort, repair})) << "a gone template is skipped";

    // With no database the caller's list has to stay as it is, and the lookups return an empty
    // event and 0.
    _settings->SetGameLevelConfigDatabase({});
    Events untouched = {sort};
    GameManager::GetRandomEventListByLevel(20, untouched);
    EXPECT_EQ(untouched, Events{sort});
    EXPECT_FALSE(GameManager::GetMustHaveEventAtLevel(10).IsSet());
    EXPECT_EQ(GameManager::GetRandomEventLevelRequirements(sort), 0);
}

// ---- Money -----------------------------------------------------------------------------------------

TEST_F(GameManagerDemandTest, IncomeTaxRateByGrossIncome) {
    struct Case {
        double gross;
        float rate;
    };
    // Each limit is tested from both sides: 50 belongs to the higher band, 200 and 1000 to the
    // lower.
    const Case cases[] = {
        {-10.0, 0.05f}, {0.0, 0.05f},   {49.99, 0.05f},   {50.0, 0.1f}, {200.0, 0.1f},
        {200.01, 0.2f}, {1000.0, 0.2f}, {1000.01, 0.25f}, {1e9, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gross);
        EXPECT_EQ(GameManager::GetIncomeTaxesRate(c.gross), c.rate);
    }
    // The rate is a float, so a caller that widens it to double gets slightly more than 0.05.
    EXPECT_EQ(static_cast<double>(GameManager::GetIncomeTaxesRate(10.0)), 0.05000000074505806);
}

TEST_F(GameManagerDemandTest, DailyBillByLevelAndGoods) {
    struct Case {
        std::int32_t finalLevel, goods;
        double bill;
    };
    // With no goods at level 0 the fixed 3 remains, and each goods adds 2. Final level 14 with
    // three goods gives (0.9333 * 0.08 + 1) * 9 = 9.672; the digits after that come from the
    // quotient being a float.
    const Case cases[] = {
        {0, 0, 3.0},
        {0, 1, 5.0},
        {14, 3, 9.672000002861024},
        {15, 3, 9.72},
        {29, 10, 26.55733323097229},
        {100, 7, 26.066666450500488},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "L " << c.finalLevel << " goods " << c.goods);
        Record() = PlayerData();
        // Each goods needs its own name, since the bill counts the records.
        for (std::int32_t i = 0; i < c.goods; ++i)
            ASSERT_TRUE(Record().UnlockItem(GoodsItem("g" + std::to_string(i), 1)));
        SetFinalLevel(c.finalLevel);
        EXPECT_EQ(GameManager::GetDailyBill(), c.bill);
    }
    EXPECT_EQ(GameManager::GetInsuranceBill(), 0.0);
}

TEST_F(GameManagerDemandTest, RegisteredProfitsKeepTheLastThree) {
    EXPECT_EQ(GameManager::LastProfitGoal(), 0.0);
    EXPECT_EQ(GameManager::CurrentProfitGoal(), 0.0);
    // Four profits, one more than the list keeps, so the first has to drop out.
    for (double profit : {10.0, 20.5, 30.0, 40.25})
        GameManager::RegisterProfit(profit);
    EXPECT_EQ(Record().LatestProfits(), (std::vector<double>{20.5, 30.0, 40.25}));
    EXPECT_EQ(GameManager::LastProfitGoal(), 40.25);
    EXPECT_EQ(GameManager::CurrentProfitGoal(), 0.0);
    // All four profits are paid, including the 10 that left the list: 10 + 20.5 + 30 + 40.25.
    EXPECT_EQ(Coins(), 100.75);
}

// ---- Offline income --------------------------------------------------------------------------------

class GameManagerOfflineTest : public GameManagerDemandTest {
protected:
    // Sets the claim relative to the fixture's clock. A negative span puts it in the future.
    static void ClaimedAgo(engine::TimeSpan span) {
        Record().SetLastClaimOfflineReward(engine::DateTime::Now() - span);
    }
    static engine::TimeSpan Minutes(double minutes) { return engine::TimeSpan::FromMinutes(minutes); }
};

TEST_F(GameManagerOfflineTest, MaximumHoursComeFromTheSettings) {
    // The fixture's settings allow eight hours, and the other offline tests rely on that cap.
    EXPECT_EQ(GameManager::MaximumProfitHour(), 8.0f);
    OverlaySettings(R"({"_maxOfflineRewardHour": 5})");
    EXPECT_EQ(GameManager::MaximumProfitHour(), 5.0f);
    RemoveSettings();
    EXPECT_EQ(GameManager::MaximumProfitHour(), 3.0f);
}

TEST_F(GameManagerOfflineTest, TimerRunsFromTheLastClaimUpToTheCap) {
    EXPECT_EQ(GameManager::GetCurrentOfflineProfitTimer(), engine::TimeSpan::Zero()) << "never claimed";
    struct Case {
        const char* name;
        engine::TimeSpan ago, timer;
    };
    // Exactly eight hours is not above the cap and is returned as measured, with the same result
    // as the capped ten hours. Zero and negative spans both give zero.
    const Case cases[] = {
        {"two hours", engine::TimeSpan::FromHours(2), engine::TimeSpan::FromHours(2)},
        {"exactly the cap", engine::TimeSpan::FromHours(8), engine::TimeSpan::FromHours(8)},
        {"ten hours", engine::TimeSpan::FromHours(10), engine::TimeSpan::FromHours(8)},
        {"just now", engine::TimeSpan::Zero(), engine::TimeSpan::Zero()},
        {"in the future", engine::TimeSpan::FromHours(-1), engine::TimeSpan::Zero()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClaimedAgo(c.ago);
        EXPECT_EQ(GameManager::GetCurrentOfflineProfitTimer(), c.timer);
    }
    // The cap now comes from the built-in three hours, so the same ten hours give a shorter timer.
    RemoveSettings();
    ClaimedAgo(engine::TimeSpan::FromHours(10));
    EXPECT_EQ(GameManager::GetCurrentOfflineProfitTimer(), engine::TimeSpan::FromHours(3));
}

TEST_F(GameManagerOfflineTest, ATimeFromBeforeTheDateRangeIsCapped) {
    // Goes through JSON to store a tick count no date can hold. Subtracting it from now overflows
    // 64 bits, so the elapsed time saturates and is then capped like any long absence.
    Record().FromJson(R"({"_lastClaimOfflineReward": {"_hasValue": true, "_value": -9223372036854775807}})");
    ASSERT_TRUE(Record().LastClaimOfflineRewardTicks().has_value());
    EXPECT_EQ(GameManager::GetCurrentOfflineProfitTimer(), engine::TimeSpan::FromHours(8));
}

TEST_F(GameManagerOfflineTest, IncomeIsTheMeanProfitPerMinute) {
    const GoodsItem milk = AddRow("milk", 1, 1);
    const GoodsItem cheese = AddRow("cheese", 2, 3);
    struct Case {
        const char* name;
        std::vector<std::pair<GoodsItem, std::int32_t>> records; // goods and level
        double minutes;
        double income;
    };
    // The rows scale from the first one, 13.23 for an hour. Bread has no catalogue row and halves
    // the mean, so 90 minutes give 13.23 * 1.5 / 2, about 9.92. Eight hours give eight times the
    // first row, and ten hours give no more.
    const Case cases[] = {
        {"one goods, an hour", {{milk, 1}}, 60.0, 13.229999621361493},
        {"with goods without a row, 90 minutes", {{milk, 1}, {GoodsItem("bread", 1), 1}}, 90.0, 9.922499716021118},
        {"two rows, 45 minutes", {{milk, 1}, {cheese, 2}}, 45.0, 21.686615379335755},
        {"90.5 minutes", {{milk, 1}}, 90.5, 19.955249428886916},
        {"eight hours", {{milk, 1}}, 480.0, 105.83999697089195},
        {"ten hours: capped at eight", {{milk, 1}}, 600.0, 105.83999697089195},
        {"no goods", {}, 60.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fresh record has no claim time either, so the claim has to be set after the goods
        // are added.
        Record() = PlayerData();
        for (const auto& [goods, level] : c.records)
            ASSERT_TRUE(Record().AddItem(goods, level));
        ClaimedAgo(Minutes(c.minutes));
        EXPECT_EQ(GameManager::GetCurrentOfflineProfit(), c.income);
    }
}

TEST_F(GameManagerOfflineTest, NoIncomeWithoutAClaimTimeOrTime) {
    ASSERT_TRUE(Record().AddItem(AddRow("milk", 1, 1), 1));
    EXPECT_EQ(GameManager::GetCurrentOfflineProfit(), 0.0) << "never claimed";
    // Replaces the missing claim time with one two hours ahead, so the zero now comes from the
    // timer and not from the first check.
    ClaimedAgo(engine::TimeSpan::FromHours(-2));
    EXPECT_EQ(GameManager::GetCurrentOfflineProfit(), 0.0) << "a claim time in the future";
    EXPECT_EQ(GameManager::ClaimCurrentOfflineProfit(), 0.0);
    EXPECT_EQ(Record().LastClaimOfflineRewardTicks(), kNowTicks + engine::TimeSpan::TicksPerHour * 2)
        << "nothing claimed, the time stays";
}

TEST_F(GameManagerOfflineTest, ClaimAddsTheIncomeAndRestartsTheTimer) {
    ASSERT_TRUE(Record().AddItem(AddRow("milk", 1, 1), 1));
    // A starting balance shows that the claim adds to the coins instead of replacing them.
    PlayerDataUtils::SetResourceOrCreate(&Record(), PlayerDataResources::Coin, 10.0);
    ClaimedAgo(Minutes(60));
    EXPECT_EQ(GameManager::ClaimCurrentOfflineProfit(), 13.229999621361493);
    EXPECT_EQ(Coins(), 10.0 + 13.229999621361493);
    // The claim time moves to now, and the fixture's clock stands still, so the second claim finds
    // no time passed and pays nothing.
    EXPECT_EQ(Record().LastClaimOfflineRewardTicks(), kNowTicks);
    EXPECT_EQ(GameManager::ClaimCurrentOfflineProfit(), 0.0) << "the timer starts again from now";
    EXPECT_EQ(Coins(), 10.0 + 13.229999621361493);
}

} // namespace
} // namespace Velmont::Stockvale
