#pragma once
// Measures frames per second at a set refresh rate, raises three float events and can draw the
// figures in the top-left corner through the immediate-mode GUI.

#include "engine/base/event.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_event.h"

#include <cstdint>

namespace Kestrov::Utilities {

class FPSCounter : public engine::Behaviour {
public:
    class FloatEvent : public engine::SceneEvent<float> {};
    struct FrameInfo {
        float fps = 0.0f;
        float fpsUnscaled = 0.0f;
        float framePerSec = 0.0f;
    };

    FPSCounter();
    ~FPSCounter() override;
    static void Reflect(engine::TypeBuilder<FPSCounter>& type);

    const FrameInfo& Info() const noexcept { return frameInfo; }
    // The immediate-mode GUI pass (added while enabled).
    void OnGUI();

    bool showOnGUI = false;
    std::int32_t updateFrequency = 2;
    FloatEvent onFPS;
    FloatEvent onFPSUnscaled;
    FloatEvent onFPSFrameCount;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float counter = 0.0f;
    std::int32_t frameCount = 0;
    FrameInfo frameInfo;
    float updateTimeLeft = 0.0f;
    engine::Subscription _guiPass;
};

} // namespace Kestrov::Utilities
