#pragma once
// Mask and RectMask2D: clipping of a UI subtree to a rect. Drawing comes with the backend; for
// pointer hits both are raycast filters: a point outside the mask's rect hits neither the mask's
// object nor anything below it.
//
// - Mask clips to its own graphic's rect (stencil when drawn); showMaskGraphic says whether that
//   graphic itself is drawn.
// - RectMask2D clips to its rect inset by padding (left, bottom, right, top); softness (pixels of
//   fade at the edges) is drawing data only.

#include "engine/math/rect.h"
#include "engine/math/vector4.h"
#include "engine/math/vector_int.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/events/raycast_filter.h"

namespace engine {

class RectTransform;

class Mask : public Behaviour, public ICanvasRaycastFilter {
public:
    Mask();
    ~Mask() override;

    static void Reflect(TypeBuilder<Mask>& type);

    bool showMaskGraphic() const noexcept { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool value) { _showMaskGraphic = value; }

    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;

private:
    bool _showMaskGraphic = true;
};

class RectMask2D : public Behaviour, public ICanvasRaycastFilter {
public:
    RectMask2D();
    ~RectMask2D() override;

    static void Reflect(TypeBuilder<RectMask2D>& type);

    // x left, y bottom, z right, w top.
    const Vector4& padding() const noexcept { return _padding; }
    void SetPadding(const Vector4& value) { _padding = value; }
    const Vector2Int& softness() const noexcept { return _softness; }
    void SetSoftness(const Vector2Int& value) { _softness = value; }
    // The clipping rect in the object's local space.
    Rect canvasRect() const;

    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;

private:
    Vector4 _padding;
    Vector2Int _softness;
};

} // namespace engine
