/*
 * Stores four replaceable callbacks and answers queries by calling them afresh each time. A getter
 * passes its callback through Current, which turns an empty callback or a dead instance into an
 * unset Ref. The questions at the end build on those getters, so they need only test the Ref
 * before calling through it. The callbacks live in one function-local static that registers its
 * own reset on first use.
 */
#include "game/core/manager/game_manager_hooks.h"

#include "engine/runtime/static_reset.h"

#include <utility>

namespace Velmont::Stockvale {

namespace {

struct Hooks {
    GameManagerHooks::Provider<ISettingsPanel> settingsPanel;
    GameManagerHooks::Provider<ITutorialTimeScale> tutorialTimeScale;
    GameManagerHooks::Provider<IPictureTutorialQueue> pictureTutorialQueue;
    GameManagerHooks::Provider<IItemMoverLock> itemMoverLock;
};

Hooks& State() {
    static Hooks hooks;
    static const bool registered = [] {
        engine::StaticResets::Add("Velmont.Stockvale.GameManagerHooks", [] { GameManagerHooks::ResetForTesting(); });
        return true;
    }();
    (void)registered;
    return hooks;
}

template <class T>
engine::Ref<T> Current(const GameManagerHooks::Provider<T>& provider) {
    // Calling an empty std::function throws std::bad_function_call, so a hook that was never set,
    // or was reset, has to be caught here.
    if (!provider)
        return {};
    // Called once and kept, so the instance tested for life is the one returned.
    engine::Ref<T> instance = provider();
    return instance.IsAlive() ? instance : engine::Ref<T>();
}

} // namespace

void GameManagerHooks::SetSettingsPanel(Provider<ISettingsPanel> provider) {
    State().settingsPanel = std::move(provider);
}

void GameManagerHooks::SetTutorialTimeScale(Provider<ITutorialTimeScale> provider) {
    State().tutorialTimeScale = std::move(provider);
}

void GameManagerHooks::SetPictureTutorialQueue(Provider<IPictureTutorialQueue> provider) {
    State().pictureTutorialQueue = std::move(provider);
}

void GameManagerHooks::SetItemMoverLock(Provider<IItemMoverLock> provider) {
    State().itemMoverLock = std::move(provider);
}

engine::Ref<ISettingsPanel> GameManagerHooks::SettingsPanel() {
    return Current(State().settingsPanel);
}

engine::Ref<ITutorialTimeScale> GameManagerHooks::TutorialTimeScale() {
    return Current(State().tutorialTimeScale);
}

engine::Ref<IPictureTutorialQueue> GameManagerHooks::PictureTutorialQueue() {
    return Current(State().pictureTutorialQueue);
}

engine::Ref<IItemMoverLock> GameManagerHooks::ItemMoverLock() {
    return Current(State().itemMoverLock);
}

bool GameManagerHooks::IsSettingsPanelShown() {
    const engine::Ref<ISettingsPanel> panel = SettingsPanel();
    return panel && panel->IsShown();
}

std::optional<float> GameManagerHooks::RequestedTimeScale() {
    const engine::Ref<ITutorialTimeScale> runner = TutorialTimeScale();
    // No runner and a runner that asks for nothing both give nullopt, so callers cannot tell them
    // apart.
    return runner ? runner->TargetTimeScale() : std::nullopt;
}

bool GameManagerHooks::QueuePictureTutorial(std::string_view guid) {
    const engine::Ref<IPictureTutorialQueue> queue = PictureTutorialQueue();
    if (!queue)
        return false;
    queue->ShowTutorial(guid);
    // Says only that the guid was handed over; ShowTutorial returns nothing to report.
    return true;
}

bool GameManagerHooks::IsItemMoverLocked() {
    const engine::Ref<IItemMoverLock> mover = ItemMoverLock();
    return mover && mover->IsMainGameplayLocked();
}

void GameManagerHooks::ResetForTesting() {
    Hooks& hooks = State();
    hooks = Hooks();
}

} // namespace Velmont::Stockvale
