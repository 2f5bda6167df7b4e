// The customer demand and day pacing rules of GameManager: carts, item counts, spawn interval,
// browsers, patience, moods and tips, random events, taxes and bills, profits and offline income.
//
// Choices:
// - 32-bit quantities are computed in float in the order of the formulas. A 32-bit logarithm, sine or
//   power is the float of the 64-bit function of the float operand, and the clamps, minima and maxima
//   are the engine's (a value that is not a number passes a clamp unchanged and loses a min or max),
//   so every input gives a defined result; float-to-integer steps saturate.
// - The item count's draw is Utils::RandomGaussian over A - 3s .. A + 3s: normal with mean A and
//   standard deviation s, cut at three deviations, then clamped to the count's bounds.
// - A negative number of buying customers takes the spawn factor of none.
// - The offline timer works on tick counts, so a claim time outside the date range (from a save)
//   gives a timer instead of a date error; a claim far in the past is capped like any other.
// - The mean profit of the offline income skips null goods records (as the record's own operations
//   do) and counts the others, including goods without a catalogue row (profit 0).

#include "game/core/manager/game_manager.h"

#include "engine/base/date_time.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "foundation/random/engine_random_helper.h"
#include "game/core/common/customer_needs.h"
#include "game/core/common/utils.h"
#include "game/core/config/game_level_config_database.h"
#include "game/core/config/game_settings.h"
#include "game/core/config/goods_item_asset_database.h"
#include "game/core/save/player_data_utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace Velmont::Stockvale {

namespace {

namespace Picks = Kestrov::EngineExtension::EngineRandomHelper;

// Spawn factor by buying customers in the queue: 0, 1, 2, 3 and more.
constexpr std::array<float, 4> kSpawnFactors = {0.8f, 0.95f, 1.05f, 1.2f};
// Events of the levels 2 to 14.
constexpr std::array<std::int32_t, 13> kEventCountByLevel = {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 0};
// The entry is picked by a draw seeded with the level itself, so index 0 leaves a level without
// events whatever the noise says. It scales the rounded count, not the raw sum: 0.75 on a rounded
// 4 gives 3.
constexpr std::array<float, 7> kEventCountMultipliers = {0.0f, 1.0f, 1.0f, 0.75f, 0.75f, 1.0f, 1.0f};
// (count, weight) of the small cart that may follow a large one.
constexpr std::array<std::pair<float, float>, 3> kItemCountFallbacks = {std::pair{1.0f, 0.55f}, std::pair{2.0f, 0.30f},
                                                                        std::pair{3.0f, 0.15f}};

// The 32-bit constants 0.1 and 0.7 widened to 64 bits.
constexpr double kOfflineTenth = static_cast<double>(0.1f);
// Widened from float this is 0.699999988079071, so writing a plain 0.7 would change the low digits
// of the payout that the tests compare exactly.
constexpr double kOfflineShare = static_cast<double>(0.7f);
// Used in hours when no settings are loaded. MaximumProfitHour hands it to both the timer cap and
// the minute cap, so it stands for 180 minutes of income.
constexpr float kFallbackMaximumProfitHour = 3.0f;
// In seconds, and the same for every day that runs on a timer.
constexpr float kStageTime = 180.0f;

// The engine's clamp, min and max (a NaN value passes the clamp; Max/Min give b unless a wins).
float Clamp(float value, float min, float max) {
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}
// The argument order matters for NaN: Max(NaN, 1) gives 1, but Max(1, NaN) gives NaN. The item
// count bounds therefore pass the computed value first and the constant second.
float Max(float a, float b) {
    return a > b ? a : b;
}
float Min(float a, float b) {
    return a < b ? a : b;
}
float LogFloat(float value) {
    return static_cast<float>(std::log(static_cast<double>(value)));
}
float SinFloat(float value) {
    return static_cast<float>(std::sin(static_cast<double>(value)));
}

// Null when no settings are loaded, so callers test the result before using it.
const GameSettings* Settings() {
    return GameManager::GlobalGameSettings().TryGet();
}

const GoodsItemAssetDatabase* Catalogue() {
    return GameManager::GlobalGoodsItemDatabase().TryGet();
}

const GameLevelConfigDatabase* LevelDatabase() {
    return GameManager::GlobalLevelConfigDatabase().TryGet();
}

// Returned by reference: stock taken, profits registered and claim times set through it change the
// one shared player record.
PlayerData& Record() {
    return GameManager::GlobalPlayerData();
}

// L as a 64-bit count, so L + 1 never overflows.
std::int64_t FinalLevel() {
    // Counts from zero, so the formulas that work with days add 1: a final level of 5 is day 6.
    return Record().FinalPlayerLevel();
}

// Reads the live record, so the answer for the same goods can change between two picks of one
// customer as units are taken.
bool HasStockNow(const GoodsItem& goods) {
    return Record().GetItemStockCount(goods) > 0;
}

// Goods without a catalogue row match neither value of withPriceTag, so the pack and unpack counts
// of a cart can add up to less than its size.
std::int32_t CountRows(const std::vector<GoodsItem>& goods, bool withPriceTag) {
    const GoodsItemAssetDatabase* catalogue = Catalogue();
    if (catalogue == nullptr)
        return 0;
    std::int32_t count = 0;
    for (const GoodsItem& item : goods) {
        const GoodsItemAssetDatabase::GoodsItemInfo* row = catalogue->GetItemInfo(item);
        if (row != nullptr && row->HasPriceTag() == withPriceTag && count < std::numeric_limits<std::int32_t>::max())
            ++count;
    }
    return count;
}

bool CartHolds(const GameManager::ICustomer& customer, const GoodsItem& goods) {
    const std::vector<GoodsItem>& cart = customer.ListItems();
    return std::find(cart.begin(), cart.end(), goods) != cart.end();
}

// Makes one draw on each call, so two calls for the same level normally differ. The spread is
// relative: level 40 gives 0.6 + 0.8 = 1.4, and the draw moves it between 1.12 and 1.68.
float EventDifficultyDraw(std::int32_t level) {
    float x = 0.015f * static_cast<float>(level) + 0.8f;
    x += x * engine::Random::Range(-0.2f, 0.2f);
    return Clamp(x, 0.0f, 2.0f);
}

} // namespace

// --- Assortment ---

float GameManager::AssortmentScore() {
    PlayerData& record = Record();
    const std::int32_t total = record.TotalItemTypeCount();
    // With no goods types the divisor is 1, which gives a score of 0 instead of dividing zero by
    // zero.
    const std::int32_t divisor = total >= 2 ? total : 1;
    return static_cast<float>(record.ItemTypeHasStockCount()) / static_cast<float>(divisor);
}

// Runs from 0.7 items with nothing in stock to 1.8 with everything in stock, and is added to the
// level's part in GetAverageItemsRequires.
float GameManager::AssortmentItemBonus() {
    const float x = Clamp(AssortmentScore(), 0.0f, 1.0f);
    // A smooth step, 3x² - 2x³, that blends 0.35 into 0.9. For a quarter of the goods in stock m
    // is 0.15625, y is 0.4359375 and the bonus 0.871875. The grouping fixes the float rounding, so
    // regrouping the terms can change the last digit.
    const float m = x * (x * 3.0f) - x * (x * (x * 2.0f));
    const float y = m * 0.9f + (1.0f - m) * 0.35f;
    return Clamp(y, 0.0f, 1.0f) * 2.0f;
}

// --- Customers and carts ---

void GameManager::GenerateGoodsItemFromCustomer(ICustomer* customer, std::int32_t lastCustomerItemCount) {
    if (customer == nullptr)
        return;
    PlayerData& record = Record();
    // A local copy, so the erasing below leaves the record's own goods alone. Its order is the
    // record's order, which decides what a given draw picks.
    std::vector<GoodsItem> candidates = record.ListAllItems();
    const bool stockInUse = HasRestockMechanics();
    // Once stock is in use, a buyer who finds no goods type in stock is handled like a browser and
    // only leaves wishes. Before that, buyers shop normally even with zero stock.
    const bool buyerMode = !customer->IsBrowser() && (record.ItemTypeHasStockCount() > 0 || !stockInUse);
    if (!buyerMode) {
        // Wishes are only for goods that are missing, so the stocked ones go first and the limit
        // of four then counts missing goods alone. With g1 to g6 all out of stock, g3 to g6
        // remain.
        std::erase_if(candidates, HasStockNow);
        if (candidates.size() > 4)
            candidates.erase(candidates.begin(), candidates.end() - 4);
    }
    // Reached by a browser when everything is in stock. Returning here, before the item count,
    // leaves the random generator where it was.
    if (candidates.empty())
        return;

    // The day is formed in double and saturated, so a final level at the 32-bit maximum does not
    // wrap to a negative day.
    const std::int32_t count = GetRandomItemCountPerCustomer(
        engine::SaturatingCast<std::int32_t>(static_cast<double>(FinalLevel()) + 1.0), lastCustomerItemCount);
    // The candidates do not shrink during the loop: the same goods can be picked again, even after
    // its last unit was taken by an earlier pick.
    for (std::int32_t i = 0; i < count; ++i) {
        const GoodsItem pick = Picks::RandomInSet(candidates, 0);
        if (buyerMode && !stockInUse) {
            customer->ListItems().push_back(pick);
            continue;
        }
        // The unit leaves the stock before the goods enter the cart, so customers filled later see
        // only what is left.
        if (buyerMode && record.TryTakeItemFromStock(pick, 1) > 0) {
            customer->ListItems().push_back(pick);
            continue;
        }
        // A goods the customer already carries raises no need when its stock runs out. A browser's
        // repeated picks do each add a need, because its picks never enter the cart.
        if (CartHolds(*customer, pick))
            continue;
        customer->AddCustomerNeeds(
            CustomerNeeds{NeedsState::Failed, CustomerNeedsType::OutOfStockItem, pick, BagType::None});
    }

    // Only a buyer whose picks all missed gets past this point. The goods chosen below gives that
    // buyer something to pay for, and the needs already recorded stay.
    if (!buyerMode || !customer->ListItems().empty())
        return;
    GoodsItem fallback;
    if (stockInUse) {
        // Tested before the filtered pick, so that the pick has at least one goods to choose from.
        if (std::none_of(candidates.begin(), candidates.end(), HasStockNow))
            return;
        fallback = Picks::RandomInSet(
            candidates, [](const GoodsItem& goods) { return HasStockNow(goods); }, 0);
        if (record.TryTakeItemFromStock(fallback, 1) <= 0)
            return;
    } else {
        fallback = Picks::RandomInSet(candidates, 0);
    }
    customer->ListItems().push_back(fallback);
}

void GameManager::GenerateGoodsItemFromCustomersList(const std::vector<ICustomer*>* customers) {
    if (customers == nullptr)
        return;
    // The order matters, since the customers share one stock and one random sequence. Passing 0 as
    // the previous count keeps the small cart after a large one out of this path.
    for (ICustomer* customer : *customers)
        GenerateGoodsItemFromCustomer(customer, 0);
}

// Works on the day, not the zero-based level. On day 1 with no stock the average is 3.189 and c is
// 1.067, so the bounds are floor(2.12) = 2 and ceil(4.26) = 5.
std::int32_t GameManager::GetRandomItemCountPerCustomer(std::int32_t level, std::int32_t lastCustomerItemCount) {
    const float levelF = static_cast<float>(level);
    const float average = GetAverageItemsRequires(level);
    const float spread = Clamp(levelF / 160.0f + 0.6f, 0.6f, 1.2f);
    const float c = Clamp(levelF / 15.0f + 1.0f, 1.0f, 2.5f);
    const float lower = Max(std::floor(average - c), 1.0f);
    const float upper = Min(std::ceil(average + c), 12.0f);

    float g = Utils::RandomGaussian(average - 3.0f * spread, average + 3.0f * spread);
    if (g > upper)
        g = upper;
    else if (g < lower)
        g = lower;
    // Applied after the bounds, so a poor assortment limits late levels too: at level 200 with no
    // stock the upper bound is 10, yet the count stays at 6 or less.
    if (AssortmentScore() < 0.35f)
        g = Min(g, 6.0f);
    // The chance draw happens only when both conditions hold, so other calls use fewer random
    // numbers. The chance falls from 0.315 at level 1 to its floor of 0.1 at level 44.
    if (lastCustomerItemCount >= 3 && g >= 4.0f) {
        const float p = Clamp(0.32f - 0.005f * levelF, 0.1f, 0.32f);
        if (engine::Random::Value() < p) {
            g = Picks::WeightedRandomInSet(
                    kItemCountFallbacks, [](const std::pair<float, float>& entry) { return entry.second; }, 0)
                    .first;
        }
    }
    return engine::SaturatingCast<std::int32_t>(g);
}

float GameManager::GetAverageItemsRequires(std::int32_t level) {
    // One is added in 64 bits so the largest level does not overflow. Level 0 takes the logarithm
    // of 1, which is 0; level -1 takes that of 0, minus infinity, which the inner clamp lifts to
    // 1.8.
    const float logLevel = LogFloat(static_cast<float>(static_cast<std::int64_t>(level) + 1));
    return Clamp(Clamp(0.85f * logLevel + 1.9f, 1.8f, 7.0f) + AssortmentItemBonus(), 1.5f, 8.5f);
}

std::int32_t GameManager::GetUnpackCount(const ICustomer* customer) {
    return customer != nullptr ? GetUnpackCount(customer->ListItems()) : 0;
}

// Counts the goods without a price tag, for which GetTimePerCustomer adds the scale time.
std::int32_t GameManager::GetUnpackCount(const std::vector<GoodsItem>& goods) {
    return CountRows(goods, false);
}

std::int32_t GameManager::GetPackCount(const ICustomer* customer) {
    return customer != nullptr ? GetPackCount(customer->ListItems()) : 0;
}

std::int32_t GameManager::GetPackCount(const std::vector<GoodsItem>& goods) {
    return CountRows(goods, true);
}

std::optional<std::int32_t> GameManager::GetCustomerCount(std::int32_t /*level*/) {
    // A day ends either by customers or by time: with the same timer state, exactly one of this
    // method and GetTotalTimePerLevel returns a value.
    if (HasStageTimer())
        return std::nullopt;
    const std::int32_t tutorialLevel = Record().TutorialLevel();
    return tutorialLevel < std::numeric_limits<std::int32_t>::max() ? tutorialLevel + 1 : tutorialLevel;
}

std::optional<float> GameManager::GetTotalTimePerLevel(std::int32_t /*level*/) {
    if (HasStageTimer())
        return kStageTime;
    return std::nullopt;
}

std::int32_t GameManager::GetRandomVIPCustomerCount(std::int32_t level) {
    if (level < 8)
        return 0;
    const std::optional<std::int32_t> customers = GetCustomerCount(level);
    if (!customers.has_value() || *customers < 1)
        return 0;
    const std::int32_t n = *customers;
    const std::int32_t limit = n > 7 ? 2 : 1;
    // The chance per customer shrinks as the day grows: 1/11 with seven customers, 1/12 with
    // eight. From eight customers on the limit is two instead of one.
    const float p = 1.0f / static_cast<float>(static_cast<std::int64_t>(n) + 4);
    std::int32_t count = 0;
    for (std::int32_t j = 1; j <= n && count < limit; ++j) {
        if (engine::Random::Value() < p)
            ++count;
        // Leaves before ++j could overflow when the customer count is the 32-bit maximum.
        if (j == std::numeric_limits<std::int32_t>::max())
            break;
    }
    return count;
}

float GameManager::GetCustomerSpawnInterval(const IGameLevel* gameLevel) {
    if (gameLevel == nullptr)
        return 0.0f;
    if (IsInTutorialMap())
        return 2.0f;
    const float level = static_cast<float>(FinalLevel());
    const float a = Clamp(5.0f - 0.04f * level, 3.2f, 5.0f);
    const float b = Clamp(1.3f - 0.6f * AssortmentScore(), 0.8f, 1.3f);
    const std::int32_t buyers = gameLevel->CustomerBuyerCount();
    // Clamped before the cast to an index: a negative count would otherwise become a huge one, and
    // a queue of seven uses the entry for three.
    const float f = kSpawnFactors[static_cast<std::size_t>(std::clamp(buyers, 0, 3))];
    return f * (b * (a * engine::Random::Range(0.85f, 1.3f)));
}

float GameManager::GetBrowserChance(const IGameLevel* gameLevel) {
    if (!HasRestockMechanics() || gameLevel == nullptr)
        return 0.0f;
    const float s = AssortmentScore();
    // With nothing in stock every customer browses, and the upper limit of 0.85 below does not
    // apply.
    if (s <= 0.0f)
        return 1.0f;
    const float level = static_cast<float>(FinalLevel() + 1);
    // With all goods in stock on day 30 this is 0 + 0.15 + 0.1 = 0.25. Half the goods on day 10
    // give 0.275 + 0.15 + 0.0677, about 0.4927.
    return Clamp((1.0f - s) * 0.55f + 0.15f + LogFloat(level) * 0.1f / 3.4011974f, 0.2f, 0.85f);
}

float GameManager::GetBuyerChance(const IGameLevel* gameLevel) {
    return 1.0f - GetBrowserChance(gameLevel);
}

float GameManager::GetCustomerSatistfactionTime(const IGameLevel* /*gameLevel*/) {
    // Drawn even when the level part wins, so each call uses one random number. Day 1 gives 58.8
    // whatever the draw; from day 25 the level part is at most 30 and the draw decides.
    const float random = engine::Random::Range(30.0f, 40.0f);
    return Max(random, 60.0f - 1.2f * static_cast<float>(FinalLevel() + 1));
}

float GameManager::GetTimePerCustomer(const ICustomer* customer, const ICheckoutTimings* gameLevel) {
    const float w = gameLevel != nullptr ? gameLevel->ScaleProcessingTime() : 0.0f;
    const float d = gameLevel != nullptr ? gameLevel->ScanDelayTime() : 0.0f;
    const float k = customer != nullptr ? static_cast<float>(customer->ListItems().size()) : 0.0f;
    const float u = static_cast<float>(GetUnpackCount(customer));
    const std::int64_t day = FinalLevel() + 1;
    const float per = day < 15 ? 1.25f : (day < 30 ? 1.15f : 1.1f);
    const float pay = customer == nullptr || customer->IntendedPaymentType() == PaymentType::Bill ? 5.0f : 4.0f;
    // On day 1, three goods with one untagged, scale time 2, scan delay 0.5 and a bill give 5 +
    // (3.75 + (2 + 1.5) + 2) + 2 = 16.25. Without a customer 9 remains.
    return pay + (per * k + (w * u + d * k) + 2.0f) + 2.0f;
}

// Happy from 0.5, neutral from 0.3, sad below. NaN fails every comparison and ends as Sad.
CharacterMood GameManager::GetCustomerMood(float fraction) {
    if (fraction < 0.0f)
        return CharacterMood::Sad;
    if (fraction > 1.0f || fraction >= 0.5f)
        return CharacterMood::Happy;
    if (fraction >= 0.3f)
        return CharacterMood::None;
    return CharacterMood::Sad;
}

CharacterMood GameManager::GetCustomerSatisfactionMood(const ICustomer* customer) {
    if (customer == nullptr || customer->IsBrowser())
        return CharacterMood::None;
    return GetCustomerMood(customer->CurrentSatisfaction());
}

// Follows the mood, so a browser or a missing customer, whose mood is None, yields 0.5 and not
// zero.
double GameManager::GetCustomerTips(const ICustomer* customer) {
    switch (GetCustomerSatisfactionMood(customer)) {
    case CharacterMood::None:
        return 0.5;
    case CharacterMood::Happy:
        return 1.0;
    default:
        return 0.0;
    }
}

// --- Events ---

std::int32_t GameManager::GetEventsCount(std::int32_t level) {
    if (level >= 2 && level <= 14)
        return kEventCountByLevel[static_cast<std::size_t>(level - 2)];

    // The multiplier is fixed per level: drawn with the level as seed, the generator left as it was.
    const engine::Random::State saved = engine::Random::GetState();
    // The state is saved before seeding and restored after the one draw. Without the restore, each
    // later draw in the game would continue from the level's seed.
    engine::Random::InitState(level);
    const std::int32_t index = engine::Random::Range(0, static_cast<std::int32_t>(kEventCountMultipliers.size()));
    engine::Random::SetState(saved);
    const float m = kEventCountMultipliers[static_cast<std::size_t>(index)];

    const double levelD = static_cast<double>(level);
    double base = 0.0;
    std::int32_t cap = 0;
    if (level < 4) {
        base = 0.4;
        cap = 1;
    } else if (level < 10) {
        base = 0.9;
        cap = 2;
    } else if (level < 18) {
        base = 1.9;
        cap = 3;
    } else if (level < 28) {
        base = 2.4;
        cap = 3;
    } else if (level < 45) {
        base = 2.9;
        cap = 4;
    } else if (level < 70) {
        base = 3.4;
        cap = 4;
    } else if (level < 90) {
        // Grows by 0.02 per level, from 3.8 at level 70 to 4.18 at 89, so the next branch
        // continues at 4.2 without a jump.
        base = 3.8 + 0.02 * (levelD - 70.0);
        cap = 5;
    } else {
        base = 4.2 + 0.02 * (levelD - 90.0);
        cap = 5;
    }
    const float noise = engine::Random::Range(-0.4f, 0.4f);
    // At level 90 the wave gives 0.35 * sin(20), about 0.32, so the sum is near 4.52. The noise
    // moves it between 4.12 and 4.92, which rounds to 4 or 5.
    const float x = noise + (0.35f * SinFloat(static_cast<float>(level) / 4.5f) + static_cast<float>(base));
    const float e = engine::RoundHalfEven(x);
    return engine::SaturatingCast<std::int32_t>(Clamp(m * e, 0.0f, static_cast<float>(cap)));
}

float GameManager::GetEventDifficulty(std::int32_t level) {
    return EventDifficultyDraw(level);
}

// Makes its own draw, so it does not match an earlier GetEventDifficulty result. Difficulties up
// to 1 become 0, and 1.25 becomes 0.25.
float GameManager::GetNormalizedEventDifficulty(std::int32_t level) {
    return Clamp(Clamp(EventDifficultyDraw(level), 0.0f, 2.0f) - 1.0f, 0.0f, 1.0f);
}

std::vector<engine::Ref<engine::SceneObject>>&
GameManager::GetRandomEventListByLevel(std::int32_t level, std::vector<engine::Ref<engine::SceneObject>>& list) {
    const GameLevelConfigDatabase* database = LevelDatabase();
    if (database == nullptr)
        return list;
    for (const RandomEventInfo& row : database->ListRandomEvents()) {
        // Appends to whatever the caller's list already holds. Rows whose event is unset or
        // destroyed are skipped, and the start level itself is included.
        if (row.Event().IsAlive() && row.StartAtLevel() <= level)
            list.push_back(row.Event());
    }
    return list;
}

std::vector<engine::Ref<engine::SceneObject>> GameManager::GetRandomEventListByLevel(std::int32_t level) {
    std::vector<engine::Ref<engine::SceneObject>> list;
    GetRandomEventListByLevel(level, list);
    return list;
}

engine::Ref<engine::SceneObject> GameManager::GetMustHaveEventAtLevel(std::int32_t level) {
    const GameLevelConfigDatabase* database = LevelDatabase();
    if (database == nullptr)
        return {};
    for (const RandomEventInfo& row : database->ListRandomEvents()) {
        // Needs an exact level and stops at the first such row, so of two events starting at level
        // 10 the earlier row wins, even if its event is empty.
        if (row.StartAtLevel() == level)
            return row.Event();
    }
    return {};
}

std::int32_t GameManager::GetRandomEventLevelRequirements(const engine::Ref<engine::SceneObject>& event) {
    const GameLevelConfigDatabase* database = LevelDatabase();
    // Zero also stands for an unknown event, so callers cannot tell it from a row that starts at
    // level 0.
    if (!event.IsAlive() || database == nullptr)
        return 0;
    for (const RandomEventInfo& row : database->ListRandomEvents()) {
        if (row.Event() == event)
            return row.StartAtLevel();
    }
    return 0;
}

// --- Money at the end of a day and between days ---

float GameManager::GetIncomeTaxesRate(double grossProfit) {
    // Exactly 50 already pays 0.1, while 200 and 1000 still belong to the lower band. A loss gets
    // the lowest rate.
    if (grossProfit < 50.0)
        return 0.05f;
    if (grossProfit <= 200.0)
        return 0.1f;
    if (grossProfit <= 1000.0)
        return 0.2f;
    return 0.25f;
}

double GameManager::GetDailyBill() {
    // Only this quotient is float; the rest is double. Final level 15 with three goods gives (1 *
    // 0.08 + 1) * 9 = 9.72.
    const float q = static_cast<float>(FinalLevel()) / 15.0f;
    const float goods = 2.0f * static_cast<float>(Record().ListItemsData().size()) + 3.0f;
    return (static_cast<double>(q) * 0.08 + 1.0) * static_cast<double>(goods);
}

double GameManager::GetInsuranceBill() {
    return 0.0;
}

double GameManager::LastProfitGoal() {
    const std::vector<double>& profits = Record().LatestProfits();
    return profits.empty() ? 0.0 : profits.back();
}

double GameManager::CurrentProfitGoal() {
    return 0.0;
}

void GameManager::RegisterProfit(double profit) {
    std::vector<double>& profits = Record().LatestProfits();
    profits.push_back(profit);
    // Appending first and trimming from the front keeps the newest three in order, so
    // LastProfitGoal finds the latest at the back. A longer list from a save is cut to three as
    // well.
    if (profits.size() > 3)
        profits.erase(profits.begin(), profits.end() - 3);
    PlayerDataUtils::AddResourceOrCreate(&Record(), PlayerDataResources::Coin, profit);
}

float GameManager::MaximumProfitHour() {
    const GameSettings* settings = Settings();
    return settings != nullptr ? static_cast<float>(settings->MaxOfflineRewardHour()) : kFallbackMaximumProfitHour;
}

engine::TimeSpan GameManager::GetCurrentOfflineProfitTimer() {
    const std::optional<std::int64_t> claim = Record().LastClaimOfflineRewardTicks();
    if (!claim.has_value())
        return engine::TimeSpan::Zero();
    std::int64_t elapsed = 0;
    if (__builtin_sub_overflow(engine::DateTime::Now().Ticks(), *claim, &elapsed))
        elapsed = std::numeric_limits<std::int64_t>::max(); // only a claim far before year 1 gets here
    // A claim time in the future, for example after the clock was set back, counts as no time
    // passed.
    if (elapsed <= 0)
        return engine::TimeSpan::Zero();
    const float hours = MaximumProfitHour();
    // Compared in double, so the saturated tick count above needs no special case. Ten hours
    // against a cap of eight returns eight.
    if (static_cast<double>(elapsed) > static_cast<double>(hours) * static_cast<double>(engine::TimeSpan::TicksPerHour))
        return engine::TimeSpan::FromHours(static_cast<double>(hours));
    return engine::TimeSpan::FromTicks(elapsed);
}

double GameManager::GetCurrentOfflineProfit() {
    if (!Record().LastClaimOfflineRewardTicks().has_value())
        return 0.0;
    const engine::TimeSpan timer = GetCurrentOfflineProfitTimer();
    if (timer <= engine::TimeSpan::Zero())
        return 0.0;
    const double minutes = timer.TotalMinutes();
    double sum = 0.0;
    std::int64_t records = 0;
    for (const std::shared_ptr<ItemData>& record : Record().ListItemsData()) {
        if (record == nullptr)
            continue;
        // A goods without a catalogue row adds nothing to the sum but still counts, so it lowers
        // the mean.
        sum += GetItemProfit(record->Item());
        ++records;
    }
    const double mean = records > 0 ? sum / static_cast<double>(records) : sum;
    const double cap = static_cast<double>(MaximumProfitHour() * 60.0f);
    // A mean profit of 1.5 over 60 minutes gives 3 * 0.1 * 60 * 0.7 = 12.6, apart from float
    // rounding in the constants.
    return (mean + mean) * kOfflineTenth * std::min(minutes, cap) * kOfflineShare;
}

double GameManager::ClaimCurrentOfflineProfit() {
    // Computed before the claim time moves, since the amount depends on it. When it is zero, the
    // time and the coins stay as they are.
    const double amount = GetCurrentOfflineProfit();
    if (amount > 0.0) {
        Record().SetLastClaimOfflineReward(engine::DateTime::Now());
        PlayerDataUtils::AddResourceOrCreate(&Record(), PlayerDataResources::Coin, amount);
    }
    return amount;
}

} // namespace Velmont::Stockvale
