#pragma once
// The two restock hints of the idle-hint runner, both with the UI hand over the level HUD:
// Tutorial_RestockItemInGameFull, the one-time walkthrough that tops up low stock for free and leads
// the player through the storage button, the inventory screen's increase-stock buttons card by card,
// the restock button and the close button with the gameplay locked; and Tutorial_RestockItemInGame,
// the repeatable reminder, for a shop out of every goods, to open the storage.
//
// Choices:
// - A card is pointed at only while the player can raise its restock count (room left in stock and
//   coins for one more unit, the card's increase button being interactable); otherwise the
//   walkthrough, which locks play and ignores touches, would wait on it for ever.

#include "engine/scene/ref.h"
#include "game/screens/tutorials/tutorial_actions.h"

namespace engine {
class Button;
}

namespace Velmont::Stockvale {

class GameplayUI;
class InventoryUI;
class InventoryUI_Card;

// What both restock steps read of the HUD, afresh on each call.
struct RestockHud {
    static engine::Ref<Velmont::Stockvale::GameplayUI> GameplayUI();
    static engine::Ref<Velmont::Stockvale::InventoryUI> InventoryUI();
    static engine::Ref<engine::Button> ButtonStorage();
    // The HUD, its inventory screen and its storage button exist.
    static bool ReferenceCheck();
    static bool IsInventoryShown();
};

class Tutorial_RestockItemInGameFull : public TutorialActions {
public:
    static constexpr std::int32_t kLowStock = 3;
    static constexpr std::int32_t kFreeUnits = 4;

    static void Reflect(engine::TypeBuilder<Tutorial_RestockItemInGameFull>& type);
    engine::Ref<Velmont::Stockvale::GameplayUI> GameplayUI() const { return RestockHud::GameplayUI(); }
    engine::Ref<Velmont::Stockvale::InventoryUI> InventoryUI() const { return RestockHud::InventoryUI(); }
    engine::Ref<engine::Button> ButtonStorage() const { return RestockHud::ButtonStorage(); }
    bool ReferenceCheck() const { return RestockHud::ReferenceCheck(); }

    bool IsRunnable() const override;
    Velmont::Stockvale::TutorialType TutorialType() const override { return TutorialType::UI; }
    bool OneTimeTutorial() const override { return true; }
    bool CanBeInterrupted() const override { return false; }
    bool LockGamePlay() const override { return true; }
    engine::Routine RunRoutine(TutorialHelperObjects helperObjects) override;
    void OnTutorialClosed() override;

    // A card the player can be led to raise now.
    static bool CanRaise(const engine::Ref<InventoryUI_Card>& card);
};

class Tutorial_RestockItemInGame : public Tutorial_Gameplay {
public:
    static void Reflect(engine::TypeBuilder<Tutorial_RestockItemInGame>& type);
    engine::Ref<Velmont::Stockvale::GameplayUI> GameplayUI() const { return RestockHud::GameplayUI(); }
    engine::Ref<Velmont::Stockvale::InventoryUI> InventoryUI() const { return RestockHud::InventoryUI(); }
    engine::Ref<engine::Button> ButtonStorage() const { return RestockHud::ButtonStorage(); }
    bool ReferenceCheck() const { return RestockHud::ReferenceCheck(); }

    bool IsRunnable() const override;
    Velmont::Stockvale::TutorialType TutorialType() const override { return TutorialType::UI; }
    engine::Routine RunRoutine(TutorialHelperObjects helperObjects) override;
};

} // namespace Velmont::Stockvale
