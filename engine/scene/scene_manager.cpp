/*
 * Holds the process-wide build list and carries out scene loads for the current world. A request
 * is checked against the list and queued as a build index; Advance takes the front request through
 * its read stage and, once activation is allowed, hands it to Activate, which replaces the old
 * scenes with the new one. LoadScene uses the same queue but drains it at once when no frame is
 * running. User code runs at many points of a load, so scenes are held by handle and looked up
 * again afterwards.
 */
#include "engine/scene/scene_manager.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/runtime/load_hooks.h"
#include "engine/scene/callback_guard.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/scene_manager_state.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Has one source of content: the builder when it is set, otherwise the JSON.
struct BuildEntry {
    std::string name;
    SceneManager::Builder builder;
    std::string json;
};

// Built on first use, so registration during static initialisation finds it ready. A scene's build
// index is its position here, and entries are only appended until a reset, so indices stay stable.
std::vector<BuildEntry>& BuildList() {
    static std::vector<BuildEntry> list;
    return list;
}

void AddEntry(BuildEntry entry) {
    if (entry.name.empty())
        throw ArgumentError("A scene needs a name.", "name");
    if (SceneManager::GetBuildIndex(entry.name) >= 0) {
        throw ArgumentError("A scene named '" + entry.name + "' is already in the build list.", "name");
    }
    BuildList().push_back(std::move(entry));
}

// The returned operation and the queued one refer to the same load, so the caller can follow and
// hold it. A request made in frame 10 is taken up in frame 11 at the earliest.
AsyncOperation Enqueue(int buildIndex) {
    World& world = World::Current();
    detail::SceneManagerState& state = world.SceneManagerData();
    detail::SceneManagerState::PendingLoad load;
    load.buildIndex = buildIndex;
    load.operation = AsyncOperation::Create();
    load.startFrame = world.clock().Frame();
    AsyncOperation result = load.operation;
    state.queue.push_back(std::move(load));
    return result;
}

// Works from the front of the queue, so loads requested earlier are activated first, even those
// whose activation is on hold. With two loads waiting, a LoadScene outside a frame activates three
// scenes in order.
void RunToCompletion(const AsyncOperation& operation) {
    World& world = World::Current();
    if (world.IsInFrame())
        return; // the frame's load step takes it
    operation.SetAllowSceneActivation(true);
    detail::SceneManagerState& state = world.SceneManagerData();
    while (!operation.isDone() && !state.queue.empty())
        state.Advance(world, true);
}

} // namespace

namespace detail {

void SceneManagerState::Advance(World& world, bool immediate) {
    if (queue.empty())
        return;
    PendingLoad& front = queue.front();
    if (!immediate && front.startFrame >= world.clock().Frame())
        return;
    // A held load comes through here every frame; the flag keeps this stage to one run. The
    // content itself is built in Activate. A hook that queues another load appends to the deque,
    // which leaves `front` valid.
    if (!front.read) {
        LoadHooks::Run(LoadStage::BeforeFirstScene);
        front.read = true;
        front.operation.SetProgress(0.9f);
    }
    if (!front.operation.allowSceneActivation() && !immediate)
        return;
    // Taken off the queue before activation, because callbacks run by Activate can request loads
    // or advance this same queue and must not meet this load again.
    PendingLoad load = std::move(front);
    queue.pop_front();
    // The next load starts in a later frame's load step.
    if (!queue.empty())
        queue.front().startFrame = world.clock().Frame();
    Activate(world, load);
}

// The new scene is created first, the old ones are unloaded, then the new one is filled, made
// active and announced. The operation completes last, so whoever waits on it sees the finished
// scene.
void SceneManagerState::Activate(World& world, PendingLoad& load) {
    if (load.buildIndex >= static_cast<int>(BuildList().size())) {
        // The build list changed under the request (only tests reset it).
        Log::Error("[SceneManager] The scene with build index " + std::to_string(load.buildIndex) +
                   " left the build list before it loaded.");
        load.operation.Complete();
        return;
    }
    // A copy, since callbacks and the builder can add to the build list, and growth of the vector
    // would invalidate a reference.
    const BuildEntry entry = BuildList()[static_cast<std::size_t>(load.buildIndex)];
    const Scene previous = world._activeScene != nullptr ? Scene(world._activeScene->handle) : Scene();

    SceneContent& scene = world.NewScene(entry.name, load.buildIndex, SceneContent::Kind::Regular, false);
    const int handle = scene.handle;
    world._building = &scene;

    // Unload every regular scene; what their callbacks create lands in the new scene.
    std::vector<int> old;
    // Handles are collected first because the callbacks below can change the set of scenes; one
    // that has gone by its turn is skipped. Scenes of other kinds, such as the one for kept
    // objects, stay.
    for (SceneContent* live : world.LiveScenes()) {
        if (live->kind == SceneContent::Kind::Regular)
            old.push_back(live->handle);
    }
    for (int oldHandle : old) {
        SceneContent* content = world.FindScene(oldHandle);
        if (content == nullptr)
            continue;
        world.DestroyAllIn(*content);
        // Raised between destroying the objects and removing the scene, so listeners still get a
        // handle that can be looked up.
        detail::Guarded(nullptr, "sceneUnloaded",
                        [oldHandle] { SceneManager::sceneUnloaded.Invoke(Scene(oldHandle)); });
        world.UnloadScene(*content);
    }

    // A failed build does not cancel the load. A builder that throws after creating one object
    // leaves a scene with that object, which is still activated and reported as loaded.
    try {
        if (entry.builder) {
            entry.builder(Scene(handle));
        } else {
            SceneData::Read(entry.json);
        }
    } catch (const std::exception& e) {
        Log::Error("[SceneManager] Scene '" + entry.name + "' could not be built: " + e.what());
    }
    SceneContent* built = world.FindScene(handle);
    world._building = nullptr;
    if (built == nullptr)
        return;

    // No validation here: the editor's hooks belong to scene building and the tools, not to play.
    built->isLoaded = true;
    // Set before the activation cascade so that Awake and OnEnable see the new scene as the active
    // one.
    world._activeScene = built;
    // Awake can add, remove or destroy roots, so the loop runs over its own list of Refs and skips
    // those destroyed meanwhile.
    std::vector<Ref<SceneObject>> roots;
    for (const auto& root : built->roots)
        roots.emplace_back(root.get());
    for (const Ref<SceneObject>& root : roots) {
        if (SceneObject* object = root.TryGet())
            object->RefreshActive();
    }

    const Scene loaded(handle);
    detail::Guarded(nullptr, "activeSceneChanged", [&] { SceneManager::activeSceneChanged.Invoke(previous, loaded); });
    detail::Guarded(nullptr, "sceneLoaded", [&] { SceneManager::sceneLoaded.Invoke(loaded, LoadSceneMode::Single); });
    LoadHooks::Run(LoadStage::AfterFirstScene);
    load.operation.Complete();
}

} // namespace detail

void SceneManager::AddSceneBuilder(std::string name, Builder builder) {
    // Without this check Activate would take an entry with no builder for a JSON scene.
    if (!builder)
        throw ArgumentNullError("builder");
    AddEntry({std::move(name), std::move(builder), {}});
}

// The text is not parsed here; malformed data shows up as a logged error when the scene loads.
void SceneManager::AddSceneData(std::string name, std::string json) {
    AddEntry({std::move(name), {}, std::move(json)});
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(BuildList().size());
}

int SceneManager::GetBuildIndex(std::string_view name) {
    const auto& list = BuildList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name) {
    const int index = GetBuildIndex(name);
    if (index < 0) {
        Log::Error("[SceneManager] Scene '" + std::string(name) + "' cannot be loaded: it is not in the build list.");
        return {};
    }
    return Enqueue(index);
}

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("[SceneManager] Scene with build index " + std::to_string(buildIndex) +
                   " cannot be loaded: it is not in the build list.");
        return {};
    }
    return Enqueue(buildIndex);
}

void SceneManager::LoadScene(std::string_view name) {
    if (AsyncOperation operation = LoadSceneAsync(name))
        RunToCompletion(operation);
}

void SceneManager::LoadScene(int buildIndex) {
    if (AsyncOperation operation = LoadSceneAsync(buildIndex))
        RunToCompletion(operation);
}

Scene SceneManager::GetActiveScene() {
    World* world = World::TryCurrent();
    if (world == nullptr)
        return {};
    return Scene(world->ActiveSceneContent().handle);
}

// Choosing the scene that is already active succeeds without raising the signal. A scene still
// being built is refused because isLoaded is not yet set.
bool SceneManager::SetActiveScene(Scene scene) {
    World& world = World::Current();
    detail::SceneContent* content = world.FindScene(scene.handle());
    if (content == nullptr || !content->isLoaded || content->kind != detail::SceneContent::Kind::Regular)
        return false;
    if (content == world._activeScene)
        return true;
    const Scene previous(world._activeScene->handle);
    // Changed before the signal, so listeners that ask for the active scene get the new one.
    world._activeScene = content;
    activeSceneChanged.Invoke(previous, scene);
    return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    World* world = World::TryCurrent();
    if (world == nullptr)
        return {};
    for (detail::SceneContent* scene : world->LiveScenes()) {
        if (scene->kind == detail::SceneContent::Kind::Regular && scene->name == name)
            return Scene(scene->handle);
    }
    return {};
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    World* world = World::TryCurrent();
    // The untitled starting scene has build index -1, so a negative index must not reach the
    // comparison.
    if (world == nullptr || buildIndex < 0)
        return {};
    for (detail::SceneContent* scene : world->LiveScenes()) {
        if (scene->kind == detail::SceneContent::Kind::Regular && scene->buildIndex == buildIndex) {
            return Scene(scene->handle);
        }
    }
    return {};
}

int SceneManager::sceneCount() {
    World* world = World::TryCurrent();
    if (world == nullptr)
        return 0;
    return static_cast<int>(world->LiveScenes().size()) - 1;
}

// Leaves out the last live scene, the same one sceneCount subtracts: with three live scenes,
// indices 0 and 1 are valid. This depends on LiveScenes listing the kept-objects scene last.
Scene SceneManager::GetSceneAt(int index) {
    World& world = World::Current();
    const std::vector<detail::SceneContent*> scenes = world.LiveScenes();
    if (index < 0 || index >= static_cast<int>(scenes.size()) - 1)
        throw ArgumentOutOfRangeError("index");
    return Scene(scenes[static_cast<std::size_t>(index)]->handle);
}

// A load still queued then finds its index out of range in Activate, logs an error and completes.
void SceneManager::ResetForTesting() {
    BuildList().clear();
}

} // namespace engine
