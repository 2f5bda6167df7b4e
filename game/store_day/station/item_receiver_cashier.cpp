/*
 * Turns a dropped payment into a settled bill. DropAndAddItem takes the payment off the register's
 * list, and a positive answer from the panel starts one of two routines: SpawnMoneyChanges for a
 * bill, WaitForCardSwipe for a card. Once settled, both set the current bill to zero, print a
 * receipt and clear the progress a frame later. The finished flag they put on change and cards
 * keeps CanDropItem from taking those as payment again.
 */
#include "game/store_day/station/item_receiver_cashier.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/object.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/text.h"
#include "foundation/scene/scene_object_utils.h"
#include "game/store_day/items/draggable_misc.h"
#include "game/store_day/items/draggable_payment.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/level/store_day_screen_hooks.h"

#include <cmath>
#include <string>

namespace Velmont::Stockvale {

namespace {

engine::Ref<engine::Transform> OrOwn(engine::Ref<engine::Transform>& field, engine::Transform& own) {
    // The field is taken by reference so that a dead one is emptied here and later calls find it
    // unset.
    if (!field.IsAlive()) {
        field = {};
        return engine::Ref<engine::Transform>(own);
    }
    return field;
}

} // namespace

void ItemReceiver_Cashier::Reflect(engine::TypeBuilder<ItemReceiver_Cashier>& type) {
    type.Base<ItemDragReceiver>()
        .Field("_paymentCoolDown", &ItemReceiver_Cashier::_paymentCoolDown)
        .Field("_currentBill", &ItemReceiver_Cashier::_currentBill)
        .Field("_changesPosition", &ItemReceiver_Cashier::_changesPosition)
        .Field("_billText", &ItemReceiver_Cashier::_billText)
        .Field("_allowBill", &ItemReceiver_Cashier::_allowBill)
        .Field("_allowCard", &ItemReceiver_Cashier::_allowCard)
        .Field("_paymentTemplate", &ItemReceiver_Cashier::_paymentTemplate)
        .Field("_receiptTemplate", &ItemReceiver_Cashier::_receiptTemplate)
        .Field("_atmMachine", &ItemReceiver_Cashier::_atmMachine)
        .Field("_receiptPosition", &ItemReceiver_Cashier::_receiptPosition)
        .Field("_currentLevel", &ItemReceiver_Cashier::_currentLevel)
        .Field("_onScanningCards", &ItemReceiver_Cashier::_onScanningCards)
        .Field("_onFinishedScanningCard", &ItemReceiver_Cashier::_onFinishedScanningCard)
        .Field("_onWaitingForCash", &ItemReceiver_Cashier::_onWaitingForCash)
        .Field("_onHoldingChanges", &ItemReceiver_Cashier::_onHoldingChanges)
        .Field("_onProcessingProgress", &ItemReceiver_Cashier::_onProcessingProgress)
        .Field("_onReturnTooMuchChanges", &ItemReceiver_Cashier::_onReturnTooMuchChanges);
}

engine::Ref<ItemReceiver_Cashier> ItemReceiver_Cashier::CashierInstance() {
    return ItemDragReceiver::Find<ItemReceiver_Cashier>();
}

engine::Ref<engine::Transform> ItemReceiver_Cashier::ChangesPosition() {
    return OrOwn(_changesPosition, transform());
}

engine::Ref<engine::Transform> ItemReceiver_Cashier::ReceiptPosition() {
    return OrOwn(_receiptPosition, transform());
}

std::string ItemReceiver_Cashier::BillDisplayText(double bill) {
    // The negated test gives an empty text for NaN too. A bill of 2.5 shows as "$3", and one of
    // 0.4 as "$0" rather than empty.
    if (!(bill > 0.0))
        return std::string();
    return "$" + std::to_string(std::llround(bill)); // halves away from zero
}

bool ItemReceiver_Cashier::CanHoverItem(const engine::Ref<DraggableItem>& item) {
    (void)item;
    return false;
}

bool ItemReceiver_Cashier::CanDropItem(const engine::Ref<DraggableItem>& item) {
    const engine::Ref<DraggablePayment> payment = item.As<DraggablePayment>();
    return payment.IsAlive() && !payment->IsFinished() && ItemDragReceiver::CanDropItem(item);
}

void ItemReceiver_Cashier::DropAndAddItem(const engine::Ref<DraggableItem>& item) {
    ItemDragReceiver::DropAndAddItem(item);
    const engine::Ref<DraggablePayment> payment = item.As<DraggablePayment>();
    if (!payment.IsAlive() || payment->IsFinished())
        return;
    // The payment must not stay stored, because UpdateEvent reads a non-empty list as change being
    // held.
    RemoveItem(item);

    const engine::Ref<ItemReceiver_Cashier> self(this);
    const engine::Ref<ICashierPanels> hud = StoreDayScreenHooks::CashierPanels();
    switch (payment->PaymentType()) {
    case PaymentType::Card: {
        // The panel may answer much later, so the callback holds Refs and checks that the register
        // is still alive. An answer of false starts nothing and leaves the bill as it is.
        auto done = [self, payment](bool ok) {
            if (ok && self.IsAlive())
                self->cardSwipeRoutine = self->StartRoutine(WaitForCardSwipe(self, payment, self->_paymentCoolDown));
        };
        if (hud)
            hud->ShowCardCashier(done);
        else
            done(true);
        break;
    }
    case PaymentType::Bill: {
        // Read now, as the payment is destroyed before the callback needs its price.
        const double price = payment->Price();
        engine::Object::Destroy(payment->sceneObject());
        auto done = [self, price](bool ok) {
            // The change is worked out when the panel answers, from the bill as it stands then: a
            // payment of 50 against a bill of 37 gives 13.
            if (ok && self.IsAlive())
                self->StartRoutine(SpawnMoneyChanges(self, price - self->_currentBill, self->_paymentCoolDown));
        };
        if (hud)
            hud->ShowBillCashier(done);
        else
            done(true);
        break;
    }
    default:
        break;
    }
}

// The lambda captures nothing and looks the register up on each call, so it holds no pointer to a
// register that may be gone.
void ItemReceiver_Cashier::OnEnableEvent() {
    // The scanner adds to the bill of whichever register is current.
    StoreDayHooks::SetCashRegister([] { return engine::Ref<ICashRegisterBill>(CashierInstance()); });
    SetProgress(0.0f);
}

void ItemReceiver_Cashier::UpdateEvent() {
    _onHoldingChanges.Invoke(!ListStoringItems().empty());
    if (engine::TextGraphic* text = _billText.TryGet())
        text->SetText(BillDisplayText(_currentBill));
    if (_atmMachine.IsSet())
        Kestrov::EngineExtension::SceneObjectUtils::SetSceneObjectActive(_atmMachine, _allowCard);
}

void ItemReceiver_Cashier::OnDisableEvent() {
    // A stopped routine does not reach its own ending, so StopSwipeCard does that cleanup here.
    StopRoutine(cardSwipeRoutine);
    StopSwipeCard();
}

void ItemReceiver_Cashier::StopSwipeCard() {
    cardSwipeRoutine = {};
    _onScanningCards.Invoke(false);
    SetProgress(0.0f);
}

void ItemReceiver_Cashier::SetProgress(float value) {
    _onProcessingProgress.Invoke(value);
}

void ItemReceiver_Cashier::PrintReceipt() {
    if (!_receiptTemplate.IsAlive())
        return;
    const engine::Ref<DraggableMisc> receipt =
        engine::Instantiate(_receiptTemplate, ReceiptPosition()->position(), engine::Quaternion::identity);
    receipt->SetType(DraggableMiscType::Receipt);
    receipt->sceneObject().SetActive(true);
}

engine::Routine ItemReceiver_Cashier::SpawnMoneyChanges(engine::Ref<ItemReceiver_Cashier> cashier, double amount,
                                                        float delay) {
    // A payment that is exact or too small gives no change and skips the wait, but still clears
    // the bill and prints a receipt.
    if (amount <= 0.0) {
        cashier->_currentBill = 0.0;
        cashier->PrintReceipt();
        co_await engine::NextFrame{};
        cashier->SetProgress(0.0f);
        co_return;
    }
    cashier->_onWaitingForCash.Invoke(true);
    float remaining = delay;
    cashier->SetProgress(0.0f);
    // A delay of zero skips the loop, so there is no division by zero. With a delay of 2, progress
    // is 0.25 once 0.5 s has passed. The last step can overshoot: 0.01 s too far gives 1.005,
    // which the call after the loop sets back to 1.
    while (remaining > 0.0f) {
        remaining -= engine::Time::deltaTime();
        cashier->SetProgress(1.0f - remaining / delay);
        co_await engine::NextFrame{};
    }
    cashier->SetProgress(1.0f);
    cashier->_onWaitingForCash.Invoke(false);
    cashier->_currentBill = 0.0;
    if (cashier->_paymentTemplate.IsAlive()) {
        const engine::Ref<DraggablePayment> change = engine::Instantiate(cashier->_paymentTemplate);
        // Being in the stored list is what makes UpdateEvent report held change.
        cashier->AddItem(change);
        change->transform().SetParent(cashier->ChangesPosition().TryGet(), false);
        // A local position of zero is the changes spot only once the parent is set, so this
        // follows SetParent.
        change->transform().SetLocalPosition(engine::Vector3());
        change->SetPrice(amount);
        // CanDropItem refuses finished payments, so the change cannot be used to pay. Price and
        // flag are set before the copy is activated.
        change->SetIsFinished(true);
        change->sceneObject().SetActive(true);
    }
    cashier->PrintReceipt();
    co_await engine::NextFrame{};
    cashier->SetProgress(0.0f);
}

engine::Routine ItemReceiver_Cashier::WaitForCardSwipe(engine::Ref<ItemReceiver_Cashier> cashier,
                                                       engine::Ref<DraggablePayment> card, float delay) {
    if (!card.IsAlive() || card->PaymentType() != PaymentType::Card) {
        // DropAndAddItem assigns cardSwipeRoutine from the result of StartRoutine, and
        // StopSwipeCard clears it. Waiting a frame puts the clearing after the assignment.
        co_await engine::NextFrame{};
        cashier->StopSwipeCard();
        co_return;
    }
    cashier->_onScanningCards.Invoke(true);
    float remaining = delay;
    cashier->SetProgress(0.0f);
    while (remaining > 0.0f) {
        remaining -= engine::Time::deltaTime();
        cashier->SetProgress(1.0f - remaining / delay);
        co_await engine::NextFrame{};
    }
    cashier->SetProgress(1.0f);
    cashier->_currentBill = 0.0;
    cashier->_onScanningCards.Invoke(false);
    // The card may have been destroyed during the wait. The bill is cleared and the receipt
    // printed either way; the finish event and the flag need a live card.
    if (card.IsAlive()) {
        cashier->_onFinishedScanningCard.Invoke();
        card->SetIsFinished(true);
    }
    cashier->PrintReceipt();
    co_await engine::NextFrame{};
    cashier->StopSwipeCard();
}

} // namespace Velmont::Stockvale
