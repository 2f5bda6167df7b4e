/*
 * Plays a day by polling: a step reads the level, the HUD and the live items afresh, acts on the
 * first rule that matches and returns, so the order of the rules is their priority. Actions go
 * through the StoreDayHand, which also runs the frames. The one thing remembered between steps to
 * choose an action is the card last carried to the register; the public counters and flags are
 * only a record. OperationsHand is the hand that calls the items' and panels' operations directly,
 * with no pointer input.
 */
#include "app/store_day_player.h"

#include "engine/runtime/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/common/utils.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/hud/cashier_game_ui.h"
#include "game/screens/hud/customer_ui.h"
#include "game/screens/hud/gameplay_ui.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/customers/item_receiver_customer.h"
#include "game/store_day/items/draggable_bag.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/items/draggable_misc.h"
#include "game/store_day/items/draggable_payment.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/station/bag_slots.h"
#include "game/store_day/station/item_receiver_bag.h"
#include "game/store_day/station/item_receiver_bag_holder.h"
#include "game/store_day/station/item_receiver_cashier.h"
#include "game/store_day/station/item_receiver_price_tag_scanner.h"
#include "game/store_day/station/item_receiver_trash_can.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace Velmont::Stockvale::App {

using engine::Ref;
using engine::Vector3;

namespace {

// Where a receiver is now.
template <typename T>
std::function<Vector3()> PositionOf(Ref<T> receiver) {
    // The position is read at each call, not when the function is made, so a carry follows a
    // receiver that moves.
    return [receiver] { return receiver->transform().position(); };
}

std::function<Vector3()> CartOf(Ref<Customer> customer) {
    return [customer] { return customer->CartAndWallet()->transform().position(); };
}

} // namespace

// The start is read before the pick-up, and the target is asked again for each of the four moves
// (1/4, 2/4, 3/4, 4/4), so the last move lands on where the target is at that moment.
void OperationsHand::Carry(const Ref<DraggableItem>& item, const std::function<Vector3()>& target, double holdSeconds) {
    const Vector3 start = item->transform().position();
    item->OnItemPickUp();
    for (int i = 1; i <= 4; ++i) {
        item->transform().SetPosition(Vector3::Lerp(start, target(), static_cast<float>(i) / 4.0f));
        Step(StoreDayPlayer::kDt);
    }
    // The small margin stops rounding in the summed frame times from adding a frame: 0.7 s is
    // meant to be 14 frames of 0.05 s. A hold of 0 runs none.
    for (double held = 0.0; held < holdSeconds - 1e-9; held += StoreDayPlayer::kDt)
        Step(StoreDayPlayer::kDt);
    // The frames run above may have destroyed the item, so it is put down only if still alive.
    if (item.IsAlive())
        item->OnItemPutDown();
}

void OperationsHand::TapBagSlot(const Vector3& point) {
    ItemReceiverPointerData tap;
    tap.clickWorldPos = point;
    GameLevel::Instance()->BagSlot()->OnTouchDown(tap);
}

// Panel and button name are ignored here; the operation runs at once and no frame passes.
void OperationsHand::PressPanelButton(const Ref<CashierGameUI>&, const std::string&,
                                      const std::function<void()>& operation) {
    operation();
}

// The hand is kept by reference and must outlive the player.
StoreDayPlayer::StoreDayPlayer(StoreDayHand& hand, Ref<GameLevel> level, Ref<GameplayUI> hud)
    : _hand(hand), _level(std::move(level)), _hud(std::move(hud)) {}

// A panel whose scene object has no UIBase counts as not shown.
bool StoreDayPlayer::IsShown(const Ref<CashierGameUI>& panel) {
    const Ref<UIBase> base = UIBase::Find(Ref<engine::SceneObject>(&panel->sceneObject()));
    return base && base->IsShown();
}

// Pays greedily from the largest value down. For a bill of 7.37 paid with 10, 263 cents become 2,
// 0.5, 0.1 and three times 0.01. With nothing to give back, only the submit is pressed.
void StoreDayPlayer::GiveChange(const Ref<CashierGameUI>& panel) {
    const double bill = Utils::RoundFraction(_level->Cashier()->CurrentBill(), 2);
    // Whole cents keep the loop below exact; rounding matters because a difference such as 2.63
    // may come out slightly under 263 when multiplied.
    long cents = std::lround((panel->CustomerMoney() - bill) * 100.0);
    // Must stay in descending order and end with 1, so that no remainder is left. The text
    // completes the button's name.
    const std::pair<long, const char*> denominations[] = {{2000, "20"}, {1000, "10"}, {500, "5"},   {200, "2"},
                                                          {100, "1"},   {50, "0.5"},  {25, "0.25"}, {10, "0.1"},
                                                          {5, "0.05"},  {1, "0.01"}};
    for (const auto& [value, name] : denominations) {
        for (; cents >= value; cents -= value) {
            const double amount = static_cast<double>(value) / 100.0;
            _hand.PressPanelButton(panel, std::string("Money ") + name, [panel, amount] { panel->AddMoney(amount); });
        }
    }
    Submit(panel);
    ++cashSettled;
}

// Types the bill with two decimals, a key per character: 12.5 is pressed as 1, 2, the point, 5, 0.
void StoreDayPlayer::TypeBill(const Ref<CashierGameUI>& panel) {
    char typed[32];
    std::snprintf(typed, sizeof typed, "%.2f", Utils::RoundFraction(_level->Cashier()->CurrentBill(), 2));
    for (const char* key = typed; *key != '\0'; ++key) {
        const std::string digit(1, *key);
        _hand.PressPanelButton(panel, "Key " + digit, [panel, digit] { panel->AppendDigitalChanges(digit); });
    }
    Submit(panel);
    ++cardsSettled;
}

void StoreDayPlayer::Submit(const Ref<CashierGameUI>& panel) {
    _hand.PressPanelButton(panel, "Submit", [panel] { panel->SubmitChange(); });
    _hand.Step(kDt);
    // Looked at one frame after the submit. Once false, it stays false for the later panels.
    panelsHidAfterSubmit = panelsHidAfterSubmit && !IsShown(panel);
    ++settled;
}

void StoreDayPlayer::Carry(const Ref<DraggableItem>& item, const std::function<Vector3()>& target, double holdSeconds) {
    _hand.Carry(item, target, holdSeconds);
    ++handActions;
    _hand.Step(kDt); // what the drop destroyed is gone before the next look
}

// Waits 24 frames of 0.05 s, 1.2 s in all. A next look that found neither an open nor a closed bag
// would tap again.
void StoreDayPlayer::TakeBag(const Vector3& slot) {
    _hand.TapBagSlot(slot);
    ++handActions;
    // The bag comes out of its slot.
    for (int i = 0; i < 24; ++i)
        _hand.Step(kDt);
}

void StoreDayPlayer::Step() {
    // Panels come before everything else, and a shown one is settled whole within this step.
    if (IsShown(_hud->PanelBillCashier())) {
        GiveChange(_hud->PanelBillCashier());
        return;
    }
    if (IsShown(_hud->PanelCardCashier())) {
        TypeBill(_hud->PanelCardCashier());
        return;
    }
    const Ref<Customer> customer = _level->CurrentCustomer();
    if (customer) {
        const Ref<CustomerUI> overhead = customer->sceneObject().GetComponentInChildren<CustomerUI>();
        overheadSeen = overheadSeen || (overhead && overhead->ParentCustomer() == customer);
    }
    const Ref<ItemReceiver_Cashier> cashier = _level->Cashier();
    const Ref<ItemReceiver_BagHolder> holder = ItemDragReceiver::Find<ItemReceiver_BagHolder>();
    Ref<ItemReceiver_Bag> openBag;
    Ref<ItemReceiver_Bag> closedBag;
    // Bags that are neither open nor closed, or already given away, are left out; if several
    // match, the last one found is used.
    for (const Ref<ItemReceiver_Bag>& bag : ItemDragReceiver::FindAll<ItemReceiver_Bag>()) {
        if (bag->IsBagOpenned())
            openBag = bag;
        else if (bag->IsBagClosed() && !bag->IsGivenToCustomer())
            closedBag = bag;
    }
    // Spoilage is tested first, so spoiled goods are never scanned or packed. Priced goods with no
    // open bag are passed over, letting the loop reach others that still need a scan.
    for (const Ref<DraggableGoods>& goods : DraggableItem::FindAll<DraggableGoods>()) {
        if (!goods->Draggable())
            continue;
        if (goods->IsSpoil()) {
            Carry(goods, PositionOf(_level->TrashCan()));
            ++trashed;
            return;
        }
        if (!goods->IsMarkedForPrice()) {
            Carry(goods, PositionOf(_level->Scanner()), 0.7); // held over the scanner
            return;
        }
        if (openBag) {
            Carry(goods, PositionOf(holder));
            ++sold;
            return;
        }
    }
    // Reached only when no goods could be acted on. A customer who needs no particular bag type
    // gets a plastic one.
    if (customer && !customer->IsBrowser() && !openBag && !closedBag && !customer->ReceivedItems()) {
        const BagType type = CustomerUtils::GetCustomerNeedsBag(customer);
        TakeBag(_level->BagSlot()->GetBagPosition(type == BagType::None ? BagType::Plastic : type)->position());
        return;
    }
    if (customer && closedBag && customer->CartAndWallet()->AllowDropBagAndCash()) {
        Carry(closedBag->DraggableFeature(), CartOf(customer));
        return;
    }
    // A card given to the register is swiped once its bill is typed: wait for the swipe to end.
    if (_cardAtRegister.IsAlive() && !_cardAtRegister->IsFinished()) {
        // Going on to the loop below could carry the same unfinished card to the register again.
        _hand.Step(kDt);
        return;
    }
    // A payment can travel twice: unfinished to the register, then finished back to the customer's
    // cart, which counts as change.
    for (const Ref<DraggablePayment>& payment : DraggableItem::FindAll<DraggablePayment>()) {
        if (!payment->Draggable())
            continue;
        if (!payment->IsFinished() && cashier) {
            // Noted before the carry, since frames run during it. Cash is not tracked.
            if (payment->PaymentType() == PaymentType::Card)
                _cardAtRegister = payment;
            Carry(payment, PositionOf(cashier));
            ++payments;
            return;
        }
        if (payment->IsFinished() && customer && customer->CartAndWallet()->AllowDropBagAndCash()) {
            Carry(payment, CartOf(customer));
            ++changes;
            return;
        }
    }
    for (const Ref<DraggableMisc>& receipt : DraggableItem::FindAll<DraggableMisc>()) {
        if (receipt->Draggable() && customer && customer->CartAndWallet()->AllowDropBagAndCash()) {
            Carry(receipt, CartOf(customer));
            ++receipts;
            return;
        }
    }
    // Game time must advance even when idle, or the time limit of the day's loop would never be
    // reached.
    _hand.Step(kDt);
}

// The conditions are tested between steps only, so the last action may run past the limit, by over
// a second for a bag tap. An empty stop function is not called.
void StoreDayPlayer::PlayUntilTheDayEnds(double maxSeconds, const std::function<bool()>& stop) {
    const double until = engine::Time::timeAsDouble() + maxSeconds;
    while (_level->CurrentGameState() == GameState::Started && engine::Time::timeAsDouble() < until &&
           !(stop && stop()))
        Step();
}

} // namespace Velmont::Stockvale::App
