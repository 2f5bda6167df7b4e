#pragma once
// CutoutMask and CutoutRaycastFilter: the hole of a focus overlay.
//
// - CutoutMask marks its rect as the hole (a stencil write when drawn; InvertedMaskImage-style
//   overlays draw everywhere else). It can be fitted to a target rect: FitTo(target) remembers the
//   target and fits, Fit() fits again to the remembered target (its owner does so every frame). A
//   fit copies the target's pivot, world position and rotation, and its world size.
// - CutoutRaycastFilter, on the overlay's graphic, lets pointer hits through inside the cut-out, so
//   the highlighted control beneath stays usable while the rest of the screen is blocked.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/ui/events/raycast_filter.h"

namespace engine {

class RectTransform;

class CutoutMask : public Behaviour {
public:
    CutoutMask();
    ~CutoutMask() override;

    static void Reflect(TypeBuilder<CutoutMask>& type);

    const Ref<RectTransform>& fitTarget() const noexcept { return _fitTarget; }
    void SetFitTarget(Ref<RectTransform> value) { _fitTarget = std::move(value); }
    // Whether it fits itself to the target in every LateUpdate.
    bool fitOnLateUpdate() const noexcept { return _fitOnLateUpdate; }
    void SetFitOnLateUpdate(bool value) { _fitOnLateUpdate = value; }

    void FitTo(const Ref<RectTransform>& target);
    // Fits to the fit target; nothing while it is unset or gone.
    void Fit();
    // Whether the screen point lies in the hole.
    bool Contains(const Vector2& screenPoint, const Camera* eventCamera) const;

protected:
    void LateUpdate() override;

private:
    Ref<RectTransform> _fitTarget;
    bool _fitOnLateUpdate = false;
};

class CutoutRaycastFilter : public Behaviour, public ICanvasRaycastFilter {
public:
    CutoutRaycastFilter();
    ~CutoutRaycastFilter() override;

    static void Reflect(TypeBuilder<CutoutRaycastFilter>& type);

    const Ref<CutoutMask>& targetCutout() const noexcept { return _targetCutout; }
    void SetTargetCutout(Ref<CutoutMask> value) { _targetCutout = std::move(value); }

    // False inside a live, enabled cut-out.
    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;

private:
    Ref<CutoutMask> _targetCutout;
};

} // namespace engine
