#pragma once
// Behaviour: a component with an enabled flag and the life cycle of engine.md:
//
//   Awake        once, when its scene object is first active in the hierarchy (inside AddComponent
//                or Instantiate when it already is), even while the behaviour is disabled
//   OnEnable     after Awake, and whenever it becomes enabled while active in the hierarchy
//   Start        once, before its first FixedUpdate or Update
//   FixedUpdate, Update, LateUpdate   while active and enabled (and started)
//   OnDisable    when disabled, deactivated or destroyed (only after a matching OnEnable)
//   OnDestroy    once, on destruction, only when it was awoken
//
// Override the steps you need; only the most derived override runs (call a base's step yourself if
// you want it). The per-frame steps cost nothing for a behaviour that does not override them: the
// default step tells the world, which drops the behaviour from that phase for good, so an override
// must not call Behaviour::Update() itself.
//
// Exceptions thrown by callbacks are logged as errors with the object's name, and the frame goes on.
// Routines (engine/runtime/routine.h) started here stop when the behaviour is destroyed or its scene
// object is deactivated, but not when only the behaviour is disabled.

#include "engine/runtime/routine.h"
#include "engine/scene/component.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Collider2D;
class Collision2D;
namespace detail {
struct Physics2DCallbacks;
} // namespace detail

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const noexcept { return _enabled; }
    void SetEnabled(bool value);
    // Enabled, and its scene object active in the hierarchy (OnEnable ran, OnDisable not yet).
    bool isActiveAndEnabled() const noexcept { return _enabledInHierarchy; }

    // Runs the routine's first step at once. Logs an error and gives an unset handle when the scene
    // object is not active in the hierarchy (the routine does not run).
    RoutineHandle StartRoutine(Routine routine);
    // Stops a routine this behaviour started; a handle of another behaviour is ignored.
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // The editor's validation hook: scene building code, the tools and tests call it; scene loads in play do not.
    void Validate();

    static void Reflect(TypeBuilder<Behaviour>& type);

protected:
    Behaviour();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnValidate() {}
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}
    virtual void OnRectTransformDimensionsChange() {}
    // 2D contacts (engine/physics2d), sent to every awoken behaviour, enabled or not, of the collider's
    // scene object and of its body's scene object.
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerStay2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
    virtual void OnCollisionEnter2D(Collision2D& collision) { (void)collision; }
    virtual void OnCollisionStay2D(Collision2D& collision) { (void)collision; }
    virtual void OnCollisionExit2D(Collision2D& collision) { (void)collision; }

private:
    friend class World;
    friend class SceneObject;
    friend class Transform;
    friend class RectTransform;
    friend struct detail::Physics2DCallbacks;

    enum Phase : std::uint8_t { kFixedUpdate = 0, kUpdate = 1, kLateUpdate = 2, kStart = 3, kPhaseCount = 4 };

    // Entered from the activation cascade and from destruction.
    void ActivateFromHierarchy();
    void DeactivateFromHierarchy();
    void EnableNow();
    void DisableNow();

    std::array<std::int32_t, kPhaseCount> _slots{-1, -1, -1, -1}; // index in the world's phase lists
    std::uint8_t _overrides = 0b111; // per-frame phases not yet found to be the default step
    bool _enabled = true;
    bool _enabledInHierarchy = false;
    bool _awoken = false;
    bool _started = false;
    bool _destroyed = false; // destruction has begun: no more enabling
    bool _onDestroyRan = false;
    std::vector<RoutineHandle> _routines;
    std::size_t _routinePrune = 8;
};

} // namespace engine
