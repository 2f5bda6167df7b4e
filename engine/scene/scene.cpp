/*
 * Holds the root objects of a scene and offers a light handle for querying them. SceneContent owns
 * the roots, and Scene stores just a number that Content looks up in the current world on each
 * call. A handle whose scene cannot be found therefore answers with neutral values instead of
 * failing.
 */
#include "engine/scene/scene.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace detail {

SceneContent::SceneContent() = default;

// The standard leaves open the order in which a vector destroys its elements, so the loop fixes
// it.
SceneContent::~SceneContent() {
    // Free roots last to first, each taking its subtree; callbacks have run before (World::UnloadScene).
    while (!roots.empty())
        roots.pop_back();
}

void SceneContent::AddRoot(std::unique_ptr<SceneObject> root) {
    roots.push_back(std::move(root));
}

// Passes ownership to the caller and keeps the order of the other roots. The result is null when
// the object is not a root of this scene.
std::unique_ptr<SceneObject> SceneContent::TakeRoot(const SceneObject* root) {
    const auto it = std::find_if(roots.begin(), roots.end(),
                                 [root](const std::unique_ptr<SceneObject>& r) { return r.get() == root; });
    if (it == roots.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the object.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots.erase(it);
    return owned;
}

} // namespace detail

// Gives null without a current world or for the handle 0, which is never looked up.
detail::SceneContent* Scene::Content() const noexcept {
    World* world = World::TryCurrent();
    return world != nullptr && _handle != 0 ? world->FindScene(_handle) : nullptr;
}

bool Scene::IsValid() const noexcept {
    return Content() != nullptr;
}

std::string Scene::name() const {
    const detail::SceneContent* content = Content();
    return content ? content->name : std::string();
}

int Scene::buildIndex() const noexcept {
    const detail::SceneContent* content = Content();
    return content ? content->buildIndex : -1;
}

// A scene can be valid and still report false here, as the flag is separate from the lookup.
bool Scene::isLoaded() const noexcept {
    const detail::SceneContent* content = Content();
    return content != nullptr && content->isLoaded;
}

int Scene::rootCount() const noexcept {
    const detail::SceneContent* content = Content();
    return content ? static_cast<int>(content->roots.size()) : 0;
}

// Returns a snapshot of weak handles, so later changes to the roots do not affect the list, but
// its entries can go dead.
std::vector<Ref<SceneObject>> Scene::GetRootSceneObjects() const {
    std::vector<Ref<SceneObject>> result;
    if (const detail::SceneContent* content = Content()) {
        result.reserve(content->roots.size());
        for (const auto& root : content->roots)
            result.emplace_back(root.get());
    }
    return result;
}

} // namespace engine
