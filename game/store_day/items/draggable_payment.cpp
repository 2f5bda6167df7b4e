/*
 * Keeps a payment's look in step with its type and finished flag. The setters ignore an equal
 * value; otherwise they store it and call RaiseFinished, which invokes the event group of the
 * matching entry. UpdateEvent separately sets the sprite from the current type.
 */
#include "game/store_day/items/draggable_payment.h"

#include "engine/reflect/type_builder.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/manager/game_manager.h"

#include <algorithm>

namespace Velmont::Stockvale {

void DraggablePayment::PyamentTypeEvents::Reflect(engine::TypeBuilder<PyamentTypeEvents>& type) {
    type.Field("_paymentType", &PyamentTypeEvents::_paymentType).Field("_onFinished", &PyamentTypeEvents::_onFinished);
}

void DraggablePayment::Reflect(engine::TypeBuilder<DraggablePayment>& type) {
    type.Base<DraggableItem>()
        .Field("_paymentType", &DraggablePayment::_paymentType)
        .Field("_isFinished", &DraggablePayment::_isFinished)
        .Field("_listPaymentTypeEvents", &DraggablePayment::_listPaymentTypeEvents);
}

void DraggablePayment::SetPaymentType(Velmont::PaymentType value) {
    if (_paymentType == value)
        return;
    // Stored before the raise, because RaiseFinished looks up the entry by the new type.
    _paymentType = value;
    RaiseFinished();
}

void DraggablePayment::SetIsFinished(bool value) {
    if (_isFinished == value)
        return;
    _isFinished = value;
    RaiseFinished();
}

void DraggablePayment::RaiseFinished() {
    const auto entry = std::find_if(_listPaymentTypeEvents.begin(), _listPaymentTypeEvents.end(),
                                    [this](const PyamentTypeEvents& e) { return e.PaymentType() == _paymentType; });
    if (entry != _listPaymentTypeEvents.end())
        entry->OnFinished().Invoke(_isFinished);
}

// Reflected fields are filled without the setters, so enabling raises the current state once to
// bring the look in line.
void DraggablePayment::OnEnableEvent() {
    RaiseFinished();
}

void DraggablePayment::UpdateEvent() {
    if (engine::SpriteRenderer* renderer = ItemSpriteRenderer().TryGet())
        renderer->SetSprite(GameManager::GetSpriteFor(_paymentType));
}

} // namespace Velmont::Stockvale
