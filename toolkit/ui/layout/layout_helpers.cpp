/*
 * Gives the layout components and rectangle helpers their behaviour. Each component works through
 * references that may be empty or dead: OnValidate fills one missing reference from the
 * component's own object, and Update or the bound call tests its references again and does nothing
 * without the one it writes to or copies from. The per-frame components read their source afresh
 * in every Update and keep no earlier result, so a changed source shows at the next one. The Utils
 * functions hold no state.
 */
#include "toolkit/ui/layout/layout_helpers.h"

#include "engine/input/screen.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/play_mode.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/aspect_ratio_fitter.h"
#include "engine/ui/layout/layout_group.h"
#include "foundation/math/vector_utilities.h"

#include <algorithm>

namespace Kestrov::Utilities::Ui {

using engine::RectTransform;
using engine::Ref;
using engine::Vector3;

// ---- CopyRectTransform ------------------------------------------------------------------------------

void CopyRectTransform::Reflect(engine::TypeBuilder<CopyRectTransform>& type) {
    type.Base<engine::Behaviour>()
        .Field("activeRectTransform", &CopyRectTransform::activeRectTransform)
        .Field("targetRectTransform", &CopyRectTransform::targetRectTransform)
        .Field("executeInEditMode", &CopyRectTransform::executeInEditMode);
}

void CopyRectTransform::Update() {
    // The flag matters only outside play mode; while playing, the copy runs whatever its value.
    if (!executeInEditMode && !engine::PlayMode::IsPlaying())
        return;
    RectTransform* active = activeRectTransform.TryGet();
    const RectTransform* target = targetRectTransform.TryGet();
    if (active == nullptr || target == nullptr)
        return;
    // The pivot goes first because a rect transform's position is the world point of its pivot:
    // size and position written against the old pivot would place the rectangle elsewhere.
    active->SetPivot(target->pivot());
    const engine::Rect rect = target->rect();
    active->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect.width);
    active->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect.height);
    active->SetRotation(target->rotation());
    active->SetPosition(target->position());
    active->SetLocalScale(target->localScale());
}

void CopyRectTransform::OnValidate() {
    if (!activeRectTransform.IsAlive())
        activeRectTransform = GetComponent<RectTransform>();
}

// ---- GraphicScreenMover -----------------------------------------------------------------------------

void GraphicScreenMover::Reflect(engine::TypeBuilder<GraphicScreenMover>& type) {
    type.Base<engine::Behaviour>()
        .Field("movingTransform", &GraphicScreenMover::movingTransform)
        .Method("MoveOnScreen", &GraphicScreenMover::MoveOnScreen);
}

// Drops a reference whose object has been destroyed, so callers get either a live transform or an
// empty reference.
Ref<engine::Transform> GraphicScreenMover::MovingTransform() {
    if (movingTransform.IsSet() && !movingTransform.IsAlive())
        movingTransform = {};
    return movingTransform;
}

void GraphicScreenMover::MoveOnScreen(const engine::Vector2& screenPos) {
    // The screen coordinates are written unconverted as the world position, with z reset to 0 on
    // each call.
    if (const Ref<engine::Transform> moving = MovingTransform(); moving.IsAlive())
        moving->SetPosition(Vector3(screenPos.x, screenPos.y, 0.0f));
}

void GraphicScreenMover::OnValidate() {
    if (!movingTransform.IsAlive())
        movingTransform = &transform();
}

// ---- LayoutGroupHelpers -----------------------------------------------------------------------------

void LayoutGroupHelpers::Reflect(engine::TypeBuilder<LayoutGroupHelpers>& type) {
    using Self = LayoutGroupHelpers;
    type.Base<engine::Behaviour>()
        .Field("_layoutGroup", &Self::_layoutGroup)
        .Method("SetTextAnchor_UpperLeft", &Self::SetTextAnchor_UpperLeft)
        .Method("SetTextAnchor_UpperCenter", &Self::SetTextAnchor_UpperCenter)
        .Method("SetTextAnchor_UpperRight", &Self::SetTextAnchor_UpperRight)
        .Method("SetTextAnchor_MiddleLeft", &Self::SetTextAnchor_MiddleLeft)
        .Method("SetTextAnchor_MiddleCenter", &Self::SetTextAnchor_MiddleCenter)
        .Method("SetTextAnchor_MiddleRight", &Self::SetTextAnchor_MiddleRight)
        .Method("SetTextAnchor_LowerLeft", &Self::SetTextAnchor_LowerLeft)
        .Method("SetTextAnchor_LowerCenter", &Self::SetTextAnchor_LowerCenter)
        .Method("SetTextAnchor_LowerRight", &Self::SetTextAnchor_LowerRight);
}

// The value counts the anchors row by row, three to a row: row * 3 + column, so middle right is 1
// * 3 + 2 = 5. The cast relies on engine::TextAnchor having the same order, and nothing here
// checks the range.
void LayoutGroupHelpers::SetAlignment(int value) {
    if (engine::LayoutGroup* group = _layoutGroup.TryGet())
        group->SetChildAlignment(static_cast<engine::TextAnchor>(value));
}

void LayoutGroupHelpers::OnValidate() {
    if (!_layoutGroup.IsAlive())
        _layoutGroup = GetComponent<engine::LayoutGroup>();
}

// ---- RectTransformToTransform -----------------------------------------------------------------------

void RectTransformToTransform::Reflect(engine::TypeBuilder<RectTransformToTransform>& type) {
    type.Base<engine::Behaviour>()
        .Field("_targetRect", &RectTransformToTransform::_targetRect)
        .Field("_renderer", &RectTransformToTransform::_renderer)
        .Field("_spriteReference", &RectTransformToTransform::_spriteReference);
}

Ref<engine::Sprite> RectTransformToTransform::SpriteReference() const {
    // Tests for a live sprite, not just a set one, so a destroyed override falls through to the
    // renderer.
    if (_spriteReference.IsAlive())
        return _spriteReference;
    if (const engine::SpriteRenderer* renderer = _renderer.TryGet())
        return renderer->sprite();
    return {};
}

void RectTransformToTransform::Update() {
    const RectTransform* target = _targetRect.TryGet();
    if (target == nullptr)
        return;
    // The rectangle's size is in its own units; the lossy scale brings it to world units. Dividing
    // by the sprite's unscaled size gives the scale that stretches the sprite over it: width 200
    // at scale 0.01 is 2 units, so a sprite 1 unit wide needs scale 2. With no sprite, the world
    // size itself becomes the scale.
    const Vector3 scale = target->lossyScale();
    float w = target->rect().width * scale.x;
    float h = target->rect().height * scale.y;
    if (const Ref<engine::Sprite> sprite = SpriteReference(); sprite.IsAlive()) {
        const engine::Vector2 size = sprite->boundsSize();
        w /= size.x;
        h /= size.y;
    }
    transform().SetPosition(target->position());
    transform().SetRotation(target->rotation());
    transform().SetLocalScale(Vector3(w, h, 0.0f));
}

void RectTransformToTransform::OnValidate() {
    // Looks for a renderer only outside play mode, so one left empty at run time stays empty.
    if (!engine::PlayMode::IsPlaying() && !_renderer.IsAlive())
        _renderer = GetComponent<engine::SpriteRenderer>();
}

// ---- SafeAreaAspectRatio ----------------------------------------------------------------------------

void SafeAreaAspectRatio::Reflect(engine::TypeBuilder<SafeAreaAspectRatio>& type) {
    type.Base<engine::Behaviour>().Field("aspectRatioFilter", &SafeAreaAspectRatio::aspectRatioFilter);
}

void SafeAreaAspectRatio::Update() {
    const engine::Rect area = engine::Screen::safeArea();
    // Guards the division below; with no height the fitter keeps its last ratio.
    if (area.height > 0.0f) {
        if (engine::AspectRatioFitter* fitter = aspectRatioFilter.TryGet())
            fitter->SetAspectRatio(area.width / area.height);
    }
}

void SafeAreaAspectRatio::OnValidate() {
    if (!aspectRatioFilter.IsAlive())
        aspectRatioFilter = GetComponent<engine::AspectRatioFitter>();
}

// ---- Utils ------------------------------------------------------------------------------------------

namespace Utils {

std::vector<Ref<RectTransform>> GetRectTransformPathUpward(const RectTransform* rect, bool includeCurrent,
                                                           bool includeRoot) {
    std::vector<Ref<RectTransform>> path;
    if (rect == nullptr)
        return path;
    if (includeCurrent)
        path.push_back(const_cast<RectTransform*>(rect));
    bool addedAncestor = false;
    // Stops at the first parent that is not a rect transform, so rect transforms above a plain one
    // are not reached.
    for (engine::Transform* parent = rect->parent(); parent != nullptr; parent = parent->parent()) {
        auto* asRect = dynamic_cast<RectTransform*>(parent);
        if (asRect == nullptr)
            break;
        path.push_back(asRect);
        addedAncestor = true;
    }
    // Without the flag, a rect that has no rect-transform parent would itself be removed as the
    // root, or pop_back would run on an empty path when includeCurrent is off.
    if (addedAncestor && !includeRoot)
        path.pop_back();
    return path;
}

std::vector<Ref<RectTransform>> GetRectTransformPath(const RectTransform* rect, bool includeCurrent, bool includeRoot) {
    std::vector<Ref<RectTransform>> path = GetRectTransformPathUpward(rect, includeCurrent, includeRoot);
    // Reversing comes after the root has been dropped, since the upward walk removes it from the
    // end.
    std::reverse(path.begin(), path.end());
    return path;
}

Vector3 WorldBoundsXZToRectLocalPositionXY(const RectTransform& rectTransform, const engine::Bounds& worldBounds,
                                           const Vector3& worldPosition) {
    const Vector3 size = worldBounds.size();
    // Both axes are divided by the larger side, so the map keeps its proportions and the shorter
    // side does not fill the rectangle. With sides 20 and 10, a point 5 from the centre on each
    // axis gives 0.25 and 0.25, and the shorter side's edge lies there, not at 0.5. Height plays
    // no part, and points outside the bounds are not clamped.
    const float s = std::max(size.x, size.z);
    const Vector3 v = EngineExtension::VectorUtilities::ScaleReverse(
        Vector3(worldPosition.x - worldBounds.center.x, 0.0f, worldPosition.z - worldBounds.center.z),
        Vector3(s, size.y, s));
    const engine::Rect rect = rectTransform.rect();
    return Vector3(rect.width * v.x, rect.height * v.z, 0.0f);
}

} // namespace Utils

} // namespace Kestrov::Utilities::Ui
