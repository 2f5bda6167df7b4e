/*
 * Turns a label into a piece of text and writes it to the display's text components. Both displays
 * take the same path in Update: the shared gate decides whether this frame counts, ValueText picks
 * and formats the figure, and ShowDisplayText wraps and writes it. GameDataDisplay reads mostly
 * from the running level's statistics, ResourceDisplay mostly from the player's saved record. Both
 * work without a running level, falling back to default statistics, zero or an infinity sign.
 */
#include "game/screens/hud/game_data_display.h"

#include "engine/base/date_time.h"
#include "engine/base/format.h"
#include "engine/base/time_span.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "game/core/common/utils.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/player_data_utils.h"
#include "game/store_day/level/game_level.h"

#include <cmath>
#include <numeric>

namespace Velmont::Stockvale {

namespace {

const char* const kInfinity = "\u221E";

engine::TimeSpan Seconds(double seconds) {
    return engine::TimeSpan::FromSeconds(seconds);
}

} // namespace

namespace detail {

// The step is set again on each call, so a changed rate works from the next frame. A rate of 10
// gives a step of 0.1 seconds.
bool DisplayRefreshes(Kestrov::Utilities::FixedUpdater& gate, std::int32_t updateFPS, bool zeroBelowOne) {
    const bool never = zeroBelowOne ? updateFPS < 1 : updateFPS <= 0;
    // A rate of zero or less takes the step 0, which keeps zero out of the division.
    gate.SetFixedDeltaTime(never ? 0.0f : 1.0f / static_cast<float>(updateFPS));
    const bool stepped = gate.ProgressAndGetUpdateCount(engine::Time::unscaledDeltaTime()) > 0;
    // Negative rates refresh on each call, whatever the gate counted.
    return stepped || updateFPS < 0;
}

// With the format "Coins {0}" and the text "250" this shows "Coins 250".
void ShowDisplayText(DataDisplayBase& display, const std::string& text) {
    std::string shown = text;
    const std::string format = display.DisplayFormat().PollTextValue();
    if (!format.empty()) {
        try {
            // Assigned only once formatting succeeds, so a malformed format leaves the plain text
            // in place instead of stopping the display.
            shown = engine::Format(format, text);
        } catch (const engine::FormatError&) {
        }
    }
    if (display.RichText().IsAlive())
        display.RichText()->SetText(shown);
    if (display.Text().IsAlive())
        display.Text()->SetText(shown);
}

// The chosen format is only tested for being empty; FormatData is given the span alone.
// GameDataDisplay passes false for byNumberFormat and ResourceDisplay passes true.
std::string SpanText(DataDisplayBase& display, engine::TimeSpan span, bool byNumberFormat) {
    StringWithLocalization& format = byNumberFormat ? display.NumberDisplayFormat() : display.DateTimeDisplayFormat();
    if (!format.PollTextValue().empty())
        return display.FormatData(span);
    return Utils::ExToString(span);
}

} // namespace detail

void GameDataDisplay::Reflect(engine::TypeBuilder<GameDataDisplay>& type) {
    type.Base<DataDisplayBase>()
        .Field("_label", &GameDataDisplay::_label)
        .Field("_updateFPS", &GameDataDisplay::_updateFPS);
}

std::string GameDataDisplay::ValueText() {
    const engine::Ref<GameLevel> level = GameLevel::Instance();
    // Stands in when no level runs, so the counters below need no null test. It must live as long
    // as stats, which may refer to it.
    StageStatistics none;
    StageStatistics& stats = level ? level->StageStatistics() : none;
    const double offset = ValueOffset();
    // The offset is added before formatting, so it changes the number and not the finished text.
    const auto number = [this, offset](double value) { return FormatData(value + offset); };
    switch (_label) {
    case GameLevelDataLabel::StageLevel:
        return number(level ? level->CurrentGameLevel() : 0);
    case GameLevelDataLabel::StageCustomerCount:
        return number(stats.CustomersDoneCount);
    case GameLevelDataLabel::StageTimePlayed:
        return detail::SpanText(*this, Seconds(level ? level->CurrentTimer() : 0.0f), false);
    // A stage without a timer shows a dash, and neither offset nor format is applied.
    case GameLevelDataLabel::StageTimeLeft:
        if (!GameManager::HasStageTimer())
            return "-";
        return detail::SpanText(*this, Seconds((level ? level->TimeLeft() : 0.0f) + offset), false);
    case GameLevelDataLabel::StageProductNotFound:
        return number(stats.ProductNotFoundCount);
    case GameLevelDataLabel::StageProductTooExpensive:
        return number(stats.ProductTooExpensiveCount);
    case GameLevelDataLabel::StageGrossIncome:
        return number(stats.GrossIncome);
    case GameLevelDataLabel::StageRestockCost:
        return number(stats.RestockCost);
    case GameLevelDataLabel::StageTotalProfit:
        return number(stats.TotalProfit());
    // Comes from the player's saved coins, not from the level, so it is available without a
    // running level. A missing value counts as zero.
    case GameLevelDataLabel::StageBalance:
        return number(PlayerDataUtils::GetResourceAsDouble(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin)
                          .value_or(0.0));
    case GameLevelDataLabel::StageDailyBill:
        return number(stats.DailyBill);
    case GameLevelDataLabel::StageInsuranceBill:
        return number(stats.InsuranceBill);
    case GameLevelDataLabel::StageTotalBill:
        return number(stats.TotalBill());
    case GameLevelDataLabel::StageIncomeTax:
        return number(stats.Taxes());
    case GameLevelDataLabel::StageTipsCollected:
        return number(stats.TipsCollected);
    case GameLevelDataLabel::StageGrossProfit:
        return number(stats.GrossProfit());
    case GameLevelDataLabel::StageWrongBagCount:
        return number(stats.WrongBagCount);
    // The moods' numbers are averaged and rounded to the nearest mood: 1, 2 and 2 give 1.67, so
    // mood 2. Halves go to the even number in the default rounding mode, so 2.5 becomes 2. An
    // empty list gives mood 0 and avoids dividing by zero.
    case GameLevelDataLabel::StageAverageCustomerSatisfaction: {
        const std::vector<float>& moods = stats.ListCustomerMoods();
        const double mean =
            moods.empty() ? 0.0 : std::accumulate(moods.begin(), moods.end(), 0.0) / static_cast<double>(moods.size());
        const auto mood = static_cast<CharacterMood>(static_cast<int>(std::nearbyint(mean)));
        if (Image().IsAlive())
            Image()->SetOverrideSprite(GameManager::GetSpriteFor(mood));
        return std::string();
    }
    default:
        return std::string();
    }
}

void GameDataDisplay::Update() {
    // The gate is asked first, so its clock keeps running even while the label is None.
    if (!detail::DisplayRefreshes(uiUpdater, _updateFPS, false) || _label == GameLevelDataLabel::None)
        return;
    detail::ShowDisplayText(*this, ValueText());
}

void ResourceDisplay::Reflect(engine::TypeBuilder<ResourceDisplay>& type) {
    type.Base<DataDisplayBase>()
        .Field("_label", &ResourceDisplay::_label)
        .Field("_updateFPS", &ResourceDisplay::_updateFPS);
}

std::string ResourceDisplay::ValueText() {
    PlayerData& record = GameManager::GlobalPlayerData();
    const double offset = ValueOffset();
    // Without a number format the figure is written by the culture's rules; with one, FormatData
    // takes over.
    const auto number = [this, offset](double value) {
        if (NumberDisplayFormat().PollTextValue().empty())
            return Utils::NumberToStringFilter(value + offset, &GameManager::CurrentCulture());
        return FormatData(value + offset);
    };
    switch (_label) {
    case PlayerDataResources::LivesCount:
        // Unlimited lives last until a stored end time. While at least one tick remains, the sign
        // replaces the count.
        if ((record.TimeUntilNoInifiniteLives() - engine::DateTime::Now()).Ticks() >= 1)
            return kInfinity;
        return FormatData(record.LivesCount());
    case PlayerDataResources::CurrentLevel:
        // Shown one higher than stored: with no offset, a stored 4 appears as 5.
        return FormatData(record.FinalPlayerLevel() + 1 + offset);
    case PlayerDataResources::OfflineCoinProfit:
        return number(GameManager::GetCurrentOfflineProfit());
    case PlayerDataResources::StageProfit: {
        const engine::Ref<GameLevel> level = GameLevel::Instance();
        return number(level ? level->StageStatistics().GrossIncome : 0.0);
    }
    // A stage without a time per game counts as endless, and so does having no stage.
    case PlayerDataResources::StageTimePlayed: {
        const engine::Ref<GameLevel> level = GameLevel::Instance();
        if (!level || !level->TimePerGame())
            return kInfinity;
        return detail::SpanText(*this, Seconds(level->CurrentTimer() + offset), true);
    }
    case PlayerDataResources::TimeUntilNextLife:
    case PlayerDataResources::InfiniteLivesMinutes:
    case PlayerDataResources::LivesTime:
    case PlayerDataResources::BattlePassLevel:
    case PlayerDataResources::BattlePassCurrencyOverMaxCurrency:
        return std::string();
    default:
        return number(PlayerDataUtils::GetResourceAsDouble(&record, _label).value_or(0.0));
    }
}

void ResourceDisplay::Update() {
    // The settings must exist before ValueText runs; until then the display keeps its old text.
    if (!detail::DisplayRefreshes(uiUpdater, _updateFPS, true) || _label == PlayerDataResources::None ||
        !GameManager::GlobalGameSettings())
        return;
    detail::ShowDisplayText(*this, ValueText());
}

} // namespace Velmont::Stockvale
