/*
 * Leads the player through restocking with a pointing hand, in a long one-time form and a short
 * repeatable one. Both coroutines read the HUD through RestockHud and follow its controls with
 * PositionOr and MoveHand. The long form passes through the storage, card, restock and close
 * phases in that order, and its later phases depend on whether a card was pointed at. The
 * IsRunnable tests say when a hint may start. The routines test their references again as they go,
 * since a control can disappear between two waits.
 */
#include "game/screens/tutorials/tutorial_restock_steps.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/widgets/button.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/item_data.h"
#include "game/core/save/player_data.h"
#include "game/core/ui/ui_base.h"
#include "game/core/ui/ui_base_helper.h"
#include "game/screens/hud/gameplay_ui.h"
#include "game/screens/inventory/inventory_ui.h"
#include "game/screens/inventory/inventory_ui_card.h"
#include "game/screens/tutorials/tutorial_object.h"
#include "game/store_day/level/game_level.h"

#include <optional>

namespace Velmont::Stockvale {

namespace {

using PositionFunc = TutorialActions::PositionFunc;
using Condition = TutorialActions::Condition;

constexpr float kPulse = 1.0f;
const engine::Vector2 kScale(1.0f, 1.2f);
// Half a turn about z, used for the storage and restock buttons; the cards and the close button
// get the zero rotation instead.
const engine::Vector3 kPointDown(0.0f, 0.0f, 180.0f);

// Falls back from the target to the hand's own position, then to the origin. Moving the hand to
// this result therefore leaves it where it is when the button has gone, instead of throwing it
// into a corner.
template <class T>
engine::Vector3 PositionOr(const engine::Ref<T>& target, const engine::Ref<engine::SceneObject>& hand) {
    if (target.IsAlive())
        return target->transform().position();
    return hand.IsAlive() ? hand->transform().position() : engine::Vector3();
}

void PointHand(const engine::Ref<engine::SceneObject>& hand, const engine::Vector3& euler) {
    if (hand.IsAlive())
        hand->transform().SetLocalEulerAngles(euler);
}

void MoveHand(const engine::Ref<engine::SceneObject>& hand, const engine::Vector3& position) {
    if (hand.IsAlive())
        hand->transform().SetPosition(position);
}

// The bound is exclusive, so passing 1 asks for zero buyers. Without a level the answer is false,
// which keeps both hints from starting before one exists.
bool LevelHasNoBuyer(std::int32_t below) {
    const engine::Ref<GameLevel> level = GameLevel::Instance();
    return level && level->CustomerBuyerCount() < below;
}

} // namespace

engine::Ref<GameplayUI> RestockHud::GameplayUI() {
    // Inside RestockHud the plain name means this member function, so the class has to be
    // qualified with its namespace.
    return Stockvale::GameplayUI::Instance();
}

// A missing HUD gives an empty reference rather than a null access, so callers need to test only
// the result.
engine::Ref<InventoryUI> RestockHud::InventoryUI() {
    const engine::Ref<Stockvale::GameplayUI> hud = GameplayUI();
    return hud ? hud->InventoryUI() : engine::Ref<Stockvale::InventoryUI>();
}

engine::Ref<engine::Button> RestockHud::ButtonStorage() {
    const engine::Ref<Stockvale::GameplayUI> hud = GameplayUI();
    return hud ? hud->ButtonInGameStorage() : engine::Ref<engine::Button>();
}

bool RestockHud::ReferenceCheck() {
    return GameplayUI().IsAlive() && InventoryUI().IsAlive() && ButtonStorage().IsAlive();
}

// A missing inventory screen counts as not shown. The storage loops therefore test ReferenceCheck
// as well; this test alone would keep them tapping with no screen left to open.
bool RestockHud::IsInventoryShown() {
    const engine::Ref<Stockvale::InventoryUI> inventory = InventoryUI();
    return inventory && UIBaseHelper::GetShownState(engine::Ref<engine::SceneObject>(&inventory->sceneObject()));
}

// --- Tutorial_RestockItemInGameFull ---

void Tutorial_RestockItemInGameFull::Reflect(engine::TypeBuilder<Tutorial_RestockItemInGameFull>& type) {
    type.Base<TutorialActions>();
}

bool Tutorial_RestockItemInGameFull::IsRunnable() const {
    return GameManager::HasRestockMechanics() && ReferenceCheck() && LevelHasNoBuyer(1);
}

// The comparison is strict because the count already chosen uses up room: with room for 2, a card
// at 1 can still go up, while a card at 2 cannot. The reference checks come first because the
// return expression dereferences the button.
bool Tutorial_RestockItemInGameFull::CanRaise(const engine::Ref<InventoryUI_Card>& card) {
    if (!card.IsAlive() || !card->ButtonIncreaseStock().IsAlive() || !card->DisplayingItem().IsValid())
        return false;
    return card->ButtonIncreaseStock()->interactable() &&
           GameManager::GetMaxCanRestock(card->DisplayingItem()) > card->RestockingCount();
}

// The early return comes before the free units and before the hand is shown, so a failed start has
// nothing to undo. Past that point every path runs down to the shared cleanup at the end, unless
// the routine is stopped from outside.
engine::Routine Tutorial_RestockItemInGameFull::RunRoutine(TutorialHelperObjects helperObjects) {
    const engine::Ref<engine::SceneObject> hand = helperObjects.handObject;
    const engine::Ref<TutorialObject> runner = helperObjects.tutorialObject;
    if (!ReferenceCheck() || !hand)
        co_return;
    // Low stock topped up for free.
    PlayerData& player = GameManager::GlobalPlayerData();
    // Goods are collected first and restocked afterwards, so the item list is not being walked
    // while stock changes. The limit is inclusive: 3 in stock becomes 7, while 4 stays 4.
    std::vector<GoodsItem> low;
    for (const std::shared_ptr<ItemData>& data : player.ListItemsData()) {
        if (data && GameManager::GetStockCount(data->Item()) <= kLowStock)
            low.push_back(data->Item());
    }
    for (const GoodsItem& goods : low)
        player.RestockItem(goods, kFreeUnits, std::nullopt);

    hand->SetActive(true);
    // Placed before the half-second wait, so the hand does not spend that time at its previous
    // position.
    MoveHand(hand, PositionOr(ButtonStorage(), hand));
    PointHand(hand, kPointDown);
    if (runner)
        runner->SetTargetFocus(
            engine::Ref<engine::Transform>(ButtonStorage() ? &ButtonStorage()->transform() : nullptr), false);
    co_await engine::WaitSeconds{0.5f};

    // The storage button, until the inventory screen is open.
    const auto storagePhase = [this, hand] {
        return ReferenceCheck() && hand.IsAlive() && !RestockHud::IsInventoryShown();
    };
    while (storagePhase()) {
        const PositionFunc onStorage = [this, hand] { return PositionOr(ButtonStorage(), hand); };
        // Also moves the hand at each evaluation, so it follows the button if the layout shifts.
        // The later conditions do the same for their own controls.
        const Condition inStoragePhase = [this, hand, storagePhase] {
            MoveHand(hand, PositionOr(ButtonStorage(), hand));
            return storagePhase();
        };
        co_await ClickAt(hand, onStorage, kScale, kPulse, false, inStoragePhase);
    }

    engine::Ref<Stockvale::InventoryUI> inventory = InventoryUI();
    // The storage loop also ends when a reference is lost, so an open inventory screen cannot be
    // assumed here.
    if (inventory && hand) {
        PointHand(hand, engine::Vector3());
        // The cards, one after another, while there is one to raise.
        std::optional<GoodsItem> remembered;
        // Searches from the start of the list on each pass and takes the first card that is still
        // at zero and can be raised. A raised card fails the count test, so with two cards at 0
        // the passes choose the first, then the second, then none, which ends the loop.
        while (hand) {
            inventory = InventoryUI();
            engine::Ref<InventoryUI_Card> card;
            if (inventory) {
                for (const engine::Ref<InventoryUI_Card>& candidate : inventory->ListCards()) {
                    if (CanRaise(candidate) && candidate->RestockingCount() < 1) {
                        card = candidate;
                        break;
                    }
                }
            }
            if (!card)
                break;
            const engine::Ref<engine::Button> increase = card->ButtonIncreaseStock();
            if (engine::EventSystem* events = engine::EventSystem::current())
                events->SetSelectedGameObject(engine::Ref<engine::SceneObject>(&increase->sceneObject()));
            // Set only once a card has been pointed at. If it stays empty, the restock and close
            // phases are both skipped and the routine ends with the inventory screen open.
            remembered = card->DisplayingItem();
            if (runner)
                runner->SetTargetFocus(engine::Ref<engine::Transform>(&card->transform()), false);
            const PositionFunc onIncrease = [increase, hand] { return PositionOr(increase, hand); };
            // Also turns false when the card can no longer be raised, for example when the coins
            // run out during the wait. The next search then passes over that card.
            const Condition untilRaised = [card, increase, hand] {
                MoveHand(hand, PositionOr(increase, hand));
                return card.IsAlive() && card->RestockingCount() <= 0 && CanRaise(card);
            };
            co_await ClickAt(hand, onIncrease, kScale, kPulse, true, untilRaised);
        }

        inventory = InventoryUI();
        if (remembered && inventory && inventory->ButtonRestock() && hand) {
            // The restock button: its click ends the phase, whatever the restock itself does.
            const engine::Ref<engine::Button> restock = inventory->ButtonRestock();
            bool done = false;
            // The action refers to a local flag of this routine, so it must be cleared before the
            // routine ends; a later call would write to a variable that is gone.
            arbitraryAction = [&done] { done = true; };
            const auto token = restock->onClick().AddListener([this] { ArbitraryInvokeAction(); });
            if (runner)
                runner->SetTargetFocus(engine::Ref<engine::Transform>(&restock->transform()), false);
            PointHand(hand, kPointDown);
            const PositionFunc onRestock = [restock, hand] { return PositionOr(restock, hand); };
            const Condition untilPressed = [restock, hand, &done] {
                MoveHand(hand, PositionOr(restock, hand));
                return !done;
            };
            co_await ClickAt(hand, onRestock, kScale, kPulse, true, untilPressed);
            arbitraryAction = nullptr;
            // The button may have been destroyed during the wait, so the listener is removed only
            // if it still exists.
            if (restock)
                restock->onClick().RemoveListener(token);
        }

        inventory = InventoryUI();
        if (remembered && inventory && inventory->ButtonClose() && hand) {
            const engine::Ref<engine::Button> close = inventory->ButtonClose();
            if (runner)
                runner->SetTargetFocus(engine::Ref<engine::Transform>(&close->transform()), false);
            PointHand(hand, engine::Vector3());
            const PositionFunc onClose = [close, hand] { return PositionOr(close, hand); };
            const Condition whileOpen = [close, hand] {
                MoveHand(hand, PositionOr(close, hand));
                return RestockHud::IsInventoryShown() && close.IsAlive();
            };
            co_await ClickAt(hand, onClose, kScale, kPulse, true, whileOpen);
        }
    }
    // Shared by all phases, including skipped ones: the hand is hidden and the focus emptied, so
    // neither outlives the walkthrough.
    if (hand)
        hand->SetActive(false);
    if (runner)
        runner->SetTargetFocus(engine::Ref<engine::Transform>(), false);
}

// Covers a close in the middle of the restock phase, when the routine has not reached its own
// reset and the action still refers to its local flag.
void Tutorial_RestockItemInGameFull::OnTutorialClosed() {
    arbitraryAction = nullptr;
}

// --- Tutorial_RestockItemInGame ---

void Tutorial_RestockItemInGame::Reflect(engine::TypeBuilder<Tutorial_RestockItemInGame>& type) {
    type.Base<Tutorial_Gameplay>();
}

// One item with stock is enough to refuse. Null entries are skipped, so a list without usable
// items counts as out of stock.
bool Tutorial_RestockItemInGame::IsRunnable() const {
    if (!GameManager::HasRestockMechanics())
        return false;
    for (const std::shared_ptr<ItemData>& data : GameManager::GlobalPlayerData().ListItemsData()) {
        if (data && GameManager::GetStockCount(data->Item()) > 0)
            return false;
    }
    return ReferenceCheck() && LevelHasNoBuyer(1) && !IsGameplayLocked();
}

engine::Routine Tutorial_RestockItemInGame::RunRoutine(TutorialHelperObjects helperObjects) {
    const engine::Ref<engine::SceneObject> hand = helperObjects.handObject;
    if (!ReferenceCheck() || !hand)
        co_return;
    hand->SetActive(true);
    MoveHand(hand, PositionOr(ButtonStorage(), hand));
    PointHand(hand, kPointDown);
    // No condition is handed to ClickAt here, so an opened inventory screen is noticed only after
    // the current tap and the half-second pause that follows it.
    while (ReferenceCheck() && hand && !RestockHud::IsInventoryShown()) {
        const PositionFunc onStorage = [this, hand] { return PositionOr(ButtonStorage(), hand); };
        co_await ClickAt(hand, onStorage, kScale, kPulse, false);
        co_await engine::WaitSecondsRealtime{0.5f};
    }
    if (hand)
        hand->SetActive(false);
}

} // namespace Velmont::Stockvale
