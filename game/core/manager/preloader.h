#pragma once
// Preloader: the component of the first scene. When it starts it begins the game manager's
// initialisation, waits its wait time in real seconds and until the manager is initialised, then
// starts the game up (the main menu or the store day). It does nothing every frame.
//
// Choices:
// - The engine has no slider widget yet; the slider field holds any selectable UI element (a
//   slider is one), which the preloader itself never moves.
// - The wait runs as a routine of this component, so it ends with the component's scene object.

#include "engine/reflect/fwd.h"
#include "engine/runtime/routine.h"
#include "engine/scene/ref.h"
#include "game/core/common/singleton_object.h"

namespace engine {
class Selectable;
}

namespace Velmont::Stockvale {

class Preloader : public SingletonObject<Preloader> {
public:
    static constexpr float kDefaultWaitTime = 6.0f;

    Preloader();
    ~Preloader() override;

    static void Reflect(engine::TypeBuilder<Preloader>& type);

    // Seconds of real time; a negative value counts as 0.
    float WaitTime() const noexcept { return _waitTime; }
    void SetWaitTime(float value) noexcept { _waitTime = value; }
    const engine::Ref<engine::Selectable>& SliderLoading() const noexcept { return _sliderLoading; }
    void SetSliderLoading(engine::Ref<engine::Selectable> slider);

protected:
    void Start() override;

private:
    engine::Routine LoadingRoutine();

    float _waitTime = kDefaultWaitTime;
    engine::Ref<engine::Selectable> _sliderLoading;
};

} // namespace Velmont::Stockvale
