#pragma once
// World: the engine's process-wide current world and its frame loop. `Step(realDt)` runs one frame:
//
//   1. input hooks (the input backend, then the UI event system)
//   2. physics steps, while the scaled time holds one: FixedUpdate, the physics hooks (2D and 3D
//      step and contact callbacks), routines waiting for the physics step
//   3. Start of behaviours not yet started, then Update
//   4. the scene manager's load step, routines waiting for the next frame, for seconds (scaled or
//      real), for conditions or for another routine; then task waits and the main-thread context
//   5. LateUpdate, then the layout hooks (UI canvases and layout)
//   6. draw hooks (nothing when headless), then routines waiting for the end of the frame
//   7. deferred destroys whose time has come
//
// Choices where engine.md is silent:
// - One world at a time: constructing a second while one is current throws InvalidOperationError.
//   The world makes its thread the main thread and installs its clock, scheduler and context as the
//   current ones for the static APIs (Time, SceneManager, SceneObject::Create, Instantiate).
// - Start runs before a behaviour's first FixedUpdate or Update: pending starts are flushed before
//   the first physics step of a frame, before Update and again before LateUpdate (for behaviours
//   enabled during Update), so an object made in Update starts and late-updates in that frame and
//   updates from the next.
// - Behaviours enabled during a phase pass join that phase from the next frame; ones disabled or
//   destroyed during it are skipped at once.
// - Application events (focus, pause, quit) go to every behaviour that is active and enabled, scene by
//   scene (objects kept across loads last), depth first.
// - Destroying the world destroys every object with its callbacks (OnDisable, OnDestroy), then stops
//   the routines and drops waiting tasks and queued actions.

#include "engine/runtime/routine_scheduler.h"
#include "engine/runtime/synchronization_context.h"
#include "engine/runtime/time.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Behaviour;
class Component;
class SceneObject;
class Scene;

namespace detail {
struct SceneManagerState;
} // namespace detail

enum class WorldHook { Input, PhysicsStep, Layout, Draw };

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // InvalidOperationError when there is no world.
    static World& Current();
    static World* TryCurrent() noexcept;

    // One frame of `realDt` real seconds (ArgumentOutOfRangeError("realDt") when negative or not
    // finite; InvalidOperationError when called from inside a frame).
    void Step(double realDt);
    bool IsInFrame() const noexcept { return _inFrame; }

    FrameClock& clock() noexcept { return _clock; }
    RoutineScheduler& routines() noexcept { return *_routines; }
    SynchronizationContext& context() noexcept { return *_context; }

    // Hooks for engine modules; the id removes it. Hooks run in order of adding.
    int AddHook(WorldHook hook, std::function<void()> callback);
    bool RemoveHook(int id);

    void SetApplicationFocus(bool hasFocus);
    void SetApplicationPause(bool paused);
    // OnApplicationQuit to every running behaviour, then waits for the queued file writes (the quit saves);
    // isQuitting() turns true.
    void Quit();
    bool isQuitting() const noexcept { return _quitting; }

    // Scenes of this world (for the scene manager and scene objects).
    detail::SceneContent& ActiveSceneContent() const noexcept { return *_activeScene; }
    detail::SceneContent& TemplateStore() const noexcept { return *_templates; }
    detail::SceneContent& KeptAcrossLoads() const noexcept { return *_keptAcrossLoads; }
    // Where SceneObject::Create puts a new root: the scene being built, else the active scene.
    detail::SceneContent& CreationTarget() const noexcept;
    detail::SceneContent* FindScene(int handle) const noexcept;
    // Loaded scenes in load order, the kept-across-loads one last (templates excluded).
    std::vector<detail::SceneContent*> LiveScenes() const;
    detail::SceneManagerState& SceneManagerData() noexcept { return *_sceneManager; }

    int PendingDestroyCount() const noexcept { return static_cast<int>(_destroyQueue.size() + _timedDestroys.size()); }

private:
    friend class Object;
    friend class SceneObject;
    friend class Behaviour;
    friend class SceneManager;
    friend struct detail::SceneManagerState;

    struct PhaseList {
        std::vector<Behaviour*> items;
        std::size_t holes = 0;
        int iterating = 0;
    };
    struct Hook {
        int id;
        WorldHook kind;
        std::function<void()> callback;
    };

    // Phase lists (FixedUpdate, Update, LateUpdate, pending Start).
    void AddToPhase(Behaviour& behaviour, int phase);
    void RemoveFromPhase(Behaviour& behaviour, int phase);
    void Compact(int phase);
    void RunPhase(int phase);
    void RunStarts();
    void RunHooks(WorldHook kind);

    // Destruction.
    void RequestDestroy(detail::ControlBlock* block, float delay);
    void ProcessDestroys();
    void DestroyNow(Object& object);
    void DestroySceneObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void RunOnDestroy(SceneObject& object);
    void DestroyBehaviourCallbacks(Behaviour& behaviour);
    void ComponentDestroying(Component& component);
    static void SetDestroying(SceneObject& object);

    void ForEachRunningBehaviour(const std::function<void(Behaviour&)>& action);

    detail::SceneContent& NewScene(std::string name, int buildIndex, detail::SceneContent::Kind kind, bool loaded);
    void UnloadScene(detail::SceneContent& scene);
    void DestroyAllIn(detail::SceneContent& scene);

    FrameClock _clock;
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<SynchronizationContext> _context;
    std::array<PhaseList, 4> _phases;
    std::vector<Hook> _hooks;
    int _nextHookId = 1;
    std::vector<Ref<Object>> _destroyQueue;
    std::vector<std::pair<double, Ref<Object>>> _timedDestroys;
    std::vector<std::unique_ptr<detail::SceneContent>> _scenes; // templates, kept across loads, loaded ones
    detail::SceneContent* _templates = nullptr;
    detail::SceneContent* _keptAcrossLoads = nullptr;
    detail::SceneContent* _activeScene = nullptr;
    detail::SceneContent* _building = nullptr;
    std::unique_ptr<detail::SceneManagerState> _sceneManager;
    bool _inFrame = false;
    bool _quitting = false;
    bool _tearingDown = false;
};

} // namespace engine
