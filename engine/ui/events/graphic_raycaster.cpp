/*
 * Turns a pointer position into a list of hit graphics in two stages. The first flattens the
 * canvas's hierarchy through Collect into _entries, with matrices and a running depth, and is kept
 * while _cached is set. The second runs for each pointer and tests every entry against the point,
 * from cheap flag checks to walks up the hierarchy. Placement therefore stays as it was gathered
 * until Invalidate is called, while enabled state, raycast target, groups and filters are read
 * afresh on each call.
 */
#include "engine/ui/events/graphic_raycaster.h"

#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/canvas/rect_transform_utility.h"
#include "engine/ui/canvas/sorting_layers.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/events/raycast_filter.h"
#include "engine/ui/graphics/graphic.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// Every enabled filter from the graphic's object up to (and including) the canvas's object.
bool FiltersAccept(const SceneObject& object, const SceneObject& canvasObject, const Vector2& point,
                   const Camera* camera) {
    // Also ends at the top of the hierarchy, when canvasObject is not among the ancestors.
    for (const SceneObject* current = &object; current != nullptr; current = current->Parent()) {
        for (const Ref<ICanvasRaycastFilter>& ref : current->GetComponents<ICanvasRaycastFilter>()) {
            const ICanvasRaycastFilter* filter = ref.TryGet();
            // Casting a null pointer gives null, so the null test can follow. A filter that is not
            // a Behaviour has no enabled state and is always asked.
            const auto* behaviour = dynamic_cast<const Behaviour*>(filter);
            if (filter == nullptr || (behaviour != nullptr && !behaviour->isActiveAndEnabled()))
                continue;
            if (!filter->IsRaycastLocationValid(point, camera))
                return false;
        }
        // Tested after the filters have run, so those on the canvas's own object still count.
        if (current == &canvasObject)
            break;
    }
    return true;
}

// The inverse of TRS(position, rotation, scale), written out: scale^-1 x rotation^-1 x translation^-1.
// A zero scale gives a zero row (the rect collapses; nothing can hit it).
Matrix4x4 InverseTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // Starts as the inverse rotation alone; multiplying row r by inv[r] below then equals putting
    // the inverse scale on its left.
    Matrix4x4 m = Matrix4x4::TRS(Vector3::zero, Quaternion::Inverse(rotation), Vector3::one);
    const float inv[3] = {scale.x != 0.0f ? 1.0f / scale.x : 0.0f, scale.y != 0.0f ? 1.0f / scale.y : 0.0f,
                          scale.z != 0.0f ? 1.0f / scale.z : 0.0f};
    float* rows[3][3] = {{&m.m00, &m.m01, &m.m02}, {&m.m10, &m.m11, &m.m12}, {&m.m20, &m.m21, &m.m22}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            *rows[r][c] *= inv[r];
    }
    // Needs the rows already scaled, because the offset must pass through both inverses. With
    // position x 10, scale 2 and no rotation, the row factor is 0.5 and t.x is -5, so x = 14 maps
    // to 0.5 * 14 - 5 = 2, the same as (14 - 10) / 2.
    const Vector3 t = m.MultiplyVector(position * -1.0f);
    m.m03 = t.x;
    m.m13 = t.y;
    m.m23 = t.z;
    return m;
}

} // namespace

GraphicRaycaster::GraphicRaycaster() = default;
GraphicRaycaster::~GraphicRaycaster() = default;

void GraphicRaycaster::Reflect(TypeBuilder<GraphicRaycaster>& type) {
    type.Base<Behaviour>().Field("_ignoreReversedGraphics", &GraphicRaycaster::_ignoreReversedGraphics);
}

Camera* GraphicRaycaster::eventCamera() const {
    const Ref<Canvas> canvas = GetComponent<Canvas>();
    return canvas ? canvas->eventCamera() : nullptr;
}

int GraphicRaycaster::sortOrderPriority() const {
    const Ref<Canvas> canvas = GetComponent<Canvas>();
    return canvas ? canvas->effectiveSortingOrder() : 0;
}

// What one gathering walk needs to know, looked up once: the graphics of each object (from the
// graphics' registry, so the walk casts nothing) and the objects that carry raycasters of their own.
struct GraphicRaycaster::Pass {
    // Sorted by object, then in order of enabling.
    std::vector<std::pair<const SceneObject*, Graphic*>>& graphics;
    std::vector<const SceneObject*> raycasterObjects;
    const SceneObject* root = nullptr;
};

// Visits an object before its children. depth is shared by reference across the whole walk, so
// numbers never repeat: with one graphic on each object, a parent gets 0, its first child 1, that
// child's own child 2, and the parent's second child 3.
void GraphicRaycaster::Collect(SceneObject& object, const Pass& pass, const Matrix4x4& parentToWorld,
                               const Matrix4x4& worldToParent, const Quaternion& parentRotation, int& depth) {
    if (!object.ActiveInHierarchy())
        return;
    // The root is exempt because it normally carries this very raycaster; without the exemption
    // the walk would stop at once. Any other match drops its whole subtree.
    if (&object != pass.root &&
        std::find(pass.raycasterObjects.begin(), pass.raycasterObjects.end(), &object) != pass.raycasterObjects.end())
        return;
    const Transform& transform = object.transform();
    const Matrix4x4 toWorld =
        parentToWorld * Matrix4x4::TRS(transform.localPosition(), transform.localRotation(), transform.localScale());
    // Inverting a product reverses its order, so the local inverse goes on the left here while the
    // local matrix goes on the right in toWorld.
    const Matrix4x4 toLocal =
        InverseTRS(transform.localPosition(), transform.localRotation(), transform.localScale()) * worldToParent;
    const Quaternion rotation = parentRotation * transform.localRotation();
    // The binary search relies on the list being sorted by the same pointer comparison as in
    // Raycast.
    const auto first = std::lower_bound(pass.graphics.begin(), pass.graphics.end(), &object,
                                        [](const auto& entry, const SceneObject* key) { return entry.first < key; });
    if (first != pass.graphics.end() && first->first == &object) {
        // An object without a RectTransform adds no entry and uses no depth, but its children are
        // still visited.
        if (const auto* rect = dynamic_cast<const RectTransform*>(&transform)) {
            const Vector3 position = toWorld.MultiplyPoint3x4(Vector3::zero);
            for (auto it = first; it != pass.graphics.end() && it->first == &object; ++it)
                _entries.push_back(
                    {Ref<Graphic>(it->second), toLocal, rect->rect(), position, rotation * Vector3::forward, depth++});
        }
    }
    for (int i = 0; i < object.ChildCount(); ++i)
        Collect(object.ChildAt(i), pass, toWorld, toLocal, rotation, depth);
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    const Ref<Canvas> canvasRef = GetComponent<Canvas>();
    const Canvas* canvas = canvasRef.TryGet();
    if (canvas == nullptr || !canvas->isActiveAndEnabled())
        return;
    const Camera* camera = canvas->eventCamera();
    const Vector2 point = eventData.position;
    // An overlay canvas works without a camera; the other modes need one, and the point must be
    // inside its pixel area.
    if (canvas->effectiveRenderMode() != RenderMode::ScreenSpaceOverlay) {
        if (camera == nullptr || !camera->pixelRect().Contains(point))
            return;
    }
    if (!_cached) {
        _entries.clear();
        _byObject.clear();
        for (Graphic* graphic : Graphic::ActiveGraphics())
            _byObject.emplace_back(&graphic->sceneObject(), graphic);
        // Stable, so several graphics on one object keep their order and get rising depths. The
        // order between objects only serves the lookup; depth comes from the hierarchy walk.
        std::stable_sort(_byObject.begin(), _byObject.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        Pass pass{_byObject, {}, &canvas->sceneObject()};
        // Only raycasters of this class cut off a subtree; other kinds leave its graphics to this
        // walk.
        for (BaseRaycaster* raycaster : ActiveRaycasters()) {
            if (dynamic_cast<GraphicRaycaster*>(raycaster) != nullptr)
                pass.raycasterObjects.push_back(&raycaster->sceneObject());
        }
        const SceneObject* parent = pass.root->Parent();
        // The walk starts from the parent's space because Collect applies the root's own local
        // transform itself.
        const Matrix4x4 parentToWorld =
            parent != nullptr ? parent->transform().localToWorldMatrix() : Matrix4x4::identity;
        const Matrix4x4 worldToParent =
            parent != nullptr ? parent->transform().worldToLocalMatrix() : Matrix4x4::identity;
        const Quaternion parentRotation = parent != nullptr ? parent->transform().rotation() : Quaternion::identity;
        int depth = 0;
        Collect(canvas->sceneObject(), pass, parentToWorld, worldToParent, parentRotation, depth);
        // Set last, so a gathering broken off by an exception is redone on the next call.
        _cached = true;
    }
    const int sortingLayer = SortingLayers::ValueOf(canvas->effectiveSortingLayerName());
    const int sortingOrder = canvas->effectiveSortingOrder();
    const Vector3 viewDirection =
        camera != nullptr ? camera->transform().rotation() * Vector3::forward : Vector3::forward;

    // The caller's list may already hold hits; this marks where the new ones begin.
    const std::size_t first = results.size();
    for (const Entry& entry : _entries) {
        const Graphic* graphic = entry.graphic.TryGet();
        // An entry can outlive its graphic or the graphic's enabled state, so both are checked for
        // each pointer.
        if (graphic == nullptr || !graphic->raycastTarget() || !graphic->isActiveAndEnabled())
            continue;
        // Zero counts as reversed, so edge-on graphics are dropped too. Seen along +Z, a graphic
        // turned 60 degrees about Y gives 0.5 and stays; one turned 180 degrees gives -1 and is
        // skipped.
        if (_ignoreReversedGraphics && Vector3::Dot(viewDirection, entry.forward) <= 0.0f)
            continue;
        Vector3 hit;
        const std::optional<float> distance =
            RectTransformUtility::RayToPlane(point, camera, entry.position, entry.forward, hit);
        if (!distance)
            continue;
        // The rect is in the graphic's own space, so the hit is brought there first; z is dropped
        // because the hit lies in the graphic's plane.
        const Vector3 local = entry.worldToLocal.MultiplyPoint3x4(hit);
        if (!entry.rect.Contains(Vector2(local.x, local.y)))
            continue;
        const SceneObject& object = graphic->sceneObject();
        // Left until last because the filter check climbs the hierarchy, and few entries get this
        // far.
        if (!CanvasGroup::GroupsBlockRaycasts(object) || !FiltersAccept(object, canvas->sceneObject(), point, camera))
            continue;
        RaycastResult result;
        result.sceneObject = Ref<SceneObject>(const_cast<SceneObject*>(&object));
        result.module = this;
        result.distance = camera != nullptr ? *distance : 0.0f;
        result.depth = entry.depth;
        result.sortingLayer = sortingLayer;
        result.sortingOrder = sortingOrder;
        result.worldPosition = hit;
        result.worldNormal = entry.forward * -1.0f;
        result.screenPosition = point;
        results.push_back(std::move(result));
    }
    // Sorts only the hits added by this call, leaving earlier ones in place: new depths 0, 3, 5
    // become 5, 3, 0.
    std::stable_sort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
}

} // namespace engine
