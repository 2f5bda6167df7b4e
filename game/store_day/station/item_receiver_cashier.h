#pragma once
// ItemReceiver_Cashier: the cash register. It keeps the current customer's bill (the scanner adds
// the profit of each scanned goods item), takes the customer's payment, has the HUD's change or card
// panel settle it (at once without a HUD), then after its processing time produces the change or
// finishes the card where it lies, resets the bill and prints the receipt.

#include "engine/reflect/fwd.h"
#include "engine/runtime/routine.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "foundation/events/bool_events_group.h"
#include "foundation/events/typed_events.h"
#include "game/store_day/drag/item_drag_receiver.h"
#include "game/store_day/station/store_day_hooks.h"

namespace engine {
class TextGraphic;
class Transform;
} // namespace engine

namespace Velmont::Stockvale {

class DraggableMisc;
class DraggablePayment;
class GameLevel;

class ItemReceiver_Cashier : public ItemDragReceiver, public ICashRegisterBill {
public:
    static void Reflect(engine::TypeBuilder<ItemReceiver_Cashier>& type);

    // The first live registered cash register.
    static engine::Ref<ItemReceiver_Cashier> CashierInstance();

    float PaymentCoolDown() const noexcept { return _paymentCoolDown; }
    void SetPaymentCoolDown(float value) noexcept { _paymentCoolDown = value; }
    double CurrentBill() const override { return _currentBill; }
    void SetCurrentBill(double value) override { _currentBill = value; }
    // The register's own transform (forgetting the field) when unset or gone.
    engine::Ref<engine::Transform> ChangesPosition();
    void SetChangesPosition(engine::Ref<engine::Transform> value) { _changesPosition = std::move(value); }
    const engine::Ref<engine::TextGraphic>& BillText() const noexcept { return _billText; }
    void SetBillText(engine::Ref<engine::TextGraphic> value) { _billText = std::move(value); }
    bool AllowBill() const noexcept { return _allowBill; }
    void SetAllowBill(bool value) noexcept { _allowBill = value; }
    bool AllowCard() const noexcept { return _allowCard; }
    void SetAllowCard(bool value) noexcept { _allowCard = value; }
    const engine::Ref<DraggablePayment>& PaymentTemplate() const noexcept { return _paymentTemplate; }
    void SetPaymentTemplate(engine::Ref<DraggablePayment> value) { _paymentTemplate = std::move(value); }
    const engine::Ref<DraggableMisc>& MiscItemTemplate() const noexcept { return _receiptTemplate; }
    void SetMiscItemTemplate(engine::Ref<DraggableMisc> value) { _receiptTemplate = std::move(value); }
    const engine::Ref<engine::Transform>& AtmMachine() const noexcept { return _atmMachine; }
    void SetAtmMachine(engine::Ref<engine::Transform> value) { _atmMachine = std::move(value); }
    // Falls back as ChangesPosition does.
    engine::Ref<engine::Transform> ReceiptPosition();
    void SetReceiptPosition(engine::Ref<engine::Transform> value) { _receiptPosition = std::move(value); }
    const engine::Ref<GameLevel>& CurrentLevel() const noexcept { return _currentLevel; }
    void SetCurrentLevel(engine::Ref<GameLevel> value) { _currentLevel = std::move(value); }
    Kestrov::Utilities::BoolEventsGroup& OnScanningCards() noexcept { return _onScanningCards; }
    engine::SceneEvent<>& OnFinishedScanningCard() noexcept { return _onFinishedScanningCard; }
    Kestrov::Utilities::BoolEventsGroup& OnWaitingForCash() noexcept { return _onWaitingForCash; }
    Kestrov::Utilities::BoolEventsGroup& OnHoldingChanges() noexcept { return _onHoldingChanges; }
    Kestrov::Utilities::FloatEvent& OnProcessingProgress() noexcept { return _onProcessingProgress; }
    engine::SceneEvent<>& OnReturnTooMuchChanges() noexcept { return _onReturnTooMuchChanges; }

    // The bill as the register shows it: "$" and the bill rounded to whole coins, empty for none.
    static std::string BillDisplayText(double bill);

    bool CanHoverItem(const engine::Ref<DraggableItem>& item) override;
    bool CanDropItem(const engine::Ref<DraggableItem>& item) override;
    void DropAndAddItem(const engine::Ref<DraggableItem>& item) override;

protected:
    void OnEnableEvent() override;
    void UpdateEvent() override;
    void OnDisableEvent() override;

private:
    void StopSwipeCard();
    void PrintReceipt();
    void SetProgress(float value);
    static engine::Routine SpawnMoneyChanges(engine::Ref<ItemReceiver_Cashier> cashier, double amount, float delay);
    static engine::Routine WaitForCardSwipe(engine::Ref<ItemReceiver_Cashier> cashier,
                                            engine::Ref<DraggablePayment> card, float delay);

    float _paymentCoolDown = 2.0f;
    double _currentBill = 0.0;
    engine::Ref<engine::Transform> _changesPosition;
    engine::Ref<engine::TextGraphic> _billText;
    bool _allowBill = true;
    bool _allowCard = true;
    engine::Ref<DraggablePayment> _paymentTemplate;
    engine::Ref<DraggableMisc> _receiptTemplate;
    engine::Ref<engine::Transform> _atmMachine;
    engine::Ref<engine::Transform> _receiptPosition;
    engine::Ref<GameLevel> _currentLevel;
    Kestrov::Utilities::BoolEventsGroup _onScanningCards;
    engine::SceneEvent<> _onFinishedScanningCard;
    Kestrov::Utilities::BoolEventsGroup _onWaitingForCash;
    Kestrov::Utilities::BoolEventsGroup _onHoldingChanges;
    Kestrov::Utilities::FloatEvent _onProcessingProgress;
    engine::SceneEvent<> _onReturnTooMuchChanges;
    engine::RoutineHandle cardSwipeRoutine;
};

} // namespace Velmont::Stockvale
