/*
 * Turns object trees into JSON scene data and back. Writing first numbers the objects and
 * components and then emits them, so a reference field can name something listed later. Reading
 * also takes two passes: the first builds detached objects and fills the id table, the second
 * overlays the stored fields through that table. Only after both passes do the roots enter the
 * world, all of them placed before the first is activated. Throughout, the context holds the
 * current path of keys and indices, which has to match the JSON nesting for errors to name the
 * right place.
 */
#include "engine/scene/scene_data.h"

#include "engine/reflect/record_codec.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_object_access.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/serial/json_reader.h"
#include "engine/serial/json_writer.h"

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

using detail::ControlBlock;
using detail::SceneObjectAccess;

// Holds the id table in the same object as the context given to WriteRecord. The table has to be
// complete before the first record is written.
class SceneWriteContext final : public WriteContext, public ObjectIdWriter {
public:
    using WriteContext::WriteContext;
    // Gives 0 for a block outside the written objects. Real ids start at 1, so the two cannot be
    // confused.
    std::int64_t LocalIdOf(const ControlBlock& block) const override {
        const auto it = ids.find(&block);
        return it != ids.end() ? it->second : 0;
    }
    std::unordered_map<const ControlBlock*, std::int64_t> ids;
};

// The reading counterpart: one table for objects and components alike, filled by the first pass of
// Read and complete when the fields are overlaid.
class SceneReadContext final : public ReadContext, public ObjectIdReader {
public:
    using ReadContext::ReadContext;
    ControlBlock* FindLocal(std::int64_t localId) const override {
        const auto it = objects.find(localId);
        return it != objects.end() ? it->second : nullptr;
    }
    std::unordered_map<std::int64_t, ControlBlock*> objects;
};

// Appends a parent before its children: A with children B and D, where B holds C, gives A, B, C,
// D. Read depends on this order, because it looks a parent up among the objects it has already
// built.
void CollectPreOrder(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (int i = 0; i < object.ChildCount(); ++i)
        CollectPreOrder(object.ChildAt(i), out);
}

// Looks up the most derived class, since typeid on a polymorphic reference gives the dynamic type.
// The dereference at the end relies on Fail throwing.
const TypeInfo& RegisteredTypeOf(const Component& component, const TypeRegistry& registry, const SerialContext& ctx) {
    const TypeInfo* type = registry.Find(std::type_index(typeid(component)));
    if (type == nullptr)
        ctx.Fail("the component type '" + component.Block()->TypeName() + "' is not registered");
    return *type;
}

// Keys of the current entry, kept alive for the context's path.
constexpr std::string_view kObjects = "objects";
constexpr std::string_view kComponents = "components";
constexpr std::string_view kFields = "fields";

} // namespace

std::string SceneData::Write(Scene scene) {
    return Write(scene.GetRootSceneObjects(), scene.name());
}

// No listed root may lie under another one: it would be collected twice and written twice under
// one id, which Read rejects.
std::string SceneData::Write(const std::vector<Ref<SceneObject>>& roots, const std::string& name) {
    const TypeRegistry& registry = TypeRegistry::Global();
    SceneWriteContext ctx(registry);
    std::vector<SceneObject*> objects;
    for (const Ref<SceneObject>& root : roots)
        CollectPreOrder(root.Get(), objects);
    // Ids run through each object and then its components. An object with two components takes 1,
    // 2 and 3, and its first child starts at 4. The order depends only on the tree, so writing an
    // equal tree again gives equal ids.
    std::int64_t next = 1;
    for (SceneObject* object : objects) {
        ctx.ids[object->Block()] = next++;
        for (int i = 0; i < object->componentCount(); ++i)
            ctx.ids[object->GetComponentAtIndex(i).Block()] = next++;
    }

    std::string text;
    JsonWriter out(text, 2);
    out.BeginObject();
    out.Key("name");
    out.String(name);
    out.Key("objects");
    out.BeginArray();
    ctx.PushKey(kObjects);
    for (std::size_t index = 0; index < objects.size(); ++index) {
        SceneObject& object = *objects[index];
        ctx.PushIndex(index);
        out.BeginObject();
        out.Key("id");
        out.Int(ctx.LocalIdOf(*object.Block()));
        out.Key("name");
        out.String(object.name());
        out.Key("parent");
        // A listed root can itself have a parent that is not being written. That parent has no id,
        // so this also gives 0 and the object reads back as a root.
        out.Int(object.Parent() != nullptr ? ctx.LocalIdOf(*object.Parent()->Block()) : 0);
        out.Key("active");
        out.Bool(object.ActiveSelf());
        out.Key("layer");
        out.Int(object.layer());
        out.Key("tag");
        out.String(object.tag());
        out.Key("components");
        out.BeginArray();
        ctx.PushKey(kComponents);
        for (int i = 0; i < object.componentCount(); ++i) {
            const Component& component = object.GetComponentAtIndex(i);
            ctx.PushIndex(static_cast<std::size_t>(i));
            const TypeInfo& type = RegisteredTypeOf(component, registry, ctx);
            out.BeginObject();
            out.Key("id");
            out.Int(ctx.LocalIdOf(*component.Block()));
            out.Key("type");
            out.String(type.Name());
            if (const auto* behaviour = dynamic_cast<const Behaviour*>(&component)) {
                out.Key("enabled");
                out.Bool(behaviour->enabled());
            }
            out.Key("fields");
            ctx.PushKey(kFields);
            // The cast to void gives the address of the most derived object, which matches the
            // type found through typeid. A plain Component pointer could be offset from it under
            // multiple inheritance.
            WriteRecord(type, dynamic_cast<const void*>(&component), out, ctx);
            ctx.Pop();
            out.EndObject();
            ctx.Pop();
        }
        ctx.Pop();
        out.EndArray();
        out.EndObject();
        ctx.Pop();
    }
    ctx.Pop();
    out.EndArray();
    out.EndObject();
    return text;
}

// Until the roots are placed at the end, every object built here is owned by a local or by its
// parent object, so an exception from any check destroys them all and leaves no root behind.
std::vector<Ref<SceneObject>> SceneData::Read(std::string_view json) {
    const TypeRegistry& registry = TypeRegistry::Global();
    const DataDocument document = ParseJson(json);
    SceneReadContext ctx(registry);
    const DataNode root = document.Root();
    if (root.Kind() != DataKind::Object)
        ctx.Fail("expected a scene object, got " + root.Describe());
    const DataNode objectsNode = root.Find(kObjects);
    if (!objectsNode || objectsNode.Kind() != DataKind::Array)
        ctx.Fail("expected an array of objects under \"objects\"");
    // Needed to tell component types from other registered types, which a "type" entry could also
    // name.
    const TypeInfo* componentType = registry.Find<Component>();
    if (componentType == nullptr)
        ctx.Fail("the engine's scene types are not registered");

    // What the second pass needs for one component. The component pointer is not owning; it stays
    // good while the owning pointers are moved about. The two indices rebuild the error path.
    struct PendingComponent {
        Component* component;
        const TypeInfo* type;
        DataNode fields;
        DataNode enabled;
        std::size_t object;
        std::size_t index;
    };
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::unordered_map<std::int64_t, SceneObject*> byId;
    std::vector<PendingComponent> pending;

    // Lets 0 through, because under "parent" it means a root. Callers reading an object's own id
    // must reject 0 themselves.
    auto readId = [&ctx](const DataNode& node, std::string_view what) -> std::int64_t {
        const DataNode id = node.Find(what);
        const auto value = id ? id.ToInt64() : std::nullopt;
        if (!value.has_value() || *value < 0)
            ctx.Fail("expected a local id under \"" + std::string(what) + "\"");
        return *value;
    };
    // Only a missing key gives the fallback; a value of another kind, null included, is an error.
    auto readString = [&ctx](const DataNode& node, std::string_view key, std::string fallback) {
        const DataNode value = node.Find(key);
        if (!value)
            return fallback;
        if (value.Kind() != DataKind::String)
            ctx.Fail("expected a string under \"" + std::string(key) + "\"");
        return std::string(value.AsString());
    };

    // First the objects and their components (detached, so nothing runs), then the fields, so that
    // references may point forward.
    ctx.PushKey(kObjects);
    std::size_t objectIndex = 0;
    for (const DataNode entry : objectsNode.Children()) {
        ctx.PushIndex(objectIndex);
        if (entry.Kind() != DataKind::Object)
            ctx.Fail("expected an object, got " + entry.Describe());
        const std::int64_t id = readId(entry, "id");
        const std::int64_t parentId = entry.Find("parent") ? readId(entry, "parent") : 0;
        // Objects and components share one id space, so an object cannot reuse the id of an
        // earlier component either.
        if (id == 0 || ctx.objects.contains(id))
            ctx.Fail("the local id " + std::to_string(id) + " is not unique");
        std::unique_ptr<SceneObject> object = SceneObjectAccess::NewDetached(readString(entry, "name", ""));
        SceneObject* raw = object.get();
        if (const DataNode active = entry.Find("active")) {
            if (active.Kind() != DataKind::Bool)
                ctx.Fail("expected a boolean under \"active\"");
            raw->SetActive(active.AsBool());
        }
        if (const DataNode layer = entry.Find("layer")) {
            const auto value = layer.ToInt64();
            // Checked while still 64 bits wide; narrowed first, 4294967301 would pass as layer 5.
            if (!value.has_value() || *value < 0 || *value > 31)
                ctx.Fail("a layer is a number from 0 to 31");
            raw->SetLayer(static_cast<int>(*value));
        }
        raw->SetTag(readString(entry, "tag", std::string(SceneObject::kUntagged)));
        // Two tables on purpose: this one resolves references to objects and components, while
        // byId holds objects only, so a component's id is refused as a parent.
        ctx.objects[id] = raw->Block();
        byId[id] = raw;

        const DataNode components = entry.Find(kComponents);
        if (components && components.Kind() != DataKind::Array)
            ctx.Fail("expected an array under \"components\"");
        std::size_t componentIndex = 0;
        ctx.PushKey(kComponents);
        // Without a component list the loop does not run, and the object keeps the transform it
        // was made with, which then has no id to be referred to by.
        for (const DataNode item : components ? components.Children() : DataChildRange(DataNode())) {
            ctx.PushIndex(componentIndex);
            if (item.Kind() != DataKind::Object)
                ctx.Fail("expected an object, got " + item.Describe());
            const std::int64_t componentId = readId(item, "id");
            if (componentId == 0 || ctx.objects.contains(componentId)) {
                ctx.Fail("the local id " + std::to_string(componentId) + " is not unique");
            }
            const std::string typeName = readString(item, "type", "");
            const TypeInfo* type = registry.Find(typeName);
            if (type == nullptr || !type->IsA(*componentType))
                ctx.Fail("unknown component type '" + typeName + "'");
            Component* component = nullptr;
            const bool isTransform = type->CppType() == std::type_index(typeid(Transform)) ||
                                     type->CppType() == std::type_index(typeid(RectTransform));
            if (componentIndex == 0) {
                if (!isTransform)
                    ctx.Fail("the first component must be the transform");
                // Has to come before transform() is read, so that the pointer and block recorded
                // below belong to the final transform.
                if (type->CppType() == std::type_index(typeid(RectTransform))) {
                    SceneObjectAccess::UseRectTransform(*raw);
                }
                component = &raw->transform();
            } else {
                if (isTransform)
                    ctx.Fail("only the first component can be a transform");
                std::unique_ptr<Component> made = SceneObjectAccess::CreateComponent(nullptr, type);
                if (made == nullptr)
                    ctx.Fail("cannot create a component of type '" + typeName + "'");
                // Taken before the move, which leaves made empty.
                component = made.get();
                SceneObjectAccess::AttachComponent(*raw, std::move(made));
            }
            ctx.objects[componentId] = component->Block();
            pending.push_back({component, type, item.Find(kFields), item.Find("enabled"), objectIndex, componentIndex});
            ctx.Pop();
            ++componentIndex;
        }
        ctx.Pop();

        if (parentId == 0) {
            roots.push_back(std::move(object));
        } else {
            const auto parent = byId.find(parentId);
            // The object is already in byId under its own id, hence the test against itself. As
            // only earlier objects can be found, no cycle of parents can arise.
            if (parent == byId.end() || parent->second == raw) {
                ctx.Fail("the parent " + std::to_string(parentId) + " is not an object listed before");
            }
            SceneObjectAccess::AddChild(*parent->second, std::move(object));
        }
        ctx.Pop();
        ++objectIndex;
    }

    // The "objects" key is still on the path from the first pass, so only the object index, the
    // components key and the component index are pushed, and popped, for each entry.
    for (const PendingComponent& entry : pending) {
        ctx.PushIndex(entry.object);
        ctx.PushKey(kComponents);
        ctx.PushIndex(entry.index);
        if (entry.enabled) {
            if (entry.enabled.Kind() != DataKind::Bool)
                ctx.Fail("expected a boolean under \"enabled\"");
            // On a component that is not a behaviour the value is checked for its kind and then
            // ignored.
            if (auto* behaviour = dynamic_cast<Behaviour*>(entry.component))
                behaviour->SetEnabled(entry.enabled.AsBool());
        }
        if (entry.fields) {
            ctx.PushKey(kFields);
            OverlayRecord(*entry.type, dynamic_cast<void*>(entry.component), entry.fields, ctx);
            ctx.Pop();
        }
        ctx.Pop();
        ctx.Pop();
        ctx.Pop();
    }
    ctx.Pop();

    // The checks on the document are all behind us; from here on the world changes.
    World& world = World::Current();
    detail::SceneContent& target = world.CreationTarget();
    std::vector<Ref<SceneObject>> result;
    for (std::unique_ptr<SceneObject>& object : roots) {
        // The reference is made first, because Place takes the ownership away from this pointer.
        result.emplace_back(object.get());
        SceneObjectAccess::Place(std::move(object), target, nullptr);
    }
    // A separate loop, so that code run by one root's activation finds the other roots already in
    // the scene. That code may also destroy a later root, hence TryGet; the returned list can then
    // hold dead references.
    for (const Ref<SceneObject>& object : result) {
        if (SceneObject* placed = object.TryGet())
            SceneObjectAccess::Activate(*placed);
    }
    return result;
}

} // namespace engine
