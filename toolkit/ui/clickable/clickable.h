#pragma once
// Clickable (Kestrov::Utilities::ClickableObjectSystem): picking for scene objects without a UI graphic.
// Every enabled clickable registers under its scene object; given a camera (or its matrices and pixel
// size) and a screen position, the registry returns the clickable whose projected screen rectangle
// holds the position. ClickableObject takes its rectangle from an own box or from the bounds of a
// collider or renderer on another object, and raises an event on a UI click.
//
// Choices:
// - The registry keeps insertion order; a removal closes the gap, so later entries keep their order
//   and the last registered of several overlapping clickables wins.
// - A group of -1 picks among all clickables, any other value only among those of that group.
// - Sorting is a sorting layer's name; no picking reads it.

#include "engine/math/bounds.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector_int.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "engine/ui/events/event_handlers.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Camera;
class Collider;
class Collider2D;
class Renderer;
} // namespace engine

namespace Kestrov::Utilities::ClickableObjectSystem {

class Clickable : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    using ClickableRef = engine::Ref<Clickable>;

    static void Reflect(engine::TypeBuilder<Clickable>& type);

    // ---- Registry -------------------------------------------------------------------------------------
    static void Register(Clickable* obj);
    static void Deregister(Clickable* obj);
    static ClickableRef GetClickable(const engine::SceneObject* sceneObject);
    static void GetAllClickables(std::vector<ClickableRef>* list);
    static std::vector<ClickableRef> GetAllClickables();
    static ClickableRef GetClickable(const engine::Matrix4x4& worldToCam, const engine::Matrix4x4& projection,
                                     const engine::Vector2& screenPosition, int pixelWidth, int pixelHeight,
                                     int group = -1);
    static ClickableRef GetClickable(const engine::Camera* camera, const engine::Vector2& screenPosition,
                                     int group = -1);
    static ClickableRef GetClickable(const engine::Camera* camera, const engine::PointerEventData* pointerEvent,
                                     int group = -1);
    static engine::Vector3 WorldToScreenPoint(const engine::Matrix4x4& mat, const engine::Vector3& wp, int pixelWidth,
                                              int pixelHeight);
    static engine::Vector3 WorldToScreenPoint(const engine::Matrix4x4& worldToCameraMatrix,
                                              const engine::Matrix4x4& projectionMatrix, const engine::Vector3& wp,
                                              int pixelWidth, int pixelHeight);
    static engine::Vector3 WorldToViewportPoint(const engine::Matrix4x4& worldToCameraMatrix,
                                                const engine::Matrix4x4& projectionMatrix, const engine::Vector3& wp,
                                                int pixelWidth, int pixelHeight);
    static void ResetForTesting() { dictClickable.clear(); }

    // ---- Instance -------------------------------------------------------------------------------------
    virtual void OnPointerClickEvent(engine::PointerEventData& eventData) { (void)eventData; }
    virtual int Group() const { return _groupValue; }
    virtual void SetGroup(int value) { _groupValue = value; }
    virtual const std::string& Sorting() const { return _sorting; }
    virtual void SetSorting(std::string value) { _sorting = std::move(value); }
    virtual engine::Rect GetScreenRect(const engine::Matrix4x4& worldToCam, const engine::Matrix4x4& projection,
                                       int pixelWidth, int pixelHeight) = 0;
    virtual engine::Rect GetScreenRect(const engine::Matrix4x4& worldToCam, const engine::Matrix4x4& projection,
                                       const engine::Vector2Int& dimension);
    virtual engine::Rect GetScreenRect(const engine::Matrix4x4& worldToCam, const engine::Matrix4x4& projection,
                                       const engine::Vector2& dimension);
    virtual engine::Rect GetScreenRect(const engine::Camera& camera);
    void OnPointerClick(engine::PointerEventData& eventData) override { OnPointerClickEvent(eventData); }

protected:
    // The box's eight corners projected; the smallest rectangle around them.
    virtual engine::Rect GetScreenRect(const engine::Matrix4x4& worldToCam, const engine::Matrix4x4& projection,
                                       const engine::Bounds& bounds, int pixelWidth, int pixelHeight);
    virtual void OnEnableEvent() {}
    virtual void OnDisableEvent() {}
    void OnEnable() override;
    void OnDisable() override;

    std::string _sorting;

    static inline std::vector<std::pair<std::uint32_t, ClickableRef>> dictClickable;

private:
    int _groupValue = 0;
};

class ClickableObject : public Clickable {
public:
    struct ObjectComponentGroup {
        engine::Ref<engine::Object> baseObject;
        engine::Ref<engine::Collider> collider;
        engine::Ref<engine::Collider2D> collider2D;
        engine::Ref<engine::Renderer> renderer;

        static void Reflect(engine::TypeBuilder<ObjectComponentGroup>& type);
        bool IsValid() const;
        // `obj` (when alive) becomes the base object; its collider, 2D collider and renderer are cached.
        void Cache(engine::Ref<engine::Object> obj = {});
        engine::Bounds GetBounds();
    };

    static void Reflect(engine::TypeBuilder<ClickableObject>& type);

    int Group() const override { return _group; }
    void SetGroup(int value) override { _group = value; }
    using Clickable::GetScreenRect;
    engine::Rect GetScreenRect(const engine::Matrix4x4& worldToCam, const engine::Matrix4x4& projection, int pixelWidth,
                               int pixelHeight) override;
    // The override group's bounds while the override object lives, else the own box in world space.
    virtual engine::Bounds Bounds();
    virtual void SetBounds(const engine::Bounds& value) { _bounds = value; }
    virtual const engine::Ref<engine::Object>& BoundsOverrideObject() const { return _boundsOverrideObject; }
    virtual void SetBoundsOverrideObject(engine::Ref<engine::Object> value);
    engine::SceneEvent<>& OnClick() noexcept { return _onClick; }

    void OnPointerClickEvent(engine::PointerEventData& eventData) override;

protected:
    void OnValidate() override;

private:
    int _group = 0;
    engine::Bounds _bounds;
    engine::Ref<engine::Object> _boundsOverrideObject;
    engine::SceneEvent<> _onClick;
    ObjectComponentGroup boundsOverrideGroup;
};

// Kept as an empty component for scenes that carry it.
class ClickableObjectDebugger : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ClickableObjectDebugger>& type);
};

} // namespace Kestrov::Utilities::ClickableObjectSystem
