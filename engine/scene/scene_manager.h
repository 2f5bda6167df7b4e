#pragma once
// SceneManager: the build list of named scenes and the loading of one scene at a time.
//
// Choices where engine.md is silent:
// - The build list is process-wide content (registered at start-up, reset for tests). A scene comes
//   from scene data (JSON, see scene_data.h) or from a builder function that creates its objects
//   through the ordinary API. While a scene is built its objects are inactive; afterwards the scene is
//   marked loaded and made active, and the activation cascade runs Awake/OnEnable root by root, depth
//   first (before any Start). Loading never runs OnValidate: that is the editor's hook, which scene
//   building code and the tools call themselves (Behaviour::Validate), never play.
// - LoadSceneAsync takes at least one frame: in the load step (phase 4) of a later frame the scene is
//   read (progress 0.9) and, when activation is allowed, the old scenes are unloaded (their objects
//   destroyed with OnDisable/OnDestroy, except those kept across loads), the new one is built and
//   activated, activeSceneChanged then sceneLoaded are raised, and the operation completes
//   (progress 1, isDone, completed). While activation is not allowed, progress holds at 0.9.
// - One load at a time: a request made while another is in flight is queued and starts after it
//   completes (its progress stays 0 until then). A name (or index) not in the build list logs an
//   error and gives an unset operation; nothing else happens.
// - The load-time hooks (engine/runtime/load_hooks.h) run around the first load of the run:
//   "before the first scene" when it starts, "after the first scene" once it is active (before Start).
// - LoadScene (without Async) completes before it returns when called outside a frame; inside a
//   frame it behaves as an async load with activation allowed.
// - Every world starts with an empty untitled active scene (build index -1), so objects can be made
//   without loading anything.

#include "engine/base/event.h"
#include "engine/runtime/async_operation.h"
#include "engine/scene/scene.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
public:
    using Builder = std::function<void(Scene scene)>;

    // Appends a scene to the build list; ArgumentError("name") for an empty or duplicate name.
    static void AddSceneBuilder(std::string name, Builder builder);
    static void AddSceneData(std::string name, std::string json);
    static int sceneCountInBuildSettings();
    // The build index of the name, or -1.
    static int GetBuildIndex(std::string_view name);

    static AsyncOperation LoadSceneAsync(std::string_view name);
    static AsyncOperation LoadSceneAsync(int buildIndex);
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);

    static Scene GetActiveScene();
    // False (nothing changes) for an invalid or unloaded scene.
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneByBuildIndex(int buildIndex);
    // Loaded scenes, in load order (the kept-across-loads scene is not counted).
    static int sceneCount();
    static Scene GetSceneAt(int index);

    static inline Signal<Scene, LoadSceneMode> sceneLoaded;
    static inline Signal<Scene> sceneUnloaded;
    static inline Signal<Scene, Scene> activeSceneChanged;

    // Empties the build list and the load-time state (the signals are reset with every Signal).
    static void ResetForTesting();
};

} // namespace engine
