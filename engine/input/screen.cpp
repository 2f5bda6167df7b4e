/*
 * Holds the display's state in one function-local static that the getters read and the setters
 * change. Setters that take a checked value test it first, so a rejected one changes nothing, and
 * then reach the state through Changing(), which registers the reset. ClearSafeArea and
 * ResetForTesting only restore defaults and use State() directly.
 */
#include "engine/input/screen.h"

#include "engine/base/error.h"
#include "engine/runtime/static_reset.h"

#include <cmath>

namespace engine {

namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    // Empty means safeArea() builds the rectangle from the current size on each read: after
    // SetResolution(800, 600) it is (0, 0, 800, 600).
    std::optional<Rect> safeArea;
    float dpi = Screen::kDefaultDpi;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};

ScreenState& State() noexcept {
    static ScreenState state;
    return state;
}

ScreenState& Changing() {
    StaticResets::Add("engine.input.screen", &Screen::ResetForTesting);
    return State();
}

} // namespace

int Screen::width() noexcept { return State().width; }
int Screen::height() noexcept { return State().height; }

Rect Screen::safeArea() noexcept {
    const ScreenState& state = State();
    if (state.safeArea) return *state.safeArea;
    return Rect(0.0f, 0.0f, static_cast<float>(state.width), static_cast<float>(state.height));
}

float Screen::dpi() noexcept { return State().dpi; }
ScreenOrientation Screen::orientation() noexcept { return State().orientation; }

void Screen::SetResolution(int width, int height) {
    if (width <= 0) throw ArgumentOutOfRangeError("width");
    if (height <= 0) throw ArgumentOutOfRangeError("height");
    ScreenState& state = Changing();
    state.width = width;
    state.height = height;
}

void Screen::SetSafeArea(const Rect& area) {
    // NaN compares false with < 0, so the sign tests below would let it through without this.
    const bool finite = std::isfinite(area.x) && std::isfinite(area.y) && std::isfinite(area.width) &&
                        std::isfinite(area.height);
    if (!finite || area.width < 0.0f || area.height < 0.0f) throw ArgumentOutOfRangeError("area");
    Changing().safeArea = area;
}

void Screen::ClearSafeArea() noexcept { State().safeArea.reset(); }

void Screen::SetDpi(float value) {
    if (!std::isfinite(value) || value < 0.0f) throw ArgumentOutOfRangeError("value");
    Changing().dpi = value;
}

void Screen::SetOrientation(ScreenOrientation value) { Changing().orientation = value; }

// Assigns a whole fresh struct, so a field added with a default initialiser is reset too.
void Screen::ResetForTesting() noexcept { State() = ScreenState{}; }

} // namespace engine
