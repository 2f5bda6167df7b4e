/*
 * Turns the screen's safe area into anchor fractions of a UI rectangle, polled from Update each
 * frame and also callable by name through reflection.
 */
#include "game/core/ui/safe_area_adjuster.h"

#include "engine/math/vector2.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/rect_transform.h"
#include "engine/input/screen.h"

namespace Velmont {

SafeAreaAdjuster::SafeAreaAdjuster() = default;
SafeAreaAdjuster::~SafeAreaAdjuster() = default;

void SafeAreaAdjuster::Reflect(engine::TypeBuilder<SafeAreaAdjuster>& type) {
    type.Base<engine::Behaviour>().Method("UpdateArea", &SafeAreaAdjuster::UpdateArea);
}

void SafeAreaAdjuster::UpdateArea() {
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    if (rect == nullptr)
        return;
    const engine::Rect area = engine::Screen::safeArea();
    if (area == _lastSaveArea)
        return;
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    // Example across the width: on a 1000 wide screen, x 100 and width 800 give a minimum of 0.1
    // and a maximum of (100 + 800) / 1000 = 0.9.
    rect->SetAnchorMin(engine::Vector2(area.x / width, area.y / height));
    rect->SetAnchorMax(engine::Vector2((area.x + area.width) / width, (area.y + area.height) / height));
    // Offsets are measured from the anchors, so zero puts the rectangle's edges exactly on them.
    rect->SetOffsetMin(engine::Vector2(0.0f, 0.0f));
    rect->SetOffsetMax(engine::Vector2(0.0f, 0.0f));
    _lastSaveArea = area;
}

void SafeAreaAdjuster::Update() {
    UpdateArea();
}

} // namespace Velmont
