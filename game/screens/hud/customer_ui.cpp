/*
 * Keeps the icons, slider and face over a customer in step with that customer. Each frame
 * CustomerUI::Update matches its icon list to the customer's needs, hands each living icon its
 * need, then decides what is shown. An icon stores the need it was handed and redraws itself on
 * its own slower clock, so a new need may reach the screen a few frames after it was set. The
 * customer may be missing or destroyed at any time, so references are tested before use.
 */
#include "game/screens/hud/customer_ui.h"

#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/object.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/widgets/slider.h"
#include "foundation/graphics/sprite_swapper.h"
#include "game/core/manager/game_manager.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/screen_elements.h"
#include "game/store_day/customers/customer.h"

namespace Velmont::Stockvale {

CustomerNeedsUI::CustomerNeedsUI() = default;
CustomerNeedsUI::~CustomerNeedsUI() = default;

void CustomerNeedsUI::Reflect(engine::TypeBuilder<CustomerNeedsUI>& type) {
    type.Base<engine::Behaviour>()
        .Field("_itemImage", &CustomerNeedsUI::_itemImage)
        .Field("_missingIcon", &CustomerNeedsUI::_missingIcon)
        .Field("_hasCustomerNeeds", &CustomerNeedsUI::_hasCustomerNeeds)
        .Field("_customerNeeds", &CustomerNeedsUI::_customerNeeds)
        .Field("_parentUI", &CustomerNeedsUI::_parentUI)
        .Field("_parentCustomer", &CustomerNeedsUI::_parentCustomer);
}

// The value and its flag are separate reflected fields; this joins them back into one optional.
std::optional<CustomerNeeds> CustomerNeedsUI::Needs() const {
    return _hasCustomerNeeds ? std::optional<CustomerNeeds>(_customerNeeds) : std::nullopt;
}

// An empty value also resets the stored need to a default one, so nothing of the old need stays
// behind the cleared flag.
void CustomerNeedsUI::SetNeeds(std::optional<CustomerNeeds> value) {
    _hasCustomerNeeds = value.has_value();
    _customerNeeds = value.value_or(CustomerNeeds());
}

// The customer taken from the parent UI is stored, so later calls return it without asking the
// parent again, even if the parent has moved to another customer.
engine::Ref<Customer> CustomerNeedsUI::ParentCustomer() {
    if (!_parentCustomer.IsSet() && _parentUI.IsAlive())
        _parentCustomer = _parentUI->ParentCustomer();
    return _parentCustomer;
}

void CustomerNeedsUI::Update() {
    // Unscaled time keeps the icons redrawing while the game's time scale is zero. A long frame
    // that covers several steps still redraws once.
    if (updater.ProgressAndGetUpdateCount(engine::Time::unscaledDeltaTime()) > 0)
        Refresh();
}

void CustomerNeedsUI::Refresh() {
    // Without a need the icon keeps the picture and mark it last had; nothing is blanked here.
    if (!_itemImage.IsAlive() || !_hasCustomerNeeds)
        return;
    switch (_customerNeeds.type) {
    case CustomerNeedsType::OutOfStockItem:
    case CustomerNeedsType::OverpricedItem:
    case CustomerNeedsType::BuyingAdditionalItem:
        _itemImage->SetSprite(GameManager::GetSpriteForItem(_customerNeeds.item));
        break;
    case CustomerNeedsType::BagType:
        _itemImage->SetSprite(GameManager::GetSpriteFor(_customerNeeds.bagType));
        break;
    // Other kinds of need leave the picture alone, but the mark below is still updated.
    default:
        break;
    }
    // Set on each redraw in both directions, so the mark goes away again when the state is no
    // longer Failed.
    ScreenElements::SetActive(_missingIcon, _customerNeeds.state == NeedsState::Failed);
}

CustomerUI::CustomerUI() = default;
CustomerUI::~CustomerUI() = default;

void CustomerUI::Reflect(engine::TypeBuilder<CustomerUI>& type) {
    type.Base<engine::Behaviour>()
        .Field("_customerNeedsUITemplate", &CustomerUI::_customerNeedsUITemplate)
        .Field("_parentCustomer", &CustomerUI::_parentCustomer)
        .Field("_uibaseController", &CustomerUI::_uibaseController)
        .Field("_customerNeedsPanel", &CustomerUI::_customerNeedsPanel)
        .Field("_uiNeedsParent", &CustomerUI::_uiNeedsParent)
        .Field("_sliderCustomerSatisfaction", &CustomerUI::_sliderCustomerSatisfaction)
        .Field("_emoSprites", &CustomerUI::_emoSprites)
        .Field("listNeedsUI", &CustomerUI::listNeedsUI)
        .Field("LastNormalizedSatisfaction", &CustomerUI::LastNormalizedSatisfaction)
        .Field("LastIsDone", &CustomerUI::LastIsDone);
}

engine::Ref<engine::Transform> CustomerUI::UINeedsParent() const {
    return _uiNeedsParent.IsAlive() ? _uiNeedsParent : engine::Ref<engine::Transform>(&transform());
}

void CustomerUI::Update() {
    // A destroyed customer becomes an empty reference here, so the rest of the method only has to
    // test customer.
    const engine::Ref<Customer> customer = _parentCustomer.IsAlive() ? _parentCustomer : engine::Ref<Customer>();
    // With no customer or no template the list is left as it is, and existing icons stay.
    if (customer && _customerNeedsUITemplate.IsAlive()) {
        const std::vector<CustomerNeeds>& needs = customer->AdditionalNeeds();
        const engine::Ref<CustomerUI> self(this);
        // One clone for each need that lacks an icon: three needs and one icon make two clones.
        while (listNeedsUI.size() < needs.size()) {
            engine::Ref<CustomerNeedsUI> icon = engine::Instantiate(_customerNeedsUITemplate, UINeedsParent().TryGet());
            icon->transform().SetLocalScale(engine::Vector3::one);
            icon->SetParentUI(self);
            listNeedsUI.push_back(std::move(icon));
        }
        // Surplus icons go from the front. With three icons and one need the first two are
        // destroyed, and the survivor is given needs[0] below. The object is destroyed before its
        // entry is erased, because the entry is the reference used to reach it.
        while (listNeedsUI.size() > needs.size()) {
            if (listNeedsUI.front().IsAlive())
                engine::Object::Destroy(engine::Ref<engine::SceneObject>(&listNeedsUI.front()->sceneObject()));
            listNeedsUI.erase(listNeedsUI.begin());
        }
        // Both lists have the same length by now, so needs[i] is in range. Icons belong to
        // positions, not to particular needs.
        for (std::size_t i = 0; i < listNeedsUI.size(); ++i) {
            if (listNeedsUI[i].IsAlive())
                listNeedsUI[i]->SetNeeds(needs[i]);
        }
        // Browsers don't touch these two, so they hold the last reading of a customer who isn't
        // one.
        if (!customer->IsBrowser()) {
            LastNormalizedSatisfaction = customer->CurrentSatisfaction();
            LastIsDone = customer->IsDone();
        }
    }
    // Icons that outlive their customer keep the panel shown; a customer who is done hides it
    // unless they are a browser.
    if (_customerNeedsPanel.IsAlive())
        _customerNeedsPanel->SetIsShown(!listNeedsUI.empty() &&
                                        (!customer || !customer->IsDone() || customer->IsBrowser()));
    if (_uibaseController.IsAlive())
        _uibaseController->SetIsShown(customer &&
                                      (customer->IsMyTurn() || customer->IsDone() || customer->IsBrowser()));
    if (_sliderCustomerSatisfaction.IsAlive() && customer) {
        _sliderCustomerSatisfaction->SetMaxValue(1.0f);
        _sliderCustomerSatisfaction->SetValue(customer->CurrentSatisfaction());
        // The slider's own value is tested, as read back after being set, so the panel hides once
        // the bar is at zero.
        if (const engine::Ref<UIBase> panel =
                UIBase::Find(engine::Ref<engine::SceneObject>(&_sliderCustomerSatisfaction->sceneObject())))
            panel->SetIsShown(!customer->IsBrowser() && !customer->IsDone() &&
                              _sliderCustomerSatisfaction->value() > 0.0f && GameManager::HasCustomerSatisfaction());
    }
    // Runs without a customer too. The mood's number is used directly as the sprite index, so the
    // sprites must stand in the order of the mood values.
    if (_emoSprites.IsAlive()) {
        _emoSprites->SetCurrentIndex(
            static_cast<std::int32_t>(GameManager::GetCustomerSatisfactionMood(customer.TryGet())));
        if (const engine::Ref<UIBase> panel =
                UIBase::Find(engine::Ref<engine::SceneObject>(&_emoSprites->sceneObject())))
            panel->SetIsShown(true);
    }
}

} // namespace Velmont::Stockvale
