#pragma once
// GameDataDisplay: one value of the day's statistics as text (or, for the average satisfaction, the
// mood's picture), refreshed UpdateFPS times a real second (every frame below 0, never at 0).
// ResourceDisplay: one saved resource of the player, refreshed the same way.

#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "foundation/routines/fixed_updater.h"
#include "game/core/common/game_enums.h"
#include "game/core/ui/data_display_base.h"

#include <cstdint>
#include <string>

namespace Velmont::Stockvale {

ENGINE_ENUM(GameLevelDataLabel, None = 0, StageLevel = 1, StageCustomerCount = 2, StageTimePlayed = 3,
            StageTimeLeft = 4, StageProductNotFound = 5, StageProductTooExpensive = 6, StageGrossIncome = 7,
            StageRestockCost = 8, StageTotalProfit = 9, StageBalance = 10, StageDailyBill = 11, StageInsuranceBill = 12,
            StageTotalBill = 13, StageIncomeTax = 14, StageTipsCollected = 15, StageGrossProfit = 16,
            StageWrongBagCount = 17, StageAverageCustomerSatisfaction = 18)

namespace detail {
// The gate of both displays: true when this frame refreshes.
bool DisplayRefreshes(Kestrov::Utilities::FixedUpdater& gate, std::int32_t updateFPS, bool zeroBelowOne);
// The display format (when set) around the text, then the text and rich text of the display.
void ShowDisplayText(DataDisplayBase& display, const std::string& text);
// A time span in the display's date-time format when set, else the compact duration.
std::string SpanText(DataDisplayBase& display, engine::TimeSpan span, bool byNumberFormat);
} // namespace detail

class GameDataDisplay : public DataDisplayBase {
public:
    static void Reflect(engine::TypeBuilder<GameDataDisplay>& type);

    GameLevelDataLabel Label() const noexcept { return _label; }
    void SetLabel(GameLevelDataLabel value) noexcept { _label = value; }
    std::int32_t UpdateFPS() const noexcept { return _updateFPS; }
    void SetUpdateFPS(std::int32_t value) noexcept { _updateFPS = value; }

    // The text of the label now (empty for the satisfaction, whose picture it sets).
    std::string ValueText();

protected:
    void Update() override;

private:
    GameLevelDataLabel _label = GameLevelDataLabel::None;
    std::int32_t _updateFPS = 10;
    Kestrov::Utilities::FixedUpdater uiUpdater{0.0f};
};

class ResourceDisplay : public DataDisplayBase {
public:
    static void Reflect(engine::TypeBuilder<ResourceDisplay>& type);

    PlayerDataResources Label() const noexcept { return _label; }
    void SetLabel(PlayerDataResources value) noexcept { _label = value; }
    std::int32_t UpdateFPS() const noexcept { return _updateFPS; }
    void SetUpdateFPS(std::int32_t value) noexcept { _updateFPS = value; }

    std::string ValueText();

protected:
    void Update() override;

private:
    PlayerDataResources _label = PlayerDataResources::None;
    std::int32_t _updateFPS = 10;
    Kestrov::Utilities::FixedUpdater uiUpdater{0.0f};
};

} // namespace Velmont::Stockvale
