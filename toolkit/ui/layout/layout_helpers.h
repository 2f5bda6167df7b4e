#pragma once
// Small layout components (Kestrov::Utilities::Ui): CopyRectTransform copies one rectangle onto
// another every frame, GraphicScreenMover places a transform at a screen position, LayoutGroupHelpers
// sets a layout group's child alignment from bound events, RectTransformToTransform places a world
// sprite over a UI rectangle, SafeAreaAspectRatio keeps an aspect-ratio fitter at the safe area's
// ratio; Utils holds rect-transform path and mapping helpers.

#include "engine/assets/sprite.h"
#include "engine/math/bounds.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/ref.h"

#include <vector>

namespace engine {
class AspectRatioFitter;
class LayoutGroup;
class SpriteRenderer;
} // namespace engine

namespace Kestrov::Utilities::Ui {

class CopyRectTransform : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<CopyRectTransform>& type);

    engine::Ref<engine::RectTransform> activeRectTransform;
    engine::Ref<engine::RectTransform> targetRectTransform;
    bool executeInEditMode = true;

protected:
    void Update() override;
    void OnValidate() override;
};

class GraphicScreenMover : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<GraphicScreenMover>& type);

    engine::Ref<engine::Transform> MovingTransform();
    void SetMovingTransform(engine::Ref<engine::Transform> value) { movingTransform = std::move(value); }
    void MoveOnScreen(const engine::Vector2& screenPos);

protected:
    void OnValidate() override;

private:
    engine::Ref<engine::Transform> movingTransform;
};

class LayoutGroupHelpers : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<LayoutGroupHelpers>& type);

    const engine::Ref<engine::LayoutGroup>& layoutGroup() const noexcept { return _layoutGroup; }
    void SetLayoutGroup(engine::Ref<engine::LayoutGroup> value) { _layoutGroup = std::move(value); }

    void SetTextAnchor_UpperLeft() { SetAlignment(0); }
    void SetTextAnchor_UpperCenter() { SetAlignment(1); }
    void SetTextAnchor_UpperRight() { SetAlignment(2); }
    void SetTextAnchor_MiddleLeft() { SetAlignment(3); }
    void SetTextAnchor_MiddleCenter() { SetAlignment(4); }
    void SetTextAnchor_MiddleRight() { SetAlignment(5); }
    void SetTextAnchor_LowerLeft() { SetAlignment(6); }
    void SetTextAnchor_LowerCenter() { SetAlignment(7); }
    void SetTextAnchor_LowerRight() { SetAlignment(8); }

protected:
    void OnValidate() override;

private:
    void SetAlignment(int value);

    engine::Ref<engine::LayoutGroup> _layoutGroup;
};

class RectTransformToTransform : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<RectTransformToTransform>& type);

    const engine::Ref<engine::RectTransform>& TargetRect() const noexcept { return _targetRect; }
    void SetTargetRect(engine::Ref<engine::RectTransform> value) { _targetRect = std::move(value); }
    const engine::Ref<engine::SpriteRenderer>& Renderer() const noexcept { return _renderer; }
    void SetRenderer(engine::Ref<engine::SpriteRenderer> value) { _renderer = std::move(value); }
    // The stored sprite, else the renderer's current sprite, else none.
    engine::Ref<engine::Sprite> SpriteReference() const;
    void SetSpriteReference(engine::Ref<engine::Sprite> value) { _spriteReference = std::move(value); }

protected:
    void Update() override;
    void OnValidate() override;

private:
    engine::Ref<engine::RectTransform> _targetRect;
    engine::Ref<engine::SpriteRenderer> _renderer;
    engine::Ref<engine::Sprite> _spriteReference;
};

class SafeAreaAspectRatio : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<SafeAreaAspectRatio>& type);

    engine::Ref<engine::AspectRatioFitter> aspectRatioFilter;

protected:
    void Update() override;
    void OnValidate() override;
};

namespace Utils {

// `rect` (when includeCurrent), then its rect-transform ancestors upward; the topmost is dropped when
// includeRoot is off and an ancestor was added. Empty for a missing rect.
std::vector<engine::Ref<engine::RectTransform>>
GetRectTransformPathUpward(const engine::RectTransform* rect, bool includeCurrent = true, bool includeRoot = true);
// The same set, topmost first.
std::vector<engine::Ref<engine::RectTransform>>
GetRectTransformPath(const engine::RectTransform* rect, bool includeCurrent = true, bool includeRoot = true);
// A world point on the XZ plane inside the bounds as a rect-local XY offset from the rectangle's centre.
engine::Vector3 WorldBoundsXZToRectLocalPositionXY(const engine::RectTransform& rectTransform,
                                                   const engine::Bounds& worldBounds,
                                                   const engine::Vector3& worldPosition);

} // namespace Utils

} // namespace Kestrov::Utilities::Ui
