/*
 * Counts the main display plus a static list of further sizes, in which display 1 is entry 0. An
 * index outside that list gets the screen's size.
 */
#include "engine/input/display.h"

#include "engine/input/screen.h"
#include "engine/runtime/static_reset.h"

#include <utility>

namespace engine {

namespace {
std::vector<Vector2Int>& Additional() {
    static std::vector<Vector2Int> sizes;
    return sizes;
}
} // namespace

int Display::displayCount() {
    return 1 + static_cast<int>(Additional().size());
}

Vector2Int Display::RenderingSize(int index) {
    if (index >= 1 && index < displayCount())
        return Additional()[static_cast<std::size_t>(index - 1)];
    return {Screen::width(), Screen::height()};
}

void Display::SetAdditionalDisplaysForTesting(std::vector<Vector2Int> sizes) {
    // The registered reset empties the list, which brings the count back to 1.
    StaticResets::Add("engine.Display", [] { Additional().clear(); });
    Additional() = std::move(sizes);
}

} // namespace engine
