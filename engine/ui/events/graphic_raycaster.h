#pragma once
// GraphicRaycaster: pointer hits on the graphics of its canvas (on the canvas's object).
//
// A graphic is hit when it is active and enabled, a raycast target, faces the viewer (unless
// ignoreReversedGraphics is off), the point lies in its rect, the canvas groups above it block
// raycasts, and every raycast filter from it up to the canvas (masks, cut-outs) accepts the point.
// Graphics of a nested canvas with a raycaster of its own belong to that raycaster.
// Hits are appended topmost first: by depth, the graphic's place in the canvas's drawing order
// (hierarchy order, children after their parent), highest first. The canvas's sorting layer and
// order go with each hit.
//
// The list of graphics and their placement are taken once per event-system pass (Invalidate drops
// them), so one pass over many pointers walks the canvas once.

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "engine/ui/events/base_raycaster.h"

#include <utility>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class SceneObject;

class GraphicRaycaster : public BaseRaycaster {
public:
    GraphicRaycaster();
    ~GraphicRaycaster() override;

    static void Reflect(TypeBuilder<GraphicRaycaster>& type);

    bool ignoreReversedGraphics() const noexcept { return _ignoreReversedGraphics; }
    void SetIgnoreReversedGraphics(bool value) { _ignoreReversedGraphics = value; }

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    int sortOrderPriority() const override;
    void Invalidate() override { _cached = false; }

private:
    struct Entry {
        Ref<Graphic> graphic;
        Matrix4x4 worldToLocal;
        Rect rect;
        Vector3 position;
        Vector3 forward;
        int depth = 0;
    };
    struct Pass;
    void Collect(SceneObject& object, const Pass& pass, const Matrix4x4& parentToWorld, const Matrix4x4& worldToParent,
                 const Quaternion& parentRotation, int& depth);

    bool _ignoreReversedGraphics = true;
    bool _cached = false;
    std::vector<Entry> _entries;
    std::vector<std::pair<const SceneObject*, Graphic*>> _byObject;
};

} // namespace engine
