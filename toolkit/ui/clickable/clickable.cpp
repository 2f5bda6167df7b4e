/*
 * Keeps a list of clickables and finds the one under a screen point. OnEnable and OnDisable add
 * and remove entries, so the list follows the enabled state. A pick asks each candidate for its
 * pixel rectangle and tests the point against it; ClickableObject gets that rectangle by
 * projecting a world box, taken either from its own local bounds or from another object's collider
 * or renderer. Matrices and pixel sizes come from a camera or straight from the caller.
 */
#include "toolkit/ui/clickable/clickable.h"

#include "engine/math/vector4.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics3d/collider.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/runtime/play_mode.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/events/event_data.h"

#include <algorithm>
#include <limits>

namespace Kestrov::Utilities::ClickableObjectSystem {

using engine::Bounds;
using engine::Matrix4x4;
using engine::Rect;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

void Clickable::Reflect(engine::TypeBuilder<Clickable>& type) {
    type.Base<engine::Behaviour>().Field("_sorting", &Clickable::_sorting);
}

// ---- Registry ---------------------------------------------------------------------------------------

void Clickable::Register(Clickable* obj) {
    if (obj == nullptr)
        return;
    // The key is the scene object's id, so one object has one entry. A second clickable on the
    // same object takes over the slot, and its place in the order, instead of adding another.
    const std::uint32_t key = obj->sceneObject().GetInstanceId();
    const auto found =
        std::find_if(dictClickable.begin(), dictClickable.end(), [key](const auto& e) { return e.first == key; });
    if (found != dictClickable.end())
        found->second = obj;
    else
        dictClickable.emplace_back(key, obj);
}

void Clickable::Deregister(Clickable* obj) {
    if (obj == nullptr)
        return;
    const std::uint32_t key = obj->sceneObject().GetInstanceId();
    std::erase_if(dictClickable, [key](const auto& e) { return e.first == key; });
}

Clickable::ClickableRef Clickable::GetClickable(const engine::SceneObject* sceneObject) {
    if (sceneObject == nullptr)
        return {};
    const std::uint32_t key = sceneObject->GetInstanceId();
    for (const auto& [id, clickable] : dictClickable) {
        if (id == key)
            return clickable;
    }
    return {};
}

void Clickable::GetAllClickables(std::vector<ClickableRef>* list) {
    if (list == nullptr)
        return;
    // Appends without clearing, so earlier contents of the caller's list stay.
    for (const auto& entry : dictClickable)
        list->push_back(entry.second);
}

std::vector<Clickable::ClickableRef> Clickable::GetAllClickables() {
    std::vector<ClickableRef> list;
    GetAllClickables(&list);
    return list;
}

// When rectangles overlap, the last match in list order wins, because picked is overwritten and
// the loop goes on. A group of -1 searches all groups.
Clickable::ClickableRef Clickable::GetClickable(const Matrix4x4& worldToCam, const Matrix4x4& projection,
                                                const Vector2& screenPosition, int pixelWidth, int pixelHeight,
                                                int group) {
    ClickableRef picked;
    // Looping over a copy keeps the iterators valid if a GetScreenRect call leads to a clickable
    // being registered or removed.
    const auto snapshot = dictClickable;
    for (const auto& entry : snapshot) {
        Clickable* clickable = entry.second.TryGet();
        if (clickable == nullptr || (group != -1 && clickable->Group() != group))
            continue;
        const Rect r = clickable->GetScreenRect(worldToCam, projection, pixelWidth, pixelHeight);
        // The minimum edges count and the maximum edges do not: a rectangle from 100 with width 50
        // takes x = 149 but not 150, so two that merely touch do not both match.
        if (r.x <= screenPosition.x && screenPosition.x < r.x + r.width && r.y <= screenPosition.y &&
            screenPosition.y < r.y + r.height)
            picked = entry.second;
    }
    return picked;
}

Clickable::ClickableRef Clickable::GetClickable(const engine::Camera* camera, const Vector2& screenPosition,
                                                int group) {
    if (camera == nullptr)
        return {};
    return GetClickable(camera->worldToCameraMatrix(), camera->projectionMatrix(), screenPosition, camera->pixelWidth(),
                        camera->pixelHeight(), group);
}

Clickable::ClickableRef Clickable::GetClickable(const engine::Camera* camera,
                                                const engine::PointerEventData* pointerEvent, int group) {
    if (camera == nullptr || pointerEvent == nullptr)
        return {};
    return GetClickable(camera, pointerEvent->position, group);
}

// Dividing by w gives -1 to 1 across the view, which is then scaled to pixels: 0.5 on a width of
// 800 gives 1.5 x 0.5 x 800 = 600. The returned z is the world z passed in, not a depth.
Vector3 Clickable::WorldToScreenPoint(const Matrix4x4& mat, const Vector3& wp, int pixelWidth, int pixelHeight) {
    const engine::Vector4 v = mat * engine::Vector4{wp.x, wp.y, wp.z, 1.0f};
    // Dividing by zero would give infinities or NaN, which would spoil the min and max taken in
    // GetScreenRect.
    if (v.w == 0.0f)
        return Vector3::zero;
    return Vector3((v.x / v.w + 1.0f) * 0.5f * static_cast<float>(pixelWidth),
                   (v.y / v.w + 1.0f) * 0.5f * static_cast<float>(pixelHeight), wp.z);
}

Vector3 Clickable::WorldToScreenPoint(const Matrix4x4& worldToCameraMatrix, const Matrix4x4& projectionMatrix,
                                      const Vector3& wp, int pixelWidth, int pixelHeight) {
    return WorldToScreenPoint(projectionMatrix * worldToCameraMatrix, wp, pixelWidth, pixelHeight);
}

Vector3 Clickable::WorldToViewportPoint(const Matrix4x4& worldToCameraMatrix, const Matrix4x4& projectionMatrix,
                                        const Vector3& wp, int pixelWidth, int pixelHeight) {
    Vector3 p = WorldToScreenPoint(worldToCameraMatrix, projectionMatrix, wp, pixelWidth, pixelHeight);
    // Undoes the pixel scaling, so 600 of 800 becomes 0.75. Both sizes must be non-zero, and z is
    // left alone.
    p.x /= static_cast<float>(pixelWidth);
    p.y /= static_cast<float>(pixelHeight);
    return p;
}

// ---- Instance ---------------------------------------------------------------------------------------

Rect Clickable::GetScreenRect(const Matrix4x4& worldToCam, const Matrix4x4& projection, const Bounds& bounds,
                              int pixelWidth, int pixelHeight) {
    const Matrix4x4 mat = projection * worldToCam;
    // Starting from reversed infinities lets the first corner set all four limits.
    float minX = std::numeric_limits<float>::infinity(), minY = minX;
    float maxX = -minX, maxY = -minX;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the sign on each axis: i = 5 (binary 101) is +x, -y, +z. Both
        // signs are visited, so a negative extent yields the same eight corners.
        const Vector3 corner(bounds.center.x + ((i & 1) ? bounds.extents.x : -bounds.extents.x),
                             bounds.center.y + ((i & 2) ? bounds.extents.y : -bounds.extents.y),
                             bounds.center.z + ((i & 4) ? bounds.extents.z : -bounds.extents.z));
        const Vector3 p = WorldToScreenPoint(mat, corner, pixelWidth, pixelHeight); // w = 0 gives (0, 0)
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect Clickable::GetScreenRect(const Matrix4x4& worldToCam, const Matrix4x4& projection,
                              const engine::Vector2Int& dimension) {
    return GetScreenRect(worldToCam, projection, dimension.x, dimension.y);
}

Rect Clickable::GetScreenRect(const Matrix4x4& worldToCam, const Matrix4x4& projection, const Vector2& dimension) {
    return GetScreenRect(worldToCam, projection, static_cast<int>(dimension.x), static_cast<int>(dimension.y));
}

Rect Clickable::GetScreenRect(const engine::Camera& camera) {
    const Rect pixels = camera.pixelRect();
    return GetScreenRect(camera.worldToCameraMatrix(), camera.projectionMatrix(), static_cast<int>(pixels.width),
                         static_cast<int>(pixels.height));
}

void Clickable::OnEnable() {
    // Registered before the hook runs, so OnEnableEvent can already find this object; OnDisable
    // likewise removes it before OnDisableEvent.
    Register(this);
    OnEnableEvent();
}

void Clickable::OnDisable() {
    Deregister(this);
    OnDisableEvent();
}

// ---- ClickableObject --------------------------------------------------------------------------------

void ClickableObject::ObjectComponentGroup::Reflect(engine::TypeBuilder<ObjectComponentGroup>& type) {
    type.Field("baseObject", &ObjectComponentGroup::baseObject)
        .Field("collider", &ObjectComponentGroup::collider)
        .Field("collider2D", &ObjectComponentGroup::collider2D)
        .Field("renderer", &ObjectComponentGroup::renderer);
}

bool ClickableObject::ObjectComponentGroup::IsValid() const {
    return collider.IsAlive() || collider2D.IsAlive() || renderer.IsAlive();
}

// Takes obj as the new base and looks up its parts, or drops the base when it offers none. A dead
// or empty obj leaves a current base with living parts in place. Afterwards either the base and at
// least one part are alive, or the whole group is empty.
void ClickableObject::ObjectComponentGroup::Cache(Ref<engine::Object> obj) {
    const Ref<engine::Object> previous = baseObject;
    if (obj.IsAlive())
        baseObject = obj;
    if (baseObject != previous && baseObject.IsAlive()) {
        engine::SceneObject* host = nullptr;
        // A scene object is its own host, and a component leads to the object it sits on. Other
        // object types have no host and clear the base.
        if (const auto so = baseObject.As<engine::SceneObject>(); so.IsAlive())
            host = so.TryGet();
        else if (const auto component = baseObject.As<engine::Component>(); component.IsAlive())
            host = &component->sceneObject();
        if (host != nullptr) {
            collider = host->GetComponent<engine::Collider>();
            collider2D = host->GetComponent<engine::Collider2D>();
            renderer = host->GetComponent<engine::Renderer>();
            if (!IsValid())
                baseObject = {};
        } else {
            baseObject = {};
        }
    } else if (baseObject == previous && !IsValid()) {
        // The same base is not looked up again; it is dropped here once all its cached parts are
        // gone.
        baseObject = {};
    }
    // An object without a host skips the lookup, so the earlier base's parts would otherwise stay
    // behind.
    if (!baseObject.IsAlive())
        *this = ObjectComponentGroup{};
}

Bounds ClickableObject::ObjectComponentGroup::GetBounds() {
    // References whose target is gone are emptied first. The first living part then decides, in
    // the order collider, 2D collider, renderer; with none the result is a default Bounds.
    if (collider.IsSet() && !collider.IsAlive())
        collider = {};
    if (collider2D.IsSet() && !collider2D.IsAlive())
        collider2D = {};
    if (renderer.IsSet() && !renderer.IsAlive())
        renderer = {};
    if (collider.IsAlive())
        return collider->bounds();
    if (collider2D.IsAlive())
        return collider2D->bounds();
    if (renderer.IsAlive())
        return renderer->bounds();
    return engine::Bounds();
}

void ClickableObject::Reflect(engine::TypeBuilder<ClickableObject>& type) {
    using Self = ClickableObject;
    type.Base<Clickable>()
        .Field("_group", &Self::_group)
        .Field("_bounds", &Self::_bounds)
        .Field("_boundsOverrideObject", &Self::_boundsOverrideObject)
        .Field("_onClick", &Self::_onClick)
        .Field("boundsOverrideGroup", &Self::boundsOverrideGroup)
        .Attr(engine::Header{"Debug"});
}

Bounds ClickableObject::Bounds() {
    // A living override wins and its bounds are used as they come, while _bounds is local to this
    // object and has to go through the transform.
    if (_boundsOverrideObject.IsAlive())
        return boundsOverrideGroup.GetBounds();
    const engine::Transform& t = transform();
    // Inside this class Bounds names the method, so the type needs its engine:: prefix.
    engine::Bounds world;
    world.center = t.TransformPoint(_bounds.center);
    world.extents = t.TransformVector(_bounds.extents);
    return world;
}

void ClickableObject::SetBoundsOverrideObject(Ref<engine::Object> value) {
    boundsOverrideGroup.Cache(std::move(value));
    // Copies back what Cache accepted: a living object without collider or renderer leaves both
    // references empty, and Bounds returns to the local box.
    _boundsOverrideObject = boundsOverrideGroup.baseObject;
}

Rect ClickableObject::GetScreenRect(const Matrix4x4& worldToCam, const Matrix4x4& projection, int pixelWidth,
                                    int pixelHeight) {
    return Clickable::GetScreenRect(worldToCam, projection, Bounds(), pixelWidth, pixelHeight);
}

void ClickableObject::OnPointerClickEvent(engine::PointerEventData&) {
    _onClick.Invoke();
}

void ClickableObject::OnValidate() {
    // Outside play, an object assigned directly to the field has not passed through the setter, so
    // its parts are looked up here.
    if (!engine::PlayMode::IsPlaying())
        SetBoundsOverrideObject(_boundsOverrideObject);
}

void ClickableObjectDebugger::Reflect(engine::TypeBuilder<ClickableObjectDebugger>& type) {
    type.Base<engine::Behaviour>();
}

} // namespace Kestrov::Utilities::ClickableObjectSystem
