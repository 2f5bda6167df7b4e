/*
 * Drives a customer's walk, patience, needs and tips. Character's Update calls UpdateEvent each
 * frame, which moves the customer and drains satisfaction unless paused, then settles the flags
 * that IsDone reads. Payment and received goods come in through setters, and IsDone only compares
 * them with what is expected. Needs gather through AddCustomerNeeds and are later addressed by
 * their index in that list. Tips are worked out on request, and their floating text is handed to
 * the game manager as a routine.
 */
#include "game/store_day/customers/customer.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/object.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "foundation/scene/reference_mapper.h"
#include "foundation/scene/scene_object_utils.h"
#include "game/core/common/utils.h"
#include "game/core/manager/game_manager_hooks.h"
#include "game/store_day/customers/item_receiver_customer.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/level/store_day_screen_hooks.h"
#include "game/store_day/station/item_receiver_cashier.h"

#include <algorithm>
#include <string>

namespace Velmont::Stockvale {

void Customer::Reflect(engine::TypeBuilder<Customer>& type) {
    type.Base<Character>()
        .Field("_canvasMiniTextTemplate", &Customer::_canvasMiniTextTemplate)
        .Field("_cartAndWallet", &Customer::_cartAndWallet)
        .Field("_paymentOutput", &Customer::_paymentOutput)
        .Field("_cartSkins", &Customer::_cartSkins)
        .Field("_speed", &Customer::_speed)
        .Field("_listItems", &Customer::_listItems)
        .Field("_intendedPaymentType", &Customer::_intendedPaymentType)
        .Field("_miscItems", &Customer::_miscItems)
        .Field("_donePayment", &Customer::_donePayment)
        .Field("_receivedItems", &Customer::_receivedItems)
        .Field("_targetPosition", &Customer::_targetPosition)
        .Field("_satisfactionTime", &Customer::_satisfactionTime)
        .Field("_isPause", &Customer::_isPause)
        .Field("_receivedMiscItems", &Customer::_receivedMiscItems)
        .Field("_listAdditionalNeeds", &Customer::_listAdditionalNeeds)
        .Field("_isBrowser", &Customer::_isBrowser)
        .Field("_currentSatisfaction", &Customer::_currentSatisfaction)
        .Field("_index", &Customer::_index);
}

engine::Ref<engine::Transform> Customer::PaymentOutput() {
    // A destroyed output is cleared as well as replaced in the answer, which is why this getter is
    // not const.
    if (!_paymentOutput.IsAlive()) {
        _paymentOutput = {};
        return engine::Ref<engine::Transform>(transform());
    }
    return _paymentOutput;
}

void Customer::SetCurrentSatisfaction(float value) {
    _currentSatisfaction = std::clamp(value, 0.0f, 1.0f);
}

float Customer::CustomerSatisfactionDecreaseRate() const {
    // A time of 20 seconds gives 0.05 a second. Zero or a negative time gives 0, which avoids a
    // division by zero and stops the drain.
    return _satisfactionTime > 0.0f ? 1.0f / _satisfactionTime : 0.0f;
}

bool Customer::IsDone() const {
    // Misc items must match exactly, so one missing or one extra flag keeps the customer waiting.
    // A browser counts at once, even before UpdateEvent has set its flags.
    return (_receivedItems && _donePayment && _receivedMiscItems == _miscItems) || _isBrowser;
}

bool Customer::IsMyTurn() const {
    const engine::Ref<GameLevel> level = GameLevel::Instance();
    return level && level->CurrentCustomer().TryGet() == this;
}

void Customer::MoveToPositionNow() {
    transform().SetPosition(_targetPosition);
}

void Customer::AddCustomerNeeds(const CustomerNeeds& need) {
    switch (need.type) {
    case CustomerNeedsType::OutOfStockItem:
    case CustomerNeedsType::OverpricedItem:
    case CustomerNeedsType::BuyingAdditionalItem: {
        if (need.item.ItemType().empty())
            return;
        // Kind and goods decide what is a duplicate; the state is not compared, so a need already
        // marked done is not added again.
        const bool listed =
            std::any_of(_listAdditionalNeeds.begin(), _listAdditionalNeeds.end(),
                        [&](const CustomerNeeds& n) { return n.type == need.type && n.item == need.item; });
        if (!listed)
            _listAdditionalNeeds.push_back(need);
        return;
    }
    case CustomerNeedsType::BagType:
        // Bag needs are not checked for duplicates; GetCustomerNeedsBag answers with the earliest
        // one.
        if (need.bagType != BagType::None)
            _listAdditionalNeeds.push_back(need);
        return;
    default:
        return;
    }
}

bool Customer::MarkCustomerNeedsDone(std::int32_t index, NeedsState state) {
    // The sign is tested before the cast, which would turn -1 into a huge number. With 5 needs,
    // indexes 0 to 4 are accepted.
    if (index < 0 || static_cast<std::size_t>(index) >= _listAdditionalNeeds.size())
        return false;
    _listAdditionalNeeds[static_cast<std::size_t>(index)].state = state;
    return true;
}

double Customer::AddTips() {
    const double tips = GameManager::GetCustomerTips(this);
    const engine::Ref<GameManager> manager = GameManager::Instance();
    // The text needs a living template and a manager to run its routine; lacking either, the
    // amount is still returned.
    if (tips > 0.0 && _canvasMiniTextTemplate.IsAlive() && manager) {
        const engine::Ref<Kestrov::Utilities::ReferenceMapper> text =
            engine::Instantiate(_canvasMiniTextTemplate, transform().position(), transform().rotation());
        text->SetText("Text", engine::Value(std::string("Tips:\n+$") + Utils::NumberToStringFilter(tips)));
        manager->StartRoutine(FloatTipsText(engine::Ref<engine::Transform>(text->transform())));
    }
    return tips;
}

engine::Routine Customer::FloatTipsText(engine::Ref<engine::Transform> text) {
    float elapsed = 0.0f;
    while (text.IsAlive() && elapsed < kTipsTextLifetime) {
        co_await engine::NextFrame{};
        // The text may have been destroyed during the wait, so it is tested again before its
        // position is touched.
        if (!text.IsAlive())
            co_return;
        const float dt = engine::Time::deltaTime();
        elapsed += dt;
        text->SetPosition(text->position() + engine::Vector3::up * (kTipsTextRiseSpeed * dt));
    }
    if (text.IsAlive())
        engine::Object::Destroy(text->sceneObject());
}

void Customer::UpdateEvent() {
    // With a panel the flag is overwritten every frame, so a value given to SetIsPause lasts only
    // while there is none.
    if (const engine::Ref<ISettingsPanel> settings = GameManagerHooks::SettingsPanel())
        _isPause = settings->IsShown();
    if (!_isPause) {
        const float dt = engine::Time::deltaTime();
        transform().SetPosition(engine::Vector3::MoveTowards(transform().position(), _targetPosition, _speed * dt));
        // With 20 seconds of patience a frame of 0.1 seconds costs 0.005; the setter keeps the
        // result from falling below 0.
        if (IsMyTurn() && GameManager::HasCustomerSatisfaction() && !StoreDayScreenHooks::IsInventoryScreenShown())
            SetCurrentSatisfaction(_currentSatisfaction - dt * CustomerSatisfactionDecreaseRate());
    }
    if (_isBrowser) {
        _donePayment = true;
        _receivedItems = true;
    }
    // Clears the receipt bit and leaves the others, since IsDone would otherwise wait for a
    // receipt that no register can give. The bit does not come back by itself if a register
    // appears later.
    if (!ItemReceiver_Cashier::CashierInstance() || _isBrowser)
        _miscItems = static_cast<DraggableMiscType>(static_cast<int>(_miscItems) &
                                                    ~static_cast<int>(DraggableMiscType::Receipt));
    if (_cartSkins.IsSet())
        Kestrov::EngineExtension::SceneObjectUtils::SetSceneObjectActive(_cartSkins, !_isBrowser);
}

engine::Ref<Customer> CustomerUtils::GetCustomer(const engine::Ref<ItemDragReceiver>& receiver) {
    const engine::Ref<ItemReceiver_Customer> cart = receiver.As<ItemReceiver_Customer>();
    return cart.IsAlive() ? cart->HostCustomer() : engine::Ref<Customer>();
}

BagType CustomerUtils::GetCustomerNeedsBag(const engine::Ref<Customer>& customer) {
    if (!customer.IsAlive())
        return BagType::None;
    // The state of a need is ignored, so a bag need already marked done still counts.
    for (const CustomerNeeds& need : customer->AdditionalNeeds()) {
        if (need.type == CustomerNeedsType::BagType)
            return need.bagType;
    }
    return BagType::None;
}

} // namespace Velmont::Stockvale
