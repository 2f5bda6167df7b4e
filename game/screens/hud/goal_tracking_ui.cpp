/*
 * Turns the state of the current level into goal and progress texts, two ticks and a visibility
 * flag. Update paces itself with uiUpdater, fetches the GameLevel instance and hands it to
 * Evaluate, which branches on _trackingCategory and returns a Goal by value. Update then copies
 * that Goal to whichever widgets are set. Evaluate touches no widget and keeps nothing between
 * calls, so it can also be called directly with a level.
 */
#include "game/screens/hud/goal_tracking_ui.h"

#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/text.h"
#include "game/core/common/utils.h"
#include "game/core/manager/game_manager.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/screen_elements.h"
#include "game/store_day/level/game_level.h"

#include <cmath>

namespace Velmont::Stockvale {

namespace {

const char* const kInfinity = "\u221E";

std::string Number(double value) {
    return Utils::NumberToStringFilter(value, &GameManager::CurrentCulture());
}

} // namespace

GoalTrackingUI::GoalTrackingUI() = default;
GoalTrackingUI::~GoalTrackingUI() = default;

void GoalTrackingUI::Reflect(engine::TypeBuilder<GoalTrackingUI>& type) {
    type.Base<engine::Behaviour>()
        .Field("_updateFPS", &GoalTrackingUI::_updateFPS)
        .Field("_lastData", &GoalTrackingUI::_lastData)
        .Field("_onlyTrackWhenGameNotFinished", &GoalTrackingUI::_onlyTrackWhenGameNotFinished)
        .Field("_trackingCategory", &GoalTrackingUI::_trackingCategory)
        .Field("_displayProgression", &GoalTrackingUI::_displayProgression)
        .Field("_uiControl", &GoalTrackingUI::_uiControl)
        .Field("_textGoal", &GoalTrackingUI::_textGoal)
        .Field("_textProgress", &GoalTrackingUI::_textProgress)
        .Field("_tickGoalCompleted", &GoalTrackingUI::_tickGoalCompleted)
        .Field("_tickGoalFailed", &GoalTrackingUI::_tickGoalFailed);
}

// In each branch failed needs a finished day and a goal not completed, so the two ticks are never
// on together. A field that a branch leaves alone keeps its default: empty text, shown, not
// completed.
GoalTrackingUI::Goal GoalTrackingUI::Evaluate(GameLevel& level) const {
    Goal result;
    const bool finished = level.IsGameFinished();
    const StageStatistics& stats = level.StageStatistics();
    switch (_trackingCategory) {
    case GameStatisticType::Time: {
        if (const std::optional<float> perGame = level.TimePerGame()) {
            // Both numbers are rounded to whole seconds separately: a limit of 120 with the timer
            // at 30.4 leaves 89.6 and gives "120s" and "90s".
            result.goal = Number(std::nearbyint(*perGame)) + "s";
            result.progress = Number(std::nearbyint(*perGame - level.CurrentTimer())) + "s";
        } else {
            result.goal = kInfinity;
            result.progress = kInfinity;
        }
        result.completed = finished && (level.TimeLeft() > 0.0f || level.CurrentGameState() == GameState::Finished);
        result.failed = !result.completed && finished;
        break;
    }
    case GameStatisticType::Profit: {
        const double goal = _lastData ? GameManager::LastProfitGoal() : GameManager::CurrentProfitGoal();
        result.goal = Number(goal);
        result.progress = Number(std::nearbyint(stats.GrossIncome));
        // A goal of 0 is hidden, though an income of 0 already completes it.
        result.shown = goal > 0.0;
        result.completed = goal <= stats.GrossIncome;
        result.failed = !result.completed && finished;
        break;
    }
    case GameStatisticType::CustomersCount: {
        result.progress = Number(static_cast<double>(stats.CustomersDoneCount));
        const std::optional<std::int32_t> count = level.CustomersCount();
        // Without a customer count nothing can be completed, so such a day fails once it finishes.
        // The goal text stays empty in this branch.
        result.completed = count && stats.CustomersDoneCount >= *count;
        result.failed = !result.completed && finished;
        break;
    }
    default:
        result.failed = finished;
        break;
    }
    return result;
}

void GoalTrackingUI::Update() {
    // The step is set again on each frame, so a changed rate takes effect at once: 10 gives 0.1 s.
    // The test for values below 1 also keeps 0 out of the division.
    uiUpdater.SetFixedDeltaTime(_updateFPS < 1 ? 1.0f : 1.0f / static_cast<float>(_updateFPS));
    if (uiUpdater.ProgressAndGetUpdateCount(engine::Time::unscaledDeltaTime()) < 1)
        return;
    const engine::Ref<GameLevel> level = GameLevel::Instance();
    // Returning here leaves the texts and ticks as the last refresh wrote them.
    if (!level || (_onlyTrackWhenGameNotFinished && level->IsGameFinished()))
        return;
    const Goal goal = Evaluate(*level);
    if (_textGoal.IsAlive()) {
        // The goal text takes on the progress only when there is no separate progress text, for
        // example "90s/120s".
        const bool combined = !_textProgress.IsAlive() && _displayProgression && !goal.progress.empty();
        _textGoal->SetText(combined ? goal.progress + "/" + goal.goal : goal.goal);
    }
    ScreenElements::SetText(_textProgress, _displayProgression ? goal.progress : std::string());
    ScreenElements::SetActive(_tickGoalCompleted, goal.completed);
    ScreenElements::SetActive(_tickGoalFailed, goal.failed);
    if (_uiControl.IsAlive())
        _uiControl->SetIsShown(goal.shown);
}

} // namespace Velmont::Stockvale
