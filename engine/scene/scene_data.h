#pragma once
// Scene data: scenes and templates stored as JSON through the reflection registry.
//
// Format (keys in this order when written):
//   { "name": "Main Menu",
//     "objects": [ { "id": 1, "name": "Canvas", "parent": 0, "active": true, "layer": 5, "tag": "Untagged",
//                    "components": [ { "id": 2, "type": "engine::RectTransform", "enabled": true,
//                                      "fields": { ... } }, ... ] }, ... ] }
// - Objects are listed parents before children, siblings in order; "parent" 0 is a root. The first
//   component is the transform.
// - "id" is a local id, unique in the document; a reference field stores the local id of its target
//   (0 for none). References to objects outside the document cannot be written (SerialError).
// - "fields" holds the registered type's stored fields (record JSON of engine/reflect); "enabled"
//   appears for behaviours only.

#include "engine/scene/ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class SceneObject;
class TypeRegistry;

class SceneData {
public:
    // Writes the scene's root objects (with everything under them) as scene data.
    static std::string Write(Scene scene);
    // Writes the listed root objects (a template, say) as scene data.
    static std::string Write(const std::vector<Ref<SceneObject>>& roots, const std::string& name = {});
    // Builds the document's objects as roots of the scene being built (or of the active scene), then
    // runs their activation cascade when that scene is loaded. Bad data throws SerialError naming the
    // place ("objects[2].components[1].fields._cart: no object has the local id 9"); nothing of the
    // document is kept then. Callers log it.
    static std::vector<Ref<SceneObject>> Read(std::string_view json);
};

} // namespace engine
