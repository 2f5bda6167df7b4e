/*
 * Moves a behaviour through its life cycle and keeps the routines it hosts. Activation of the
 * scene object and changes of the enabled flag both lead to EnableNow and DisableNow, which bring
 * the world's phase lists in line with _enabledInHierarchy before running the callback. Callbacks
 * run guarded and may destroy or switch off the behaviour, so the state is checked again after
 * them where more work follows.
 */
#include "engine/scene/behaviour.h"

#include "engine/base/log.h"
#include "engine/scene/callback_guard.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <string>

namespace engine {

namespace detail {

void LogCallbackFailure(const Object* context, std::string_view callback, std::string_view what) noexcept {
    try {
        // Appended piece by piece: GCC 12 misreports chains of operator+ on strings (-Wrestrict).
        std::string text = "[";
        text.append(context != nullptr ? context->Block()->TypeName() : std::string("World"));
        text.append("] Exception in ").append(callback).append(": ").append(what);
        if (context == nullptr) {
            Log::Error(text);
        } else {
            Log::Error(text, *context);
        }
    } catch (...) {
        // Logging must not take the frame loop down.
    }
}

} // namespace detail

Behaviour::Behaviour() = default;

Behaviour::~Behaviour() {
    for (const RoutineHandle& routine : _routines)
        routine.Stop();
}

void Behaviour::FixedUpdate() {
    _overrides &= static_cast<std::uint8_t>(~(1u << kFixedUpdate));
}
// Clears this phase's bit, 0b111 becoming 0b101, so EnableNow does not add the behaviour to that
// phase again.
void Behaviour::Update() {
    _overrides &= static_cast<std::uint8_t>(~(1u << kUpdate));
}
void Behaviour::LateUpdate() {
    _overrides &= static_cast<std::uint8_t>(~(1u << kLateUpdate));
}

void Behaviour::SetEnabled(bool value) {
    if (_enabled == value)
        return;
    // Stored even while the scene object is inactive; ActivateFromHierarchy reads it later.
    _enabled = value;
    if (!_awoken || _destroyed || !sceneObject().ActiveInHierarchy())
        return;
    if (value) {
        if (!_enabledInHierarchy)
            EnableNow();
    } else if (_enabledInHierarchy) {
        DisableNow();
    }
}

void Behaviour::ActivateFromHierarchy() {
    if (_destroyed)
        return;
    if (!_awoken) {
        // Set before the call, so an activation from within Awake does not run it twice.
        _awoken = true;
        const Ref<Behaviour> self(this);
        detail::Guarded(this, "Awake", [this] { Awake(); });
        if (!self.IsAlive())
            return;
    }
    // Awake may have toggled the flag and so enabled the behaviour already; without the
    // _enabledInHierarchy test OnEnable would run twice.
    if (_enabled && !_enabledInHierarchy && sceneObject().ActiveInHierarchy() && !_destroyed)
        EnableNow();
}

void Behaviour::DeactivateFromHierarchy() {
    const Ref<Behaviour> self(this);
    if (_enabledInHierarchy)
        DisableNow();
    if (self.IsAlive())
        StopAllRoutines();
}

void Behaviour::EnableNow() {
    _enabledInHierarchy = true;
    World& world = World::Current();
    if (_started) {
        for (int phase = 0; phase < 3; ++phase) {
            if (_overrides & (1u << phase))
                world.AddToPhase(*this, phase);
        }
    } else {
        // Before Start has run, the behaviour joins only the Start list, which keeps it out of the
        // per-frame phases.
        world.AddToPhase(*this, kStart);
    }
    detail::Guarded(this, "OnEnable", [this] { OnEnable(); });
}

void Behaviour::DisableNow() {
    _enabledInHierarchy = false;
    if (World* world = World::TryCurrent()) {
        // Covers the Start list too, so a behaviour disabled before its Start does not get it
        // while disabled.
        for (int phase = 0; phase < kPhaseCount; ++phase)
            world->RemoveFromPhase(*this, phase);
    }
    detail::Guarded(this, "OnDisable", [this] { OnDisable(); });
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!routine.IsValid())
        throw ArgumentNullError("routine");
    if (_destroyed || !sceneObject().ActiveInHierarchy()) {
        std::string text = "[";
        text.append(Block()->TypeName()).append("] Cannot start a routine: the scene object '").append(name());
        text.append("' is not active.");
        Log::Error(text, *this);
        return {};
    }
    const Ref<Behaviour> self(this);
    RoutineHandle handle = World::Current().routines().Start(std::move(routine), GetInstanceId());
    // The first step may have destroyed or deactivated the host; the routine ends with it.
    if (!self.IsAlive() || _destroyed || !sceneObject().ActiveInHierarchy()) {
        handle.Stop();
        return handle;
    }
    if (handle.IsRunning()) {
        // Finished handles are swept only at the threshold, which then becomes twice the survivors
        // but at least 8: with 6 of 8 still running, the next sweep comes at 12.
        if (_routines.size() >= _routinePrune) {
            std::erase_if(_routines, [](const RoutineHandle& h) { return !h.IsRunning(); });
            _routinePrune = std::max<std::size_t>(8, _routines.size() * 2);
        }
        _routines.push_back(handle);
    }
    return handle;
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    if (handle.IsSet() && handle.OwnerId() == GetInstanceId())
        handle.Stop();
}

void Behaviour::StopAllRoutines() {
    // Works on a local list, so the loop stays valid if stopping a routine changes _routines or
    // destroys this behaviour.
    std::vector<RoutineHandle> routines = std::move(_routines);
    _routines.clear();
    for (const RoutineHandle& routine : routines)
        routine.Stop();
}

void Behaviour::Validate() {
    detail::Guarded(this, "OnValidate", [this] { OnValidate(); });
}

} // namespace engine
