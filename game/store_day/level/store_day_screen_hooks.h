#pragma once
// What the store day's level, customers and cash register read of parts built on top of them: the
// picture-tutorial queue (is one showing), the inventory screen (is it shown), the HUD's change and
// card panels and the item mover (does it hold an item). Each later part sets a provider giving its
// current instance; until then the answers are those of "none exists": no tutorial shows, the
// inventory screen is hidden, no HUD (a payment is settled at once), no item mover. The random level
// events are this library's own (GameLevelEvent), so the level reads them directly.
//
// Choices (as StoreDayHooks): providers of Refs, so a destroyed instance counts as none; reset
// between tests through engine::StaticResets.

#include "engine/scene/ref.h"

#include <functional>

namespace engine {
class SceneObject;
}

namespace Velmont::Stockvale {

// TutorialUIManager.
class IPictureTutorialState {
public:
    virtual ~IPictureTutorialState() = default;
    virtual bool IsShowingTutorial() const = 0;
};

// InventoryUI.
class IInventoryScreen {
public:
    virtual ~IInventoryScreen() = default;
    virtual bool IsShown() const = 0;
};

// GameplayUI: the panels that settle a payment; they call `done` with true once the player is done.
class ICashierPanels {
public:
    virtual ~ICashierPanels() = default;
    virtual void ShowBillCashier(std::function<void(bool)> done) = 0;
    virtual void ShowCardCashier(std::function<void(bool)> done) = 0;
};

// ItemMover.
class IItemMoverState {
public:
    virtual ~IItemMoverState() = default;
    virtual bool HoldsItem() const = 0;
};

class StoreDayScreenHooks {
public:
    template <class T>
    using Provider = std::function<engine::Ref<T>()>;

    StoreDayScreenHooks() = delete;

    // An empty provider takes the hook back to "not provided".
    static void SetPictureTutorialState(Provider<IPictureTutorialState> provider);
    static void SetInventoryScreen(Provider<IInventoryScreen> provider);
    static void SetCashierPanels(Provider<ICashierPanels> provider);
    static void SetItemMover(Provider<IItemMoverState> provider);

    static bool IsShowingPictureTutorial();
    static bool IsInventoryScreenShown();
    // The HUD, or none.
    static engine::Ref<ICashierPanels> CashierPanels();
    static engine::Ref<IItemMoverState> ItemMover();

    static void ResetForTesting();
};

} // namespace Velmont::Stockvale
