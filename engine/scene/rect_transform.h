#pragma once
// RectTransform: the transform of UI objects, a rectangle placed by anchors in its parent's rectangle.
//
// - anchorMin/anchorMax are normalised points of the parent's rect; pivot is a normalised point of
//   this rect; sizeDelta is the size beyond the anchors' span; anchoredPosition is the pivot's offset
//   from the anchors' reference point (the anchors' span lerped by the pivot).
// - anchoredPosition, sizeDelta, anchors and pivot are the stored state: when the parent's rect
//   changes (or the parent changes) the local position follows them. Setting the local position (or
//   the world position) through Transform updates anchoredPosition instead. Setting anchors or pivot
//   in code keeps anchoredPosition and sizeDelta, as the original's setters do.
// - A parent that is not a RectTransform counts as a rect of zero size at its origin.
// - When the size of its rect changes, OnRectTransformDimensionsChange runs on the running behaviours
//   of the object, and the children follow.
// - Corners are ordered bottom-left, top-left, top-right, bottom-right.
// - Defaults: anchors (0.5, 0.5), pivot (0.5, 0.5), sizeDelta (100, 100), anchoredPosition 0.

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/scene/transform.h"

#include <array>

namespace engine {

class RectTransform final : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform();
    ~RectTransform() override;

    Vector2 anchorMin() const noexcept { return _anchorMin; }
    void SetAnchorMin(const Vector2& value);
    Vector2 anchorMax() const noexcept { return _anchorMax; }
    void SetAnchorMax(const Vector2& value);
    Vector2 pivot() const noexcept { return _pivot; }
    void SetPivot(const Vector2& value);
    Vector2 sizeDelta() const noexcept { return _sizeDelta; }
    void SetSizeDelta(const Vector2& value);
    Vector2 anchoredPosition() const noexcept { return _anchoredPosition; }
    void SetAnchoredPosition(const Vector2& value);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& value);
    // The lower-left corner relative to the lower-left anchor, and the upper-right corner relative to
    // the upper-right anchor.
    Vector2 offsetMin() const noexcept;
    void SetOffsetMin(const Vector2& value);
    Vector2 offsetMax() const noexcept;
    void SetOffsetMax(const Vector2& value);

    // The rectangle in local space: (-pivot x size, size).
    Rect rect() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors both ends of the axis to the edge and places the rect `inset` from it with `size`.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // The rect of the parent (zero when the parent is not a RectTransform or there is none).
    Rect ParentRect() const;

    static void Reflect(TypeBuilder<RectTransform>& type);
    void OnAfterDeserialize() override;

protected:
    void OnLocalPositionChanged() override;
    void OnParentChanging() override;
    void OnParentChanged(bool worldPositionStays) override;

private:
    friend class SceneObject;

    // This rect as it is (or would be) inside a parent rect.
    Rect RectIn(const Rect& parentRect) const;
    // The point of the parent rect (in the parent's local space) that anchoredPosition is measured from.
    Vector2 AnchorReference() const;
    // Recomputes the local position from the stored state.
    void Relayout();
    // After a change of this rect (from `oldRect`): notifies a change of size, and the children follow.
    void RectChanged(const Rect& oldRect);
    void ParentRectChanged(const Rect& oldParentRect);
    // Takes the current local position as given (after replacing a transform).
    void AdoptPlacement();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _anchoredPosition;
    Rect _rectBeforeMove;
};

} // namespace engine
