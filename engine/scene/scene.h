#pragma once
// Scene: a cheap handle to a loaded (or loading) scene of the current world, default invalid, as the
// original's scene struct. Handles are never reused in a run, so a handle to an unloaded scene reads
// invalid instead of naming a newer scene.

#include "engine/scene/ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

namespace detail {

struct SceneManagerState;

// What a world keeps per scene; the template store and the "kept across loads" scene are of this
// kind too.
struct SceneContent {
    enum class Kind { Regular, KeptAcrossLoads, Templates };

    int handle = 0;
    std::string name;
    int buildIndex = -1;
    Kind kind = Kind::Regular;
    bool isLoaded = false; // false while being built: its objects are not yet active
    std::vector<std::unique_ptr<SceneObject>> roots;

    SceneContent();
    ~SceneContent();
    // Objects in it can be active in the hierarchy.
    bool IsLive() const noexcept { return isLoaded && kind != Kind::Templates; }
    void AddRoot(std::unique_ptr<SceneObject> root);
    // Takes a root out (ownership goes to the caller).
    std::unique_ptr<SceneObject> TakeRoot(const SceneObject* root);
};

} // namespace detail

class Scene {
public:
    Scene() noexcept = default;

    // The scene is loaded (or loading) in the current world.
    bool IsValid() const noexcept;
    // Empty for an invalid scene.
    std::string name() const;
    // -1 for a scene not from the build list, or an invalid one.
    int buildIndex() const noexcept;
    bool isLoaded() const noexcept;
    int rootCount() const noexcept;
    std::vector<Ref<SceneObject>> GetRootSceneObjects() const;
    int handle() const noexcept { return _handle; }

    friend bool operator==(const Scene& a, const Scene& b) noexcept { return a._handle == b._handle; }

private:
    friend class World;
    friend class SceneObject;
    friend class SceneManager;
    friend struct detail::SceneManagerState;
    explicit Scene(int handle) noexcept : _handle(handle) {}
    detail::SceneContent* Content() const noexcept;

    int _handle = 0;
};

} // namespace engine
