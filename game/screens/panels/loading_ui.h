#pragma once
// LoadingUI: the overlay shown while a scene loads, with a progress bar that takes a lower progress
// at once and eases up to a higher one at 3 units a real second.

#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "game/core/common/singleton_object.h"

namespace engine {
class Slider;
}

namespace Velmont {
class UIBase;
}

namespace Velmont::Stockvale {

class LoadingUI : public SingletonObject<LoadingUI> {
public:
    static constexpr float kProgressSpeed = 3.0f;

    LoadingUI();
    ~LoadingUI() override;

    static void Reflect(engine::TypeBuilder<LoadingUI>& type);

    const engine::Ref<UIBase>& UIController() const noexcept { return _uiController; }
    void SetUIController(engine::Ref<UIBase> value) { _uiController = std::move(value); }
    const engine::Ref<engine::Slider>& SliderProgress() const noexcept { return _sliderProgress; }
    void SetSliderProgress(engine::Ref<engine::Slider> value) { _sliderProgress = std::move(value); }

protected:
    void Update() override;

private:
    engine::Ref<UIBase> _uiController;
    engine::Ref<engine::Slider> _sliderProgress;
};

} // namespace Velmont::Stockvale
