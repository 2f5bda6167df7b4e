/*
 * Builds, steps and tears down the current world, which owns the scenes, the phase lists and the
 * destroy queues. A behaviour waits in the pending-Start list until RunStarts calls it and enters
 * it in the per-frame lists that RunPhase walks; it stores its own index in each list, so leaving
 * one needs no search. RequestDestroy only queues, and ProcessDestroys works the queues off at the
 * end of Step, going through DestroyNow to the path for a scene object, a component or another
 * object. User callbacks can destroy the very object being worked on, so the code looks at a Ref
 * or the list entry again before it goes on.
 */
#include "engine/scene/world.h"

#include "engine/base/file_io.h"
#include "engine/base/log.h"
#include "engine/runtime/main_thread.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/callback_guard.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager_state.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace engine {

namespace {
World* g_current = nullptr;
// Process-wide rather than per world, so a later world does not hand out the handles of an earlier
// one. In the first world the constructor's three scenes get 1, 2 and 3.
std::atomic<int> g_nextSceneHandle{1};

const char* PhaseName(int phase) {
    // Behaviour's phase order: FixedUpdate, Update, LateUpdate.
    switch (phase) {
    case 0:
        return "FixedUpdate";
    case 1:
        return "Update";
    default:
        return "LateUpdate";
    }
}

// Clears the in-frame flag however the frame ends.
struct FrameGuard {
    // Refers to the world's own _inFrame, so the destructor resets it even when an exception
    // leaves Step.
    bool& flag;
    explicit FrameGuard(bool& f) : flag(f) { flag = true; }
    ~FrameGuard() { flag = false; }
};
} // namespace

World::World() {
    // Thrown before anything is installed. The destructor does not run for a constructor that
    // throws, so the world already current stays in place untouched.
    if (g_current != nullptr)
        throw InvalidOperationError("A world is already current; end it before making another.");
    g_current = this;
    MainThread::SetToCurrentThread();
    _routines = std::make_unique<RoutineScheduler>(_clock);
    _context = std::make_unique<SynchronizationContext>();
    FrameClock::SetCurrent(&_clock);
    RoutineScheduler::SetCurrent(_routines.get());
    SynchronizationContext::SetMain(_context.get());
    // Looks the owner up by id at the time of the call instead of holding a pointer, so an owner
    // that is gone gives an empty name.
    _routines->SetOwnerNamer([](std::uint32_t id) {
        const Ref<Object> owner = Object::FindByInstanceId(id);
        return owner ? owner->name() : std::string();
    });
    // These pointers stay valid while _scenes grows: the vector holds unique_ptrs, so a
    // reallocation moves the pointers and not the scenes.
    _templates = &NewScene("", -1, detail::SceneContent::Kind::Templates, true);
    _keptAcrossLoads = &NewScene("DontDestroyOnLoad", -1, detail::SceneContent::Kind::KeptAcrossLoads, true);
    // CreationTarget dereferences _activeScene when no scene is being built, so one must exist
    // before the first object is created.
    _activeScene = &NewScene("", -1, detail::SceneContent::Kind::Regular, true);
    _sceneManager = std::make_unique<detail::SceneManagerState>();
}

World::~World() {
    // From here RequestDestroy returns at once, so callbacks run during the teardown cannot refill
    // the queues.
    _tearingDown = true;
    // Objects first, with their callbacks, while the world is still current.
    for (detail::SceneContent* scene : LiveScenes())
        DestroyAllIn(*scene);
    // LiveScenes leaves the template store out, so it needs its own call.
    DestroyAllIn(*_templates);
    _destroyQueue.clear();
    _timedDestroys.clear();
    _sceneManager.reset();
    // Then the routines and waiting tasks, then the queued actions.
    _routines.reset();
    RoutineScheduler::SetCurrent(nullptr);
    SynchronizationContext::SetMain(nullptr);
    _context.reset();
    _scenes.clear();
    FrameClock::SetCurrent(nullptr);
    MainThread::Clear();
    // Cleared last, so that callbacks and destructors run above can still reach World::Current().
    g_current = nullptr;
}

World& World::Current() {
    if (g_current == nullptr)
        throw InvalidOperationError("There is no current world.");
    return *g_current;
}

World* World::TryCurrent() noexcept {
    return g_current;
}

void World::Step(double realDt) {
    if (_inFrame)
        throw InvalidOperationError("World::Step cannot be called from inside a frame.");
    _clock.BeginFrame(realDt); // checks realDt before anything changes
    // Set only after BeginFrame has accepted realDt: a rejected value throws with _inFrame still
    // false, and the next Step can run.
    FrameGuard guard(_inFrame);

    RunHooks(WorldHook::Input);

    // Starts are flushed once, not before each physics step. With two steps due, a behaviour
    // enabled during the first gets no FixedUpdate in the second; it starts at the flush before
    // Update.
    if (_clock.HasPendingFixedStep())
        RunStarts();
    while (_clock.HasPendingFixedStep()) {
        _clock.BeginFixedStep();
        RunPhase(Behaviour::kFixedUpdate);
        RunHooks(WorldHook::PhysicsStep);
        _routines->ResumePhysicsStep();
        _clock.EndFixedStep();
    }

    RunStarts();
    RunPhase(Behaviour::kUpdate);

    _sceneManager->Advance(*this);
    _routines->ResumeFrame();
    _routines->ResumeTasks();
    _context->Pump();

    RunStarts();
    RunPhase(Behaviour::kLateUpdate);
    RunHooks(WorldHook::Layout);

    RunHooks(WorldHook::Draw);
    _clock.CountRenderedFrame();
    _routines->ResumeEndOfFrame();

    ProcessDestroys();
}

int World::AddHook(WorldHook hook, std::function<void()> callback) {
    if (!callback)
        throw ArgumentNullError("callback");
    // Ids only count up, so the id of a removed hook does not later match a newer one.
    const int id = _nextHookId++;
    _hooks.push_back({id, hook, std::move(callback)});
    return id;
}

bool World::RemoveHook(int id) {
    const auto it = std::find_if(_hooks.begin(), _hooks.end(), [id](const Hook& h) { return h.id == id; });
    if (it == _hooks.end())
        return false;
    _hooks.erase(it);
    return true;
}

void World::RunHooks(WorldHook kind) {
    // On a copy: a hook may add or remove hooks.
    std::vector<Hook> hooks;
    // Because the pass runs on the copy, a hook removed by an earlier hook of the same pass still
    // runs once more, and an added one waits for the next pass of its kind.
    for (const Hook& hook : _hooks) {
        if (hook.kind == kind)
            hooks.push_back(hook);
    }
    for (const Hook& hook : hooks)
        detail::Guarded(nullptr, "a world hook", hook.callback);
}

// The behaviour's slot is its index in the list, and a negative slot means it is not in it. Adding
// twice therefore does nothing, and RemoveFromPhase finds the entry without a search.
void World::AddToPhase(Behaviour& behaviour, int phase) {
    if (behaviour._slots[phase] >= 0)
        return;
    PhaseList& list = _phases[phase];
    behaviour._slots[phase] = static_cast<std::int32_t>(list.items.size());
    list.items.push_back(&behaviour);
}

void World::RemoveFromPhase(Behaviour& behaviour, int phase) {
    const std::int32_t slot = behaviour._slots[phase];
    if (slot < 0)
        return;
    PhaseList& list = _phases[phase];
    // Nulled rather than erased, so the slots of the other behaviours and the index of a running
    // pass stay right.
    list.items[static_cast<std::size_t>(slot)] = nullptr;
    behaviour._slots[phase] = -1;
    ++list.holes;
    // Compacts only when more than 16 entries and more than half the list are holes, which spreads
    // the cost over many removals. With 40 entries, 20 holes are not enough (40 > 40 fails) and 21
    // are. During a pass it must wait, since moving entries would make the loop skip some.
    if (list.iterating == 0 && list.holes > 16 && list.holes * 2 > list.items.size())
        Compact(phase);
}

// Closes the holes in place and keeps the order. The write index never passes the read position,
// so no unread entry is overwritten: [A, null, B] becomes [A, B], with B's slot going from 2 to 1.
// Must not run while the list is being iterated.
void World::Compact(int phase) {
    PhaseList& list = _phases[phase];
    std::size_t kept = 0;
    for (Behaviour* behaviour : list.items) {
        if (behaviour == nullptr)
            continue;
        behaviour->_slots[phase] = static_cast<std::int32_t>(kept);
        list.items[kept++] = behaviour;
    }
    list.items.resize(kept);
    list.holes = 0;
}

void World::RunPhase(int phase) {
    PhaseList& list = _phases[phase];
    ++list.iterating;
    // Fixed before the loop, so behaviours appended during the pass are left for the next one.
    // Entries are reached by index because an append may reallocate the vector.
    const std::size_t end = list.items.size();
    // The phase's bit in _overrides: phase 0 gives 1, phase 1 gives 2, phase 2 gives 4.
    const auto bit = static_cast<std::uint8_t>(1u << phase);
    for (std::size_t i = 0; i < end; ++i) {
        Behaviour* behaviour = list.items[i];
        if (behaviour == nullptr)
            continue;
        try {
            switch (phase) {
            case Behaviour::kFixedUpdate:
                behaviour->FixedUpdate();
                break;
            case Behaviour::kUpdate:
                behaviour->Update();
                break;
            default:
                behaviour->LateUpdate();
                break;
            }
        } catch (const std::exception& e) {
            // If the entry has changed, the step removed its own behaviour before it threw and the
            // pointer may dangle. It is then only compared, never dereferenced, and the failure is
            // logged without an owner.
            if (list.items[i] == behaviour) {
                detail::LogCallbackFailure(behaviour, PhaseName(phase), e.what());
            } else {
                detail::LogCallbackFailure(nullptr, "a per-frame step", e.what());
            }
        } catch (...) {
            detail::LogCallbackFailure(nullptr, "a per-frame step", "unknown exception");
        }
        // The entry, not the behaviour: a step may have destroyed its own behaviour.
        if (list.items[i] == behaviour && (behaviour->_overrides & bit) == 0)
            RemoveFromPhase(*behaviour, phase);
    }
    --list.iterating;
    // Unlike RemoveFromPhase this has no threshold: a single hole left by the pass is enough to
    // compact.
    if (list.iterating == 0 && list.holes > 0)
        Compact(phase);
}

void World::RunStarts() {
    PhaseList& list = _phases[Behaviour::kStart];
    if (list.items.empty())
        return;
    // Holds off compaction while RemoveFromPhase punches holes below; shifted entries would be
    // skipped by the index.
    ++list.iterating;
    // By index: a Start may enable behaviours that then start in this pass.
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        Behaviour* behaviour = list.items[i];
        if (behaviour == nullptr)
            continue;
        // Taken off the list and marked started before the call, so a Start that throws is not
        // tried again.
        RemoveFromPhase(*behaviour, Behaviour::kStart);
        behaviour->_started = true;
        const Ref<Behaviour> self(behaviour);
        detail::Guarded(behaviour, "Start", [behaviour] { behaviour->Start(); });
        // Start may have destroyed or disabled its behaviour. IsAlive comes first, because reading
        // the flag of a destroyed behaviour would touch freed memory.
        if (!self.IsAlive() || !behaviour->_enabledInHierarchy)
            continue;
        // Enters the behaviour only in the phases it has a bit for: an _overrides of 5 (binary
        // 101) means FixedUpdate and LateUpdate but not Update.
        for (int phase = 0; phase < 3; ++phase) {
            if (behaviour->_overrides & (1u << phase))
                AddToPhase(*behaviour, phase);
        }
    }
    --list.iterating;
    // The loop ran to the current end of the list and removed what it found, so only nulls are
    // dropped here.
    list.items.clear();
    list.holes = 0;
}

void World::RequestDestroy(detail::ControlBlock* block, float delay) {
    if (_tearingDown) return; // everything goes anyway
    // A request at time 10 with delay 2 falls due at 12. Timed requests leave destroyRequested
    // alone, so the object can still be queued for this frame; the later entry then finds it gone.
    // Zero and negative delays take the immediate path.
    if (delay > 0.0f) {
        _timedDestroys.emplace_back(_clock.timeAsDouble() + static_cast<double>(delay), Ref<Object>(block->object));
        return;
    }
    if (block->destroyRequested)
        return;
    // Keeps a second immediate request for the same object out of the queue.
    block->destroyRequested = true;
    _destroyQueue.emplace_back(block->object);
}

void World::ProcessDestroys() {
    if (!_timedDestroys.empty()) {
        const double now = _clock.timeAsDouble();
        std::vector<std::pair<double, Ref<Object>>> waiting;
        for (auto& entry : _timedDestroys) {
            // Entries that are due join the end of the queue, behind the immediate requests; the
            // rest keep their order in waiting.
            if (entry.first <= now) {
                _destroyQueue.push_back(std::move(entry.second));
            } else {
                waiting.push_back(std::move(entry));
            }
        }
        _timedDestroys = std::move(waiting);
    }
    // By index: OnDestroy may destroy more objects, which go in the same pass.
    for (std::size_t i = 0; i < _destroyQueue.size(); ++i) {
        // Copied out of the queue, because OnDestroy may append to it and reallocate its storage.
        // TryGet gives null for an object that already went, for example together with its parent.
        const Ref<Object> target = _destroyQueue[i];
        if (Object* object = target.TryGet())
            DestroyNow(*object);
    }
    _destroyQueue.clear();
}

void World::DestroyNow(Object& object) {
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
        DestroySceneObjectNow(*sceneObject);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        DestroyComponentNow(*component);
    } else {
        detail::ControlBlock* block = object.Block();
        detail::UnregisterObject(block);
        // Unregistered and detached from its control block before the callback, so the object
        // already counts as gone when OnObjectDestroyed runs.
        block->object = nullptr;
        detail::Guarded(nullptr, "OnObjectDestroyed", [&object] { object.OnObjectDestroyed(); });
    }
}

void World::RunOnDestroy(SceneObject& object) {
    const Ref<SceneObject> self(&object);
    // Taken as Refs up front, since a callback may remove components and shift the indexes. The
    // object's own components come before its children.
    std::vector<Ref<Component>> components;
    for (int i = 0; i < object.componentCount(); ++i)
        components.emplace_back(&object.GetComponentAtIndex(i));
    for (const Ref<Component>& ref : components) {
        Component* component = ref.TryGet();
        if (component == nullptr)
            continue;
        if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
            DestroyBehaviourCallbacks(*behaviour);
        } else {
            ComponentDestroying(*component);
        }
        if (!self.IsAlive())
            return;
    }
    // Gathered only after the component callbacks, so children they added or removed are accounted
    // for.
    std::vector<Ref<SceneObject>> children;
    for (int i = 0; i < object.ChildCount(); ++i)
        children.emplace_back(&object.ChildAt(i));
    for (const Ref<SceneObject>& child : children) {
        if (SceneObject* c = child.TryGet())
            RunOnDestroy(*c);
    }
}

void World::DestroyBehaviourCallbacks(Behaviour& behaviour) {
    const Ref<Behaviour> self(&behaviour);
    // Read before the flag is set. If OnDisable leads back into this method, the inner call sees
    // first as false and leaves OnDestroy to the outer one.
    const bool first = !behaviour._destroyed;
    behaviour._destroyed = true;
    if (behaviour._enabledInHierarchy)
        behaviour.DisableNow();
    if (!self.IsAlive())
        return;
    // After the disable step, so routines started in OnDisable are stopped too.
    behaviour.StopAllRoutines();
    // A behaviour that never awoke gets no OnDestroy, and _onDestroyRan keeps it from running
    // twice.
    if (first && behaviour._awoken && !behaviour._onDestroyRan) {
        behaviour._onDestroyRan = true;
        detail::Guarded(&behaviour, "OnDestroy", [&behaviour] { behaviour.OnDestroy(); });
    }
}

void World::ComponentDestroying(Component& component) {
    detail::Guarded(&component, "OnComponentDestroying", [&component] { component.OnComponentDestroying(); });
}

void World::DestroySceneObjectNow(SceneObject& object) {
    if (object._destroying)
        return;
    const Ref<SceneObject> self(&object);
    // Marks the whole subtree before any callback runs, so a nested destroy of the object, a
    // descendant or one of their components returns early instead of freeing it under this call.
    SetDestroying(object);
    // OnDisable down the subtree (the object now counts as inactive), then OnDestroy.
    object.RefreshActive();
    if (!self.IsAlive())
        return;
    RunOnDestroy(object);
    if (!self.IsAlive())
        return;

    // Read after the callbacks, which may have moved the object to another parent.
    SceneObject* oldParent = object._parent;
    std::unique_ptr<SceneObject> owned;
    if (oldParent != nullptr) {
        auto& siblings = oldParent->_children;
        const auto it = std::find_if(siblings.begin(), siblings.end(),
                                     [&object](const std::unique_ptr<SceneObject>& c) { return c.get() == &object; });
        if (it != siblings.end()) {
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else if (object._scene != nullptr) {
        owned = object._scene->TakeRoot(&object);
    }
    // Frees the object and, through the owned children, its subtree. It has already left its
    // parent's or scene's list, so destructors do not meet a half-removed entry; object must not
    // be used from here on.
    owned.reset();
    // A parent that is itself being destroyed is not told about its children.
    if (oldParent != nullptr && !oldParent->_destroying) {
        for (const Ref<Behaviour>& ref : oldParent->GetComponents<Behaviour>()) {
            Behaviour* b = ref.TryGet();
            if (b == nullptr || !b->isActiveAndEnabled())
                continue;
            detail::Guarded(b, "OnTransformChildrenChanged", [b] { b->OnTransformChildrenChanged(); });
        }
    }
}

void World::SetDestroying(SceneObject& object) {
    object._destroying = true;
    for (const auto& child : object._children)
        SetDestroying(*child);
}

void World::DestroyComponentNow(Component& component) {
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        Log::Error("[Object] Destroying the transform component is not allowed; destroy its scene object instead.",
                   component);
        return;
    }
    SceneObject& owner = component.sceneObject();
    if (owner._destroying || component._destroying)
        return;
    component._destroying = true;
    const Ref<Component> self(&component);
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        DestroyBehaviourCallbacks(*behaviour);
    } else {
        ComponentDestroying(component);
    }
    if (!self.IsAlive())
        return;
    auto& list = owner._components;
    // Searched for only now, because the callbacks may have changed the list and any earlier
    // position.
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&component](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    if (it == list.end())
        return;
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    ++owner._componentsVersion;
    // Needs the component alive to reach its control block, so it comes before the reset that
    // frees it.
    detail::UnregisterObject(owned->Block());
    owned.reset();
}

void World::DestroyAllIn(detail::SceneContent& scene) {
    // A copy, because destroying a root takes it out of scene.roots while this loop runs.
    std::vector<Ref<SceneObject>> roots;
    for (const auto& root : scene.roots)
        roots.emplace_back(root.get());
    for (const Ref<SceneObject>& root : roots) {
        if (SceneObject* object = root.TryGet())
            DestroySceneObjectNow(*object);
    }
}

void World::UnloadScene(detail::SceneContent& scene) {
    // Copied first: a callback may unload this same scene, after which the reference would dangle.
    // The search below uses the handle and finds nothing in that case.
    const int handle = scene.handle;
    DestroyAllIn(scene);
    const auto it =
        std::find_if(_scenes.begin(), _scenes.end(),
                     [handle](const std::unique_ptr<detail::SceneContent>& s) { return s->handle == handle; });
    if (it == _scenes.end())
        return;
    // Cleared before the erase frees the scene. The caller must then set a new active scene before
    // CreationTarget is used with no scene being built.
    if (_activeScene == it->get())
        _activeScene = nullptr;
    if (_building == it->get())
        _building = nullptr;
    _scenes.erase(it);
}

detail::SceneContent& World::NewScene(std::string name, int buildIndex, detail::SceneContent::Kind kind, bool loaded) {
    auto scene = std::make_unique<detail::SceneContent>();
    scene->handle = g_nextSceneHandle.fetch_add(1, std::memory_order_relaxed);
    scene->name = std::move(name);
    scene->buildIndex = buildIndex;
    scene->kind = kind;
    scene->isLoaded = loaded;
    _scenes.push_back(std::move(scene));
    return *_scenes.back();
}

detail::SceneContent& World::CreationTarget() const noexcept {
    if (_building != nullptr)
        return *_building;
    return *_activeScene;
}

detail::SceneContent* World::FindScene(int handle) const noexcept {
    for (const auto& scene : _scenes) {
        // Scenes that are not yet loaded are found too; only the template store is hidden.
        if (scene->handle == handle && scene->kind != detail::SceneContent::Kind::Templates)
            return scene.get();
    }
    return nullptr;
}

std::vector<detail::SceneContent*> World::LiveScenes() const {
    std::vector<detail::SceneContent*> result;
    for (const auto& scene : _scenes) {
        if (scene->kind == detail::SceneContent::Kind::Regular && scene->isLoaded)
            result.push_back(scene.get());
    }
    // The loop takes Regular scenes only, so this one is not listed twice.
    result.push_back(_keptAcrossLoads);
    return result;
}

namespace {
void CollectRunning(SceneObject& object, std::vector<Ref<Behaviour>>& out) {
    // An inactive object ends the walk for its whole subtree, as nothing below it can be active in
    // the hierarchy.
    if (!object.ActiveInHierarchy())
        return;
    for (int i = 0; i < object.componentCount(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(&object.GetComponentAtIndex(i));
        if (behaviour != nullptr && behaviour->isActiveAndEnabled())
            out.emplace_back(behaviour);
    }
    for (int i = 0; i < object.ChildCount(); ++i)
        CollectRunning(object.ChildAt(i), out);
}
} // namespace

void World::ForEachRunningBehaviour(const std::function<void(Behaviour&)>& action) {
    std::vector<Ref<Behaviour>> running;
    for (detail::SceneContent* scene : LiveScenes()) {
        for (const auto& root : scene->roots)
            CollectRunning(*root, running);
    }
    for (const Ref<Behaviour>& ref : running) {
        Behaviour* behaviour = ref.TryGet();
        // Checked again because an earlier action may have disabled or destroyed this behaviour.
        // Ones created or enabled by an action are not in the list and miss this event.
        if (behaviour != nullptr && behaviour->isActiveAndEnabled())
            action(*behaviour);
    }
}

void World::SetApplicationFocus(bool hasFocus) {
    ForEachRunningBehaviour([hasFocus](Behaviour& b) {
        detail::Guarded(&b, "OnApplicationFocus", [&b, hasFocus] { b.OnApplicationFocus(hasFocus); });
    });
}

void World::SetApplicationPause(bool paused) {
    ForEachRunningBehaviour([paused](Behaviour& b) {
        detail::Guarded(&b, "OnApplicationPause", [&b, paused] { b.OnApplicationPause(paused); });
    });
}

void World::Quit() {
    // Set before the callbacks, so isQuitting() is already true inside OnApplicationQuit. Nothing
    // is destroyed here; that is left to the destructor.
    _quitting = true;
    ForEachRunningBehaviour(
        [](Behaviour& b) { detail::Guarded(&b, "OnApplicationQuit", [&b] { b.OnApplicationQuit(); }); });
    // The quit saves are queued to the writer thread: they are on disk before Quit returns.
    WaitForQueuedWrites();
}

} // namespace engine
