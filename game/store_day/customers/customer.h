#pragma once
// Customer: one person of a store day. It holds what it pays for, its needs, its payment plan and
// what it has received; it walks to the target point the level gives it at its own speed in scaled
// time and loses satisfaction only while it is the level's current customer, customer satisfaction
// is unlocked and the inventory screen is not shown. Browsers are done from their first frame.
//
// Choices:
// - Tips are shown by a floating text instantiated from the customer's template and moved by a
//   routine of the game manager, so the text outlives a customer destroyed at the exit.
// - The customer is the demand rules' ICustomer and the bag slots' ICustomerNeedsSource.

#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/runtime/routine.h"
#include "engine/scene/ref.h"
#include "game/core/common/customer_needs.h"
#include "game/core/common/goods_item.h"
#include "game/core/config/draggable_misc_type.h"
#include "game/core/manager/game_manager.h"
#include "game/store_day/customers/character.h"
#include "game/store_day/station/store_day_hooks.h"

#include <cstdint>
#include <vector>

namespace engine {
class Transform;
}
namespace Kestrov::Utilities {
class ReferenceMapper;
}

namespace Velmont::Stockvale {

class ItemDragReceiver;
class ItemReceiver_Customer;

class Customer : public Character, public GameManager::ICustomer, public ICustomerNeedsSource {
public:
    static void Reflect(engine::TypeBuilder<Customer>& type);

    // Scaled seconds a tips text lives, and the units per second it rises.
    static constexpr float kTipsTextLifetime = 1.0f;
    static constexpr float kTipsTextRiseSpeed = 1.0f;

    const engine::Ref<Kestrov::Utilities::ReferenceMapper>& CanvasMiniTextTemplate() const noexcept {
        return _canvasMiniTextTemplate;
    }
    void SetCanvasMiniTextTemplate(engine::Ref<Kestrov::Utilities::ReferenceMapper> value) {
        _canvasMiniTextTemplate = std::move(value);
    }
    const engine::Ref<ItemReceiver_Customer>& CartAndWallet() const noexcept { return _cartAndWallet; }
    void SetCartAndWallet(engine::Ref<ItemReceiver_Customer> value) { _cartAndWallet = std::move(value); }
    // The customer's own transform (forgetting the field) when unset or gone.
    engine::Ref<engine::Transform> PaymentOutput();
    void SetPaymentOutput(engine::Ref<engine::Transform> value) { _paymentOutput = std::move(value); }
    const engine::Ref<engine::Transform>& CartSkins() const noexcept { return _cartSkins; }
    void SetCartSkins(engine::Ref<engine::Transform> value) { _cartSkins = std::move(value); }
    float Speed() const noexcept { return _speed; }
    void SetSpeed(float value) noexcept { _speed = value; }
    const std::vector<GoodsItem>& ListItems() const override { return _listItems; }
    std::vector<GoodsItem>& ListItems() override { return _listItems; }
    PaymentType IntendedPaymentType() const override { return _intendedPaymentType; }
    void SetIntendedPaymentType(PaymentType value) noexcept { _intendedPaymentType = value; }
    DraggableMiscType MiscItems() const noexcept { return _miscItems; }
    void SetMiscItems(DraggableMiscType value) noexcept { _miscItems = value; }
    bool DonePayment() const noexcept { return _donePayment; }
    void SetDonePayment(bool value) noexcept { _donePayment = value; }
    bool ReceivedItems() const noexcept { return _receivedItems; }
    void SetReceivedItems(bool value) noexcept { _receivedItems = value; }
    const engine::Vector3& TargetPosition() const noexcept { return _targetPosition; }
    void SetTargetPosition(const engine::Vector3& value) noexcept { _targetPosition = value; }
    float SatisfactionTime() const noexcept { return _satisfactionTime; }
    void SetSatisfactionTime(float value) noexcept { _satisfactionTime = value; }
    bool IsPause() const noexcept { return _isPause; }
    void SetIsPause(bool value) noexcept { _isPause = value; }
    DraggableMiscType ReceivedMiscItems() const noexcept { return _receivedMiscItems; }
    void SetReceivedMiscItems(DraggableMiscType value) noexcept { _receivedMiscItems = value; }
    std::vector<CustomerNeeds> ListAdditionalNeeds() const override { return _listAdditionalNeeds; }
    const std::vector<CustomerNeeds>& AdditionalNeeds() const noexcept { return _listAdditionalNeeds; }
    std::vector<CustomerNeeds>& AdditionalNeeds() noexcept { return _listAdditionalNeeds; }
    bool IsBrowser() const override { return _isBrowser; }
    void SetIsBrowser(bool value) noexcept { _isBrowser = value; }
    float CurrentSatisfaction() const override { return _currentSatisfaction; }
    // Clamped to [0, 1].
    void SetCurrentSatisfaction(float value);
    std::int32_t Index() const noexcept { return _index; }
    void SetIndex(std::int32_t value) noexcept { _index = value; }

    // 1 / SatisfactionTime, 0 for no patience time.
    float CustomerSatisfactionDecreaseRate() const;
    bool IsDone() const;
    // A level exists and this is its current customer.
    bool IsMyTurn() const;

    void MoveToPositionNow();
    void AddCustomerNeeds(const CustomerNeeds& need) override;
    bool MarkCustomerNeedsDone(std::int32_t index, NeedsState state);
    // The mood's tips, shown over the customer when there are any.
    double AddTips();

protected:
    void UpdateEvent() override;

private:
    static engine::Routine FloatTipsText(engine::Ref<engine::Transform> text);

    engine::Ref<Kestrov::Utilities::ReferenceMapper> _canvasMiniTextTemplate;
    engine::Ref<ItemReceiver_Customer> _cartAndWallet;
    engine::Ref<engine::Transform> _paymentOutput;
    engine::Ref<engine::Transform> _cartSkins;
    float _speed = 1.0f;
    std::vector<GoodsItem> _listItems;
    PaymentType _intendedPaymentType = PaymentType::None;
    DraggableMiscType _miscItems = DraggableMiscType::None;
    bool _donePayment = false;
    bool _receivedItems = false;
    engine::Vector3 _targetPosition;
    float _satisfactionTime = 20.0f;
    bool _isPause = false;
    DraggableMiscType _receivedMiscItems = DraggableMiscType::None;
    std::vector<CustomerNeeds> _listAdditionalNeeds;
    bool _isBrowser = false;
    float _currentSatisfaction = 1.0f;
    std::int32_t _index = 0;
};

class CustomerUtils {
public:
    CustomerUtils() = delete;
    // The host customer of a customer's receiver; none for any other receiver.
    static engine::Ref<Customer> GetCustomer(const engine::Ref<ItemDragReceiver>& receiver);
    // The bag type of the customer's first bag need; None without one or without a customer.
    static BagType GetCustomerNeedsBag(const engine::Ref<Customer>& customer);
};

} // namespace Velmont::Stockvale
