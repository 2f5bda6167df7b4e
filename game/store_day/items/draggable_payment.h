#pragma once
// DraggablePayment: a customer's payment (cash or card) or the change; Price is the amount of money.
// Scene data gives one PyamentTypeEvents entry per payment type to switch the payment's look: the
// entry of the current type raises its OnFinished group whenever the type or the finished state
// changes.

#include "engine/reflect/fwd.h"
#include "foundation/events/bool_events_group.h"
#include "game/core/common/game_enums.h"
#include "game/store_day/drag/draggable_item.h"

#include <vector>

namespace Velmont::Stockvale {

class DraggablePayment : public DraggableItem {
public:
    class PyamentTypeEvents {
    public:
        static void Reflect(engine::TypeBuilder<PyamentTypeEvents>& type);

        Velmont::PaymentType PaymentType() const noexcept { return _paymentType; }
        void SetPaymentType(Velmont::PaymentType value) noexcept { _paymentType = value; }
        Kestrov::Utilities::BoolEventsGroup& OnFinished() noexcept { return _onFinished; }

    private:
        Velmont::PaymentType _paymentType = Velmont::PaymentType::None;
        Kestrov::Utilities::BoolEventsGroup _onFinished;
    };

    static void Reflect(engine::TypeBuilder<DraggablePayment>& type);

    Velmont::PaymentType PaymentType() const noexcept { return _paymentType; }
    void SetPaymentType(Velmont::PaymentType value);
    // Processed by the cash register, or the item is change.
    bool IsFinished() const noexcept { return _isFinished; }
    void SetIsFinished(bool value);
    std::vector<PyamentTypeEvents>& ListPaymentTypeEvents() noexcept { return _listPaymentTypeEvents; }

protected:
    void OnEnableEvent() override;
    void UpdateEvent() override;

private:
    // Raises the first entry of the current type with the finished state; nothing without one.
    void RaiseFinished();

    Velmont::PaymentType _paymentType = Velmont::PaymentType::None;
    bool _isFinished = false;
    std::vector<PyamentTypeEvents> _listPaymentTypeEvents;
};

} // namespace Velmont::Stockvale
