#pragma once
// GoalTrackingUI: one goal of the day (time, profit or customers) with its progress and a completed
// or failed tick, refreshed UpdateFPS times a real second (once a second below 1), also while the
// game is paused.
//
// Fixed fault:
// - A timed day ends when its timer runs out, with no time left; its time goal counted as failed
//   for every such normal end. A day that reaches Finished now completes its time goal; a day that
//   ends otherwise with time left completes it as before.

#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "foundation/routines/fixed_updater.h"

#include <cstdint>
#include <string>

namespace engine {
class TextGraphic;
class Transform;
} // namespace engine

namespace Velmont {
class UIBase;
}

namespace Velmont::Stockvale {

ENGINE_ENUM(GameStatisticType, None = 0, Time = 1, Profit = 2, CustomersCount = 3)

class GameLevel;

class GoalTrackingUI : public engine::Behaviour {
public:
    // What one refresh found.
    struct Goal {
        std::string goal;
        std::string progress;
        bool shown = true;
        bool completed = false;
        bool failed = false;
    };

    GoalTrackingUI();
    ~GoalTrackingUI() override;

    static void Reflect(engine::TypeBuilder<GoalTrackingUI>& type);

    std::int32_t UpdateFPS() const noexcept { return _updateFPS; }
    void SetUpdateFPS(std::int32_t value) noexcept { _updateFPS = value; }
    bool LastData() const noexcept { return _lastData; }
    void SetLastData(bool value) noexcept { _lastData = value; }
    bool OnlyTrackWhenGameNotFinished() const noexcept { return _onlyTrackWhenGameNotFinished; }
    void SetOnlyTrackWhenGameNotFinished(bool value) noexcept { _onlyTrackWhenGameNotFinished = value; }
    GameStatisticType TrackingCategory() const noexcept { return _trackingCategory; }
    void SetTrackingCategory(GameStatisticType value) noexcept { _trackingCategory = value; }
    bool DisplayProgression() const noexcept { return _displayProgression; }
    void SetDisplayProgression(bool value) noexcept { _displayProgression = value; }
    const engine::Ref<UIBase>& UIControl() const noexcept { return _uiControl; }
    void SetUIControl(engine::Ref<UIBase> value) { _uiControl = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextGoal() const noexcept { return _textGoal; }
    void SetTextGoal(engine::Ref<engine::TextGraphic> value) { _textGoal = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextProgress() const noexcept { return _textProgress; }
    void SetTextProgress(engine::Ref<engine::TextGraphic> value) { _textProgress = std::move(value); }
    const engine::Ref<engine::Transform>& TickGoalCompleted() const noexcept { return _tickGoalCompleted; }
    void SetTickGoalCompleted(engine::Ref<engine::Transform> value) { _tickGoalCompleted = std::move(value); }
    const engine::Ref<engine::Transform>& TickGoalFailed() const noexcept { return _tickGoalFailed; }
    void SetTickGoalFailed(engine::Ref<engine::Transform> value) { _tickGoalFailed = std::move(value); }

    // The goal of the category on the level as it stands.
    Goal Evaluate(GameLevel& level) const;

protected:
    void Update() override;

private:
    std::int32_t _updateFPS = 10;
    bool _lastData = false;
    bool _onlyTrackWhenGameNotFinished = false;
    GameStatisticType _trackingCategory = GameStatisticType::None;
    bool _displayProgression = false;
    engine::Ref<UIBase> _uiControl;
    engine::Ref<engine::TextGraphic> _textGoal;
    engine::Ref<engine::TextGraphic> _textProgress;
    engine::Ref<engine::Transform> _tickGoalCompleted;
    engine::Ref<engine::Transform> _tickGoalFailed;
    Kestrov::Utilities::FixedUpdater uiUpdater{0.1f};
};

} // namespace Velmont::Stockvale
