#pragma once
// ScrollRect: a scroll view, moving its content rect inside its viewport by drags and scrolls, with
// elastic edges, inertia and optional scrollbars.
//
// Choices:
// - Bounds are taken in the viewport's local space (the viewport rect, else the scroll view's own).
//   The content is moved through its anchoredPosition, so it should sit directly in the viewport
//   without scale. Content smaller than the viewport counts as the viewport's size, aligned by the
//   content's pivot.
// - Dragging (left button) follows the pointer; past an edge, Elastic gives way less and less
//   (rubber band: the overshoot o becomes (1 - 1 / (0.55 |o| / view + 1)) x view), Clamped stops at
//   the edge, Unrestricted lets it go.
// - In LateUpdate, on unscaled time: when not dragging, an elastic overshoot springs back with a
//   critically damped spring of smooth time `elasticity` (Mathf::SmoothDamp); otherwise, with
//   inertia, the velocity decays by decelerationRate per second (dropped below 1 unit/s). While
//   dragging, the velocity follows the drag's speed.
// - normalizedPosition: 0 shows the content's left (bottom) edge, 1 its right (top) edge; content no
//   larger than the viewport reads 0 (or 1 when it has been pushed below the viewport's start).
//   Writing it moves the content at once and stops that axis's velocity.
// - Scrollbars show the position and the visible share; moving a scrollbar moves the content.
//   onValueChanged carries normalizedPosition whenever the content or the bounds changed.

#include "engine/base/event.h"
#include "engine/math/vector2.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "engine/ui/events/event_handlers.h"

namespace engine {

class RectTransform;
class Scrollbar;

ENGINE_ENUM(MovementType, Unrestricted, Elastic, Clamped)

class ScrollRectEvent : public SceneEvent<Vector2> {};

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    ScrollRect();
    ~ScrollRect() override;

    static void Reflect(TypeBuilder<ScrollRect>& type);

    const Ref<RectTransform>& content() const noexcept { return _content; }
    void SetContent(Ref<RectTransform> value) { _content = std::move(value); }
    bool horizontal() const noexcept { return _horizontal; }
    void SetHorizontal(bool value) { _horizontal = value; }
    bool vertical() const noexcept { return _vertical; }
    void SetVertical(bool value) { _vertical = value; }
    MovementType movementType() const noexcept { return _movementType; }
    void SetMovementType(MovementType value) { _movementType = value; }
    float elasticity() const noexcept { return _elasticity; }
    void SetElasticity(float value) { _elasticity = value; }
    bool inertia() const noexcept { return _inertia; }
    void SetInertia(bool value) { _inertia = value; }
    float decelerationRate() const noexcept { return _decelerationRate; }
    void SetDecelerationRate(float value) { _decelerationRate = value; }
    float scrollSensitivity() const noexcept { return _scrollSensitivity; }
    void SetScrollSensitivity(float value) { _scrollSensitivity = value; }
    const Ref<RectTransform>& viewport() const noexcept { return _viewport; }
    void SetViewport(Ref<RectTransform> value) { _viewport = std::move(value); }
    const Ref<Scrollbar>& horizontalScrollbar() const noexcept { return _horizontalScrollbar; }
    void SetHorizontalScrollbar(Ref<Scrollbar> value);
    const Ref<Scrollbar>& verticalScrollbar() const noexcept { return _verticalScrollbar; }
    void SetVerticalScrollbar(Ref<Scrollbar> value);
    ScrollRectEvent& onValueChanged() noexcept { return _onValueChanged; }

    Vector2 velocity() const noexcept { return _velocity; }
    void SetVelocity(const Vector2& value) { _velocity = value; }
    void StopMovement() { _velocity = Vector2::zero; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Box {
        Vector2 min;
        Vector2 max;
        Vector2 size() const { return max - min; }
    };
    RectTransform* viewRect() const;
    Box ViewBounds() const;
    Box ContentBounds() const;
    // How far the content must move (after moving by `delta`) to be back inside the view.
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPositionOnAxis(float value, int axis);
    float NormalizedOnAxis(int axis) const;
    void UpdateScrollbars(const Vector2& offset);
    void ListenToScrollbars();

    Ref<RectTransform> _content;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 1.0f;
    Ref<RectTransform> _viewport;
    Ref<Scrollbar> _horizontalScrollbar;
    Ref<Scrollbar> _verticalScrollbar;
    ScrollRectEvent _onValueChanged;

    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStartLocal;
    Vector2 _contentStartPosition;
    Vector2 _prevPosition;
    Box _prevViewBounds;
    Box _prevContentBounds;
    bool _hasPrev = false;
    bool _settingFromScrollbar = false;
    Subscription _horizontalListener;
    Subscription _verticalListener;
};

} // namespace engine
