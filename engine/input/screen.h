#pragma once
// Screen: the size, safe area, density and orientation of the display. Backends set them (the
// desktop window on resize), tests set what they need.
//
// Choices:
// - Headless defaults are a portrait phone: 1080 x 1920 pixels at 160 dpi, safe area the whole
//   screen. Until a safe area is set it follows the screen's size.
// - Main thread only, as the frame loop that reads it. ResetForTesting() restores the defaults; it
//   is registered with StaticResets on the first change.

#include "engine/math/rect.h"
#include "engine/reflect/enum_info.h"

#include <optional>

namespace engine {

ENGINE_ENUM(ScreenOrientation, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation)

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
    static constexpr float kDefaultDpi = 160.0f;

    static int width() noexcept;
    static int height() noexcept;
    // In pixels from the bottom-left corner.
    static Rect safeArea() noexcept;
    static float dpi() noexcept;
    static ScreenOrientation orientation() noexcept;

    // ArgumentOutOfRangeError("width") / ("height") unless positive.
    static void SetResolution(int width, int height);
    // ArgumentOutOfRangeError("area") for a non-finite or negative size.
    static void SetSafeArea(const Rect& area);
    // The safe area follows the screen size again.
    static void ClearSafeArea() noexcept;
    // ArgumentOutOfRangeError("value") unless finite and 0 or more (0: unknown, as some devices say).
    static void SetDpi(float value);
    static void SetOrientation(ScreenOrientation value);

    static void ResetForTesting() noexcept;
};

} // namespace engine
