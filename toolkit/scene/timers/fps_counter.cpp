/*
 * Samples the frame rate on frames where a countdown has run out, stores the figures in frameInfo
 * and raises an event for each as it is updated. Update writes frameInfo and OnGUI only reads it,
 * so the display shows the last sample between refreshes. The GUI pass lives as long as the
 * subscription taken in OnEnable and released in OnDisable.
 */
#include "toolkit/scene/timers/fps_counter.h"

#include "engine/base/format.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/ui/immediate/gui.h"

#include <cmath>

namespace Kestrov::Utilities {

FPSCounter::FPSCounter() = default;
FPSCounter::~FPSCounter() = default;

void FPSCounter::Reflect(engine::TypeBuilder<FPSCounter>& type) {
    type.Base<engine::Behaviour>()
        .Field("showOnGUI", &FPSCounter::showOnGUI)
        .Field("updateFrequency", &FPSCounter::updateFrequency)
        .Field("onFPS", &FPSCounter::onFPS)
        .Field("onFPSUnscaled", &FPSCounter::onFPSUnscaled)
        .Field("onFPSFrameCount", &FPSCounter::onFPSFrameCount);
}

void FPSCounter::OnEnable() {
    _guiPass = engine::GUI::AddPass([self = engine::Ref<FPSCounter>(this)] {
        // The pass does nothing once the captured reference is empty.
        if (self)
            self->OnGUI();
    });
}

void FPSCounter::OnDisable() {
    _guiPass.Reset();
}

void FPSCounter::Update() {
    const float unscaled = engine::Time::unscaledDeltaTime();
    // The frame that uses up the wait does not measure; the next one does. At a frequency of 2 and
    // 0.02 s frames, 25 frames wait out the 0.5 s and the 26th samples.
    if (updateTimeLeft > 0.0f) {
        updateTimeLeft -= unscaled;
        return;
    }
    // A frequency below 1 starts no new wait, so every later frame measures; the check also avoids
    // dividing by zero.
    if (updateFrequency >= 1)
        updateTimeLeft = 1.0f / static_cast<float>(updateFrequency);
    // With the time scale at zero the scaled delta is zero too, so the division is skipped and the
    // last scaled figure stands.
    if (engine::Time::timeScale() > 0.0f) {
        frameInfo.fps = 1.0f / engine::Time::deltaTime();
        onFPS.Invoke(frameInfo.fps);
    }
    frameInfo.fpsUnscaled = 1.0f / unscaled;
    onFPSUnscaled.Invoke(frameInfo.fpsUnscaled);
    counter += unscaled;
    frameCount += 1;
    if (counter >= 1.0f) {
        counter -= std::floor(counter);
        frameInfo.framePerSec = static_cast<float>(frameCount);
        onFPSFrameCount.Invoke(frameInfo.framePerSec);
        frameCount = 0;
    }
}

void FPSCounter::OnGUI() {
    if (!showOnGUI)
        return;
    engine::GUILayout::BeginArea(engine::Rect(0.0f, 0.0f, 200.0f, 100.0f));
    engine::GUIStyle style = engine::GUI::skin().box;
    style.alignment = engine::TextAnchor::MiddleLeft;
    // The format pads to four characters with at least two digits, so 50 is drawn with two leading
    // spaces.
    engine::GUILayout::Box(engine::Format("FPS: {0,4:00}", frameInfo.fps), style);
    engine::GUILayout::Box(engine::Format("FPS Unscaled: {0,4:00}", frameInfo.fpsUnscaled), style);
    engine::GUILayout::Box(engine::Format("Counted Frames per Sec: {0,4:00}", frameInfo.framePerSec), style);
    engine::GUILayout::EndArea();
}

} // namespace Kestrov::Utilities
