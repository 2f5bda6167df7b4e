/*
 * Links one customer panel to its need icons. Needs travel one way, from the customer through
 * CustomerUI to SetNeeds on each icon, while each icon holds a reference back to the panel that
 * made it. References are set from outside or through reflection, and may be unset when Update
 * runs. The engine and game classes are only declared here, so code that calls into them needs
 * their own headers.
 */
#pragma once
// CustomerUI: the panel over a customer: one icon per extra need, the satisfaction slider and the
// mood face. CustomerNeedsUI: one need icon (the goods' or the bag's picture, a mark when the need
// failed), redrawn 10 times a real second.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "foundation/routines/fixed_updater.h"
#include "game/core/common/customer_needs.h"
#include "game/core/common/singleton_object.h"

#include <optional>
#include <vector>

namespace engine {
class Image;
class Slider;
class Transform;
} // namespace engine

namespace Kestrov::Utilities::Ui {
class SpriteSwapper;
}

namespace Velmont {
class UIBase;
}

namespace Velmont::Stockvale {

class Customer;
class CustomerUI;

class CustomerNeedsUI : public engine::Behaviour {
public:
    // In seconds of real time; it is the step given to the updater below.
    static constexpr float kRefreshStep = 0.1f;

    CustomerNeedsUI();
    // Defined in the source file, where the classes declared above are complete.
    ~CustomerNeedsUI() override;

    static void Reflect(engine::TypeBuilder<CustomerNeedsUI>& type);

    const engine::Ref<engine::Image>& ItemImage() const noexcept { return _itemImage; }
    void SetItemImage(engine::Ref<engine::Image> value) { _itemImage = std::move(value); }
    const engine::Ref<engine::Transform>& MissingIcon() const noexcept { return _missingIcon; }
    void SetMissingIcon(engine::Ref<engine::Transform> value) { _missingIcon = std::move(value); }
    std::optional<CustomerNeeds> Needs() const;
    // Only stores the need; the picture follows at the next Refresh. An empty optional stops
    // further redraws until a need is set again.
    void SetNeeds(std::optional<CustomerNeeds> value);
    const engine::Ref<CustomerUI>& ParentUI() const noexcept { return _parentUI; }
    void SetParentUI(engine::Ref<CustomerUI> value) { _parentUI = std::move(value); }
    // The parent UI's customer while none is set.
    engine::Ref<Customer> ParentCustomer();

    // Redraws from the stored need at once, without waiting for or resetting the updater.
    void Refresh();

protected:
    void Update() override;

private:
    engine::Ref<engine::Image> _itemImage;
    engine::Ref<engine::Transform> _missingIcon;
    // Tells whether _customerNeeds counts. SetNeeds writes the two together; change one without
    // the other and Needs() reports a wrong state.
    bool _hasCustomerNeeds = false;
    CustomerNeeds _customerNeeds;
    engine::Ref<CustomerUI> _parentUI;
    // Filled on the first successful ParentCustomer() call if nobody set it before.
    engine::Ref<Customer> _parentCustomer;
    // Gathers frame time and reports when a step of kRefreshStep has passed.
    Kestrov::Utilities::FixedUpdater updater{kRefreshStep};
};

class CustomerUI : public SingletonObject<CustomerUI> {
public:
    CustomerUI();
    ~CustomerUI() override;

    static void Reflect(engine::TypeBuilder<CustomerUI>& type);

    const engine::Ref<CustomerNeedsUI>& CustomerNeedsUITemplate() const noexcept { return _customerNeedsUITemplate; }
    void SetCustomerNeedsUITemplate(engine::Ref<CustomerNeedsUI> value) { _customerNeedsUITemplate = std::move(value); }
    const engine::Ref<Customer>& ParentCustomer() const noexcept { return _parentCustomer; }
    void SetParentCustomer(engine::Ref<Customer> value) { _parentCustomer = std::move(value); }
    const engine::Ref<UIBase>& UIBaseController() const noexcept { return _uibaseController; }
    void SetUIBaseController(engine::Ref<UIBase> value) { _uibaseController = std::move(value); }
    const engine::Ref<UIBase>& CustomerNeedsPanel() const noexcept { return _customerNeedsPanel; }
    void SetCustomerNeedsPanel(engine::Ref<UIBase> value) { _customerNeedsPanel = std::move(value); }
    // The component's own transform while unset.
    engine::Ref<engine::Transform> UINeedsParent() const;
    void SetUINeedsParent(engine::Ref<engine::Transform> value) { _uiNeedsParent = std::move(value); }
    const engine::Ref<engine::Slider>& SliderCustomerSatisfaction() const noexcept {
        return _sliderCustomerSatisfaction;
    }
    void SetSliderCustomerSatisfaction(engine::Ref<engine::Slider> value) {
        _sliderCustomerSatisfaction = std::move(value);
    }
    const engine::Ref<Kestrov::Utilities::Ui::SpriteSwapper>& EmoSprites() const noexcept { return _emoSprites; }
    void SetEmoSprites(engine::Ref<Kestrov::Utilities::Ui::SpriteSwapper> value) { _emoSprites = std::move(value); }
    const std::vector<engine::Ref<CustomerNeedsUI>>& ListNeedsUI() const noexcept { return listNeedsUI; }

protected:
    void Update() override;

private:
    // Cloned once for each icon needed. While it isn't alive, the list and the two Last values
    // stop being updated.
    engine::Ref<CustomerNeedsUI> _customerNeedsUITemplate;
    engine::Ref<Customer> _parentCustomer;
    engine::Ref<UIBase> _uibaseController;
    engine::Ref<UIBase> _customerNeedsPanel;
    engine::Ref<engine::Transform> _uiNeedsParent;
    engine::Ref<engine::Slider> _sliderCustomerSatisfaction;
    engine::Ref<Kestrov::Utilities::Ui::SpriteSwapper> _emoSprites;
    // Entry i shows the customer's need i. Update adds at the back and removes from the front,
    // then assigns the needs again.
    std::vector<engine::Ref<CustomerNeedsUI>> listNeedsUI;

public:
    // Written by Update from a customer who isn't a browser and kept after that customer is gone.
    // Until the first such customer it is 0, and LastIsDone is false.
    float LastNormalizedSatisfaction = 0.0f;
    bool LastIsDone = false;
};

} // namespace Velmont::Stockvale
