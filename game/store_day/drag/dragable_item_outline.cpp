/*
 * Each frame Update reads whether the item is held, picks a target colour and width, moves the
 * running values a limited step toward them and writes the result to the outline. The running
 * values live in the component, so a pick-up or release halfway through a fade continues from the
 * present look instead of jumping. The setters bound the speeds and the width before Update uses
 * them.
 */
#include "game/store_day/drag/dragable_item_outline.h"

#include "engine/base/numeric.h"
#include "engine/math/mathf.h"
#include "engine/math/vector4.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "game/store_day/drag/draggable_item.h"
#include "game/store_day/drag/sprite_outline.h"

#include <algorithm>

namespace Velmont::Stockvale {

void DragableItemOutline::Reflect(engine::TypeBuilder<DragableItemOutline>& type) {
    type.Base<engine::Behaviour>()
        .Field("_item", &DragableItemOutline::_item)
        .Field("_outlineObject", &DragableItemOutline::_outlineObject)
        .Field("_tintSpeed", &DragableItemOutline::_tintSpeed)
        .Field("_lineWidth", &DragableItemOutline::_lineWidth)
        .Field("_lineSpeed", &DragableItemOutline::_lineSpeed)
        .Field("_normalColor", &DragableItemOutline::_normalColor)
        .Field("_pickUpColor", &DragableItemOutline::_pickUpColor)
        .Field("_validColor", &DragableItemOutline::_validColor)
        .Field("_failedColor", &DragableItemOutline::_failedColor)
        .Field("_currentColor", &DragableItemOutline::_currentColor)
        .Field("_currentLineWidth", &DragableItemOutline::_currentLineWidth);
}

void DragableItemOutline::SetTintSpeed(float value) {
    // A speed of 0 gives Update a zero step, so the colour stays at its current value.
    _tintSpeed = std::max(value, 0.0f);
}

void DragableItemOutline::SetLineWidth(std::int32_t value) {
    _lineWidth = std::clamp(value, 0, 32);
}

void DragableItemOutline::SetLineSpeed(float value) {
    _lineSpeed = std::max(value, 0.0f);
}

void DragableItemOutline::Update() {
    DraggableItem* item = _item.TryGet();
    SpriteOutline* outline = _outlineObject.TryGet();
    if (item == nullptr || outline == nullptr)
        return;
    const bool held = item->IsPickedUp();
    const engine::Color targetColor = held ? _pickUpColor : _normalColor;
    const float targetWidth = held ? static_cast<float>(_lineWidth) : 0.0f;
    const float dt = engine::Time::deltaTime();
    // The colour moves as one point in RGBA space, so its channels arrive together. Black to white
    // is a distance of about 1.73, which at speed 5 takes about 0.35 s.
    _currentColor = engine::Color(engine::Vector4::MoveTowards(
        static_cast<engine::Vector4>(_currentColor), static_cast<engine::Vector4>(targetColor), _tintSpeed * dt));
    _currentLineWidth = engine::Mathf::MoveTowards(_currentLineWidth, targetWidth, _lineSpeed * dt);
    // DraggableItem::DoOutline writes these same two fields on the outlines in its own list, so an
    // outline given to both shows whichever Update ran last.
    outline->color = _currentColor;
    outline->outlineSize = engine::SaturatingCast<std::int32_t>(static_cast<double>(_currentLineWidth));
}

} // namespace Velmont::Stockvale
