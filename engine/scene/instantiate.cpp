/*
 * Clones a scene object's tree in two passes. CloneTree builds detached copies of the objects,
 * transforms and components, recording each original's control block against its clone's;
 * CopyFields then copies the reflected fields and redirects references through that map.
 * InstantiateBlock runs both, places the finished root in a scene and activates it last, so
 * callbacks see a complete clone. The public overloads only fill in a Placement and turn the
 * returned block into a typed Ref.
 */
#include "engine/scene/instantiate.h"

#include "engine/base/log.h"
#include "engine/reflect/record_codec.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_object_access.h"
#include "engine/scene/world.h"

#include <exception>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

using detail::ControlBlock;
using detail::SceneObjectAccess;

// Serves CloneRecord both as its context and as the remapper of references. It holds raw blocks
// and keeps nothing alive, so it is only good for the duration of one InstantiateBlock call.
class CloneMap final : public CloneContext, public ObjectRemapper {
public:
    using CloneContext::CloneContext;
    // A block that is not in the map lies outside the cloned tree and is returned unchanged, which
    // is how outside references stay as they are.
    ControlBlock* Remap(ControlBlock* block) const override {
        const auto it = clones.find(block);
        return it != clones.end() ? it->second : block;
    }
    std::unordered_map<ControlBlock*, ControlBlock*> clones;
};

struct ComponentPair {
    Component* source;
    Component* clone;
};

// Copies local values only, so the result does not depend on where either transform sits. For a
// rect, the anchors, pivot and size are set before the anchored position, which is measured
// against them.
void CopyTransform(const Transform& from, Transform& to) {
    if (const auto* rectFrom = dynamic_cast<const RectTransform*>(&from)) {
        // Valid only because CloneTree has already given the clone a RectTransform when the source
        // has one.
        auto& rectTo = static_cast<RectTransform&>(to);
        rectTo.SetAnchorMin(rectFrom->anchorMin());
        rectTo.SetAnchorMax(rectFrom->anchorMax());
        rectTo.SetPivot(rectFrom->pivot());
        rectTo.SetSizeDelta(rectFrom->sizeDelta());
        rectTo.SetAnchoredPosition3D(rectFrom->anchoredPosition3D());
    } else {
        to.SetLocalPosition(from.localPosition());
    }
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
}

// Recurses depth first and appends to pairs as it goes, so a parent's components come before those
// of its children. The fields themselves wait for CopyFields: a root component may refer to a
// child that has no clone yet.
std::unique_ptr<SceneObject> CloneTree(const SceneObject& source, CloneMap& map, std::vector<ComponentPair>& pairs) {
    const TypeRegistry& registry = TypeRegistry::Global();
    std::unique_ptr<SceneObject> clone = SceneObjectAccess::NewDetached(source.name());
    clone->SetLayer(source.layer());
    clone->SetTag(source.tag());
    clone->SetActive(source.ActiveSelf());
    map.clones[source.Block()] = clone->Block();

    // The swap comes before the transform is copied and its block recorded, so that both steps use
    // the clone's final transform.
    if (dynamic_cast<const RectTransform*>(&source.transform()) != nullptr)
        SceneObjectAccess::UseRectTransform(*clone);
    CopyTransform(source.transform(), clone->transform());
    map.clones[source.transform().Block()] = clone->transform().Block();

    // Starts at 1 because index 0 is the transform, which was handled above.
    for (int i = 1; i < source.componentCount(); ++i) {
        Component& from = source.GetComponentAtIndex(i);
        // May be null for an unregistered type; the component can still be made from the
        // original's own block.
        const TypeInfo* type = registry.Find(std::type_index(typeid(from)));
        std::unique_ptr<Component> made = SceneObjectAccess::CreateComponent(from.Block(), type);
        // A component that cannot be made is left out of the map and of pairs, and the rest of the
        // tree is still cloned.
        if (made == nullptr)
            continue;
        if (auto* behaviour = dynamic_cast<Behaviour*>(made.get())) {
            behaviour->SetEnabled(static_cast<const Behaviour&>(from).enabled());
        }
        // Taken before the move below, which leaves made empty.
        Component* to = made.get();
        SceneObjectAccess::AttachComponent(*clone, std::move(made));
        map.clones[from.Block()] = to->Block();
        pairs.push_back({&from, to});
    }
    for (int i = 0; i < source.ChildCount(); ++i) {
        SceneObjectAccess::AddChild(*clone, CloneTree(source.ChildAt(i), map, pairs));
    }
    return clone;
}

// Parents first, so each rect is placed in its parent's new rect.
void RelayoutTree(Transform& transform) {
    // Writing the same anchored position back makes the rect work out its place again from its
    // parent's current rect.
    if (auto* rect = dynamic_cast<RectTransform*>(&transform))
        rect->SetAnchoredPosition3D(rect->anchoredPosition3D());
    for (int i = 0; i < transform.childCount(); ++i)
        RelayoutTree(transform.GetChild(i));
}

// Runs once the whole tree is in the map, so references up, down and across the tree all find
// their clones.
void CopyFields(const std::vector<ComponentPair>& pairs, CloneMap& map) {
    const TypeRegistry& registry = TypeRegistry::Global();
    for (const ComponentPair& pair : pairs) {
        const TypeInfo* type = registry.Find(std::type_index(typeid(*pair.source)));
        if (type == nullptr) {
            Log::Warning("[Instantiate] The component type '" + pair.source->Block()->TypeName() +
                             "' is not registered; its clone keeps its defaults.",
                         *pair.source);
            continue;
        }
        try {
            // The cast to void* gives the address of the most derived object, which is what the
            // TypeInfo found through typeid describes; a Component pointer could differ from it
            // under multiple inheritance.
            CloneRecord(*type, dynamic_cast<const void*>(pair.source), dynamic_cast<void*>(pair.clone), map);
        } catch (const std::exception& e) {
            // One component's failure is logged and the loop goes on, so Instantiate still returns
            // a clone.
            Log::Error("[Instantiate] Cannot copy the fields of '" + type->Name() + "': " + e.what(), *pair.source);
        }
    }
}

// Maps a component to its owner, so cloning a component clones its whole scene object; any other
// kind of object gives null.
SceneObject* SceneObjectOf(Object* object) {
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object))
        return sceneObject;
    if (auto* component = dynamic_cast<Component*>(object))
        return &component->sceneObject();
    return nullptr;
}

} // namespace

namespace detail {

Ref<Object> InstantiateBlock(ControlBlock* original, const Placement& placement) {
    // A block outlives its object, so a destroyed original shows up as a block whose object is
    // null.
    if (original == nullptr || original->object == nullptr) {
        throw ArgumentError("The object you want to instantiate is null.", "original");
    }
    SceneObject* source = SceneObjectOf(original->object);
    if (source == nullptr)
        throw ArgumentError("Only scene objects and components can be instantiated.", "original");
    World& world = World::Current();
    const TypeRegistry& registry = TypeRegistry::Global();

    CloneMap map(registry);
    std::vector<ComponentPair> pairs;
    std::unique_ptr<SceneObject> root = CloneTree(*source, map, pairs);
    // Each node was copied before it had its parent: its rect is placed in its parent's rect now,
    // whatever the mode (a rect under a sized, unstretched parent is where the template had it).
    RelayoutTree(root->transform());
    CopyFields(pairs, map);
    root->SetName(source->name() + "(Clone)");

    const Transform& from = source->transform();
    // Original mode ignores placement.parent: the clone becomes a root even when the original has
    // a parent.
    Transform* parent = placement.mode == Placement::Mode::Original ? nullptr : placement.parent;
    // Taken before root is moved into the scene, and used for every later step.
    const Ref<SceneObject> result(root.get());
    SceneContent& scene =
        parent != nullptr ? SceneObjectAccess::SceneOf(parent->sceneObject()) : world.CreationTarget();
    SceneObjectAccess::Place(std::move(root), scene, parent != nullptr ? &parent->sceneObject() : nullptr);

    Transform& placed = result->transform();
    auto* rect = dynamic_cast<RectTransform*>(&placed);
    switch (placement.mode) {
    case Placement::Mode::Original:
        // CopyTransform brought only local values. An original at local (1, 0, 0) under a parent
        // at (10, 0, 0) must end up at (11, 0, 0) as a root. Scale keeps its local value in every
        // mode.
        placed.SetPosition(from.position());
        placed.SetRotation(from.rotation());
        break;
    case Placement::Mode::UnderParent:
        // When worldSpace is false a plain transform needs no step here, because its copied local
        // values already apply under the new parent.
        if (placement.worldSpace) {
            placed.SetPosition(from.position());
            placed.SetRotation(from.rotation());
        } else if (rect != nullptr) {
            // Keeps its anchored placement inside the new parent's rect, and so do its descendants
            // inside theirs: the template was laid out against no parent, or another.
            RelayoutTree(placed);
        }
        break;
    case Placement::Mode::At:
        placed.SetPosition(placement.position);
        placed.SetRotation(placement.rotation);
        break;
    }

    // Held before the callbacks run: an Awake may destroy the clone, and the map holds no references.
    Ref<Object> cloneOfOriginal = Ref<Object>::FromBlock(map.Remap(original));
    // Comes last because it runs Awake and OnEnable, which may rely on the name, fields and
    // placement.
    SceneObjectAccess::Activate(*result);
    return cloneOfOriginal;
}

} // namespace detail

Ref<SceneObject> Instantiate(const Ref<SceneObject>& original) {
    // The empty Placement defaults to Mode::Original. The returned Ref may already be dead if a
    // callback destroyed the clone.
    return Ref<SceneObject>::FromBlock(detail::InstantiateBlock(original.Block(), {}).Block());
}

Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, Transform* parent, bool instantiateInWorldSpace) {
    // With a null parent the clone becomes a root, and unless world space is asked for, its local
    // values then serve as world values.
    detail::Placement placement;
    placement.mode = detail::Placement::Mode::UnderParent;
    placement.parent = parent;
    placement.worldSpace = instantiateInWorldSpace;
    return Ref<SceneObject>::FromBlock(detail::InstantiateBlock(original.Block(), placement).Block());
}

Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, const Vector3& position, const Quaternion& rotation) {
    return Instantiate(original, position, rotation, nullptr);
}

Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, const Vector3& position, const Quaternion& rotation,
                             Transform* parent) {
    detail::Placement placement;
    placement.mode = detail::Placement::Mode::At;
    placement.parent = parent;
    placement.position = position;
    placement.rotation = rotation;
    return Ref<SceneObject>::FromBlock(detail::InstantiateBlock(original.Block(), placement).Block());
}

} // namespace engine
