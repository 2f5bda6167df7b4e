#pragma once
// What the game manager reads of the store day and the screens, which are built on top of this
// library: the settings panel's shown flag, the idle-hint runner's requested time scale, the
// picture-tutorial queue and the item mover's gameplay lock. Each later library implements the
// small interface on its component and sets a provider that gives the current instance (its
// singleton's Instance, say); until then every answer is the "not provided" one: the panel is not
// shown, no runner asks for a scale, nothing is queued, play is not locked.
//
// Choices:
// - Providers, not stored instances: the later Parts find their instance through their own
//   singleton lists, so the answer follows whichever instance is current without extra bookkeeping.
// - A provider gives a Ref, so a destroyed instance counts as none and is never read.
// - Reset between tests through engine::StaticResets.

#include "engine/scene/ref.h"

#include <functional>
#include <optional>
#include <string_view>

namespace Velmont::Stockvale {

// The settings panel.
class ISettingsPanel {
public:
    virtual ~ISettingsPanel() = default;
    virtual bool IsShown() const = 0;
};

// The idle-hint runner.
class ITutorialTimeScale {
public:
    virtual ~ITutorialTimeScale() = default;
    // The time scale the running hint asks for, or none.
    virtual std::optional<float> TargetTimeScale() const = 0;
};

// The picture-tutorial queue.
class IPictureTutorialQueue {
public:
    virtual ~IPictureTutorialQueue() = default;
    virtual void ShowTutorial(std::string_view guid) = 0;
};

// The item mover.
class IItemMoverLock {
public:
    virtual ~IItemMoverLock() = default;
    virtual bool IsMainGameplayLocked() const = 0;
};

class GameManagerHooks {
public:
    template <class T>
    using Provider = std::function<engine::Ref<T>()>;

    GameManagerHooks() = delete;

    // An empty provider takes the hook back to "not provided".
    static void SetSettingsPanel(Provider<ISettingsPanel> provider);
    static void SetTutorialTimeScale(Provider<ITutorialTimeScale> provider);
    static void SetPictureTutorialQueue(Provider<IPictureTutorialQueue> provider);
    static void SetItemMoverLock(Provider<IItemMoverLock> provider);

    // The current instances; unset when not provided or gone.
    static engine::Ref<ISettingsPanel> SettingsPanel();
    static engine::Ref<ITutorialTimeScale> TutorialTimeScale();
    static engine::Ref<IPictureTutorialQueue> PictureTutorialQueue();
    static engine::Ref<IItemMoverLock> ItemMoverLock();

    // A settings panel exists and is shown.
    static bool IsSettingsPanelShown();
    // A runner exists and asks for a scale.
    static std::optional<float> RequestedTimeScale();
    // Queues the tutorial when a queue exists; false when none does.
    static bool QueuePictureTutorial(std::string_view guid);
    // An item mover exists and locks play.
    static bool IsItemMoverLocked();

    static void ResetForTesting();
};

} // namespace Velmont::Stockvale
