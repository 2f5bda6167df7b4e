#pragma once
// BaseRaycaster: a component that finds what lies under a pointer for the event system (UI graphics
// of a canvas, 2D colliders seen by a camera). Enabled raycasters are kept in order of enabling.

#include "engine/scene/behaviour.h"

#include <vector>

namespace engine {

class Camera;
class PointerEventData;
struct RaycastResult;

class BaseRaycaster : public Behaviour {
public:
    ~BaseRaycaster() override;

    // Appends the hits under the pointer's position; the results' module is this raycaster.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    // The camera the hits are seen through; null for a screen-space overlay.
    virtual Camera* eventCamera() const = 0;
    // The canvas sorting order of an overlay raycaster (overlays sort among themselves by it).
    virtual int sortOrderPriority() const { return 0; }
    // Drops what was computed for the last pass (the event system calls it before each pass).
    virtual void Invalidate() {}

    static const std::vector<BaseRaycaster*>& ActiveRaycasters();

protected:
    BaseRaycaster();
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
