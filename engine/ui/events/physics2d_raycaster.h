#pragma once
// Physics2DRaycaster: pointer hits on 2D colliders seen through the camera on the same object.
//
// Choices:
// - The pointer's ray is taken where it crosses the world plane z = 0 (where the 2D world lies; an
//   orthographic camera looking along z sees the same x, y at every depth), and the colliders that
//   overlap that point on the layers of eventMask and the camera's culling mask are hits.
// - Each hit carries the sorting layer and order of a renderer on the collider's object (0 without
//   one) and its distance along the ray to the collider's own z.

#include "engine/reflect/fwd.h"
#include "engine/ui/events/base_raycaster.h"

namespace engine {

class Physics2DRaycaster : public BaseRaycaster {
public:
    Physics2DRaycaster();
    ~Physics2DRaycaster() override;

    static void Reflect(TypeBuilder<Physics2DRaycaster>& type);

    int eventMask() const noexcept { return _eventMask; }
    void SetEventMask(int value) { _eventMask = value; }

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;

private:
    int _eventMask = -1;
};

} // namespace engine
