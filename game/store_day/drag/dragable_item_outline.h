/*
 * Holds the settings and the running state for one pair of item and outline. SetItem and
 * SetOutlineObject supply the pair, and Update returns early until both refs resolve. The normal
 * and pick-up looks are targets, while the current colour and width are what Update moves and
 * writes out. Changing a target therefore fades, and changing a current value jumps.
 */
#pragma once
// DragableItemOutline: eases one outline's colour and width in while its item is held and out when
// it is released, on scaled frame time (it stands still while the game is paused).

#include "engine/math/color.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <cstdint>

namespace Velmont {
class SpriteOutline;
}

namespace Velmont::Stockvale {

class DraggableItem;

class DragableItemOutline : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<DragableItemOutline>& type);

    const engine::Ref<DraggableItem>& Item() const noexcept { return _item; }
    void SetItem(engine::Ref<DraggableItem> value) { _item = std::move(value); }
    const engine::Ref<SpriteOutline>& OutlineObject() const noexcept { return _outlineObject; }
    void SetOutlineObject(engine::Ref<SpriteOutline> value) { _outlineObject = std::move(value); }
    float TintSpeed() const noexcept { return _tintSpeed; }
    // Raised to at least 0.
    void SetTintSpeed(float value);
    std::int32_t LineWidth() const noexcept { return _lineWidth; }
    // Clamped to [0, 32].
    void SetLineWidth(std::int32_t value);
    float LineSpeed() const noexcept { return _lineSpeed; }
    // Raised to at least 0.
    void SetLineSpeed(float value);
    const engine::Color& NormalColor() const noexcept { return _normalColor; }
    void SetNormalColor(const engine::Color& value) { _normalColor = value; }
    const engine::Color& PickUpColor() const noexcept { return _pickUpColor; }
    void SetPickUpColor(const engine::Color& value) { _pickUpColor = value; }
    const engine::Color& ValidColor() const noexcept { return _validColor; }
    void SetValidColor(const engine::Color& value) { _validColor = value; }
    const engine::Color& FailedColor() const noexcept { return _failedColor; }
    void SetFailedColor(const engine::Color& value) { _failedColor = value; }
    const engine::Color& CurrentColor() const noexcept { return _currentColor; }
    void SetCurrentColor(const engine::Color& value) { _currentColor = value; }
    float CurrentLineWidth() const noexcept { return _currentLineWidth; }
    void SetCurrentLineWidth(float value) { _currentLineWidth = value; }

protected:
    void Update() override;

private:
    engine::Ref<DraggableItem> _item;
    engine::Ref<SpriteOutline> _outlineObject;
    // Distance in RGBA space per second, not per channel: a frame of 0.02 s moves the colour by at
    // most 0.1.
    float _tintSpeed = 5.0f;
    // Target width while the item is held; the target after release is fixed at 0.
    std::int32_t _lineWidth = 10;
    // Width units per second, so with the defaults the line takes one second to grow from 0 to 10.
    float _lineSpeed = 10.0f;
    engine::Color _normalColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    engine::Color _pickUpColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    engine::Color _validColor = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
    engine::Color _failedColor = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    engine::Color _currentColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    // Kept as a float so that small steps add up: at 60 frames a second a step is about 0.17,
    // which a whole number would lose.
    float _currentLineWidth = 0.0f;
};

} // namespace Velmont::Stockvale
