/*
 * Builds, searches and tears down the tree of scene objects, in which each object owns its
 * components and children and hands out Refs to them. A new object gets its transform in slot 0,
 * then moves into a parent's child list or a scene's root list, and only then has its active state
 * worked out. Creation and changes to the active flag end in RefreshActive, which caches the
 * result in _activeInHierarchy and passes a change on to components and then to children. The
 * SceneObjectAccess functions assemble trees that have no scene and so stay inactive until Place
 * gives them one and Activate starts the cascade.
 */
#include "engine/scene/scene_object.h"

#include "engine/base/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/callback_guard.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object_access.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <string>
#include <typeindex>
#include <utility>

namespace engine {

SceneObject::SceneObject(std::string name, detail::SceneContent* scene) : Object(std::move(name)), _scene(scene) {
    Block()->typeInfo = &detail::ObjectTypeOf<SceneObject>();
    Block()->dynamicType = &typeid(SceneObject);
    // The transform is wired by hand rather than through AttachComponent, because _transform must
    // point at it and it must take slot 0, the slot ReplaceTransformWithRect later swaps.
    auto transform = std::make_unique<Transform>();
    transform->Block()->typeInfo = &detail::ObjectTypeOf<Transform>();
    transform->Block()->dynamicType = &typeid(Transform);
    transform->_owner = this;
    transform->Block()->ownerId = GetInstanceId();
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Children first (deepest first), then components last to first; callbacks have already run. The
    // components leave the instance registry before any of them is freed.
    for (const auto& component : _components)
        detail::UnregisterObject(component->Block());
    // Popping one by one fixes the order: the last sibling goes first, and each child's destructor
    // empties its own subtree while this object's components still exist.
    while (!_children.empty())
        _children.pop_back();
    while (!_components.empty()) {
        _components.pop_back();
        ++_componentsVersion;
    }
}

Ref<SceneObject> SceneObject::Create(std::string name) {
    World& world = World::Current();
    detail::SceneContent& target = world.CreationTarget();
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), &target));
    // The Ref is taken before the move, which leaves `object` empty.
    Ref<SceneObject> result(object.get());
    target.AddRoot(std::move(object));
    // Runs after AddRoot, so any callback finds the object already in its scene. It turns active
    // only if that scene reports IsLive().
    result->RefreshActive();
    return result;
}

Ref<SceneObject> SceneObject::Create(std::string name, Transform& parent) {
    SceneObject& owner = parent.sceneObject();
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), owner._scene));
    Ref<SceneObject> result(object.get());
    // The parent link must be in place before RefreshActive, which reads the parent's state: a
    // child created under an inactive parent stays inactive although its own flag is true.
    object->_parent = &owner;
    owner._children.push_back(std::move(object));
    result->RefreshActive();
    return result;
}

Ref<SceneObject> SceneObject::CreateTemplate(std::string name) {
    World& world = World::Current();
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), &world.TemplateStore()));
    Ref<SceneObject> result(object.get());
    world.TemplateStore().AddRoot(std::move(object));
    return result;
}

namespace {
template <class Match>
SceneObject* FindDepthFirst(SceneObject& object, const Match& match) {
    // An inactive object hides its whole subtree. Nothing active is lost, since a child counts as
    // active only under an active parent.
    if (!object.ActiveInHierarchy())
        return nullptr;
    // The object is tested before its children, so a root A with children B (holding C) and D is
    // searched as A, B, C, D.
    if (match(object))
        return &object;
    for (int i = 0; i < object.ChildCount(); ++i) {
        if (SceneObject* found = FindDepthFirst(object.ChildAt(i), match))
            return found;
    }
    return nullptr;
}

template <class Match>
Ref<SceneObject> FindInLiveScenes(const Match& match) {
    // A search without a current World gives an unset Ref, unlike Create, which goes through
    // Current().
    World* world = World::TryCurrent();
    if (world == nullptr)
        return {};
    for (detail::SceneContent* scene : world->LiveScenes()) {
        for (const auto& root : scene->roots) {
            if (SceneObject* found = FindDepthFirst(*root, match))
                return Ref<SceneObject>(found);
        }
    }
    return {};
}
} // namespace

Ref<SceneObject> SceneObject::Find(std::string_view name) {
    return FindInLiveScenes([name](const SceneObject& object) { return object.name() == name; });
}

Ref<SceneObject> SceneObject::FindWithTag(std::string_view tag) {
    return FindInLiveScenes([tag](const SceneObject& object) { return object.CompareTag(tag); });
}

void SceneObject::SetActive(bool value) {
    if (_activeSelf == value)
        return;
    // The flag is stored first because RefreshActive reads it. Under an inactive parent the call
    // only records the wish: the state and callbacks follow when the parent becomes active.
    _activeSelf = value;
    RefreshActive();
}

void SceneObject::SetLayer(int value) {
    // Checked before the assignment, so a rejected value leaves the old layer in place.
    if (value < 0 || value > 31)
        throw ArgumentOutOfRangeError("value", "A layer is a number from 0 to 31.");
    _layer = value;
}

void SceneObject::SetTag(std::string value) {
    _tag = std::move(value);
}

Scene SceneObject::scene() const {
    // A detached object has no scene at all, so the null test must come before the look at `kind`.
    // Both cases give a default Scene.
    if (_scene == nullptr || _scene->kind == detail::SceneContent::Kind::Templates)
        return Scene();
    return Scene(_scene->handle);
}

bool SceneObject::IsTemplate() const noexcept {
    return _scene != nullptr && _scene->kind == detail::SceneContent::Kind::Templates;
}

Component& SceneObject::GetComponentAtIndex(int index) const {
    // Tested while still signed: cast to size_t, -1 would become a huge index.
    if (index < 0 || index >= componentCount())
        throw ArgumentOutOfRangeError("index");
    return *_components[static_cast<std::size_t>(index)];
}

bool SceneObject::CanAddComponent(const std::type_info& type) const {
    if (!_destroying)
        return true;
    Log::Warning("[SceneObject] Cannot add a component of type '" + detail::TypeDisplayName(type) + "' to '" + name() +
                     "': it is being destroyed.",
                 *this);
    return false;
}

void SceneObject::LogDisallowedMultiple(const std::type_info& type) const {
    Log::Warning("[SceneObject] Cannot add another component of type '" + detail::TypeDisplayName(type) + "' to '" +
                     name() + "': the type does not allow multiple instances.",
                 *this);
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Owner and owner id are set before any callback can run, because the component's own lookups
    // such as GetComponent go through _owner.
    raw->_owner = this;
    raw->Block()->ownerId = GetInstanceId();
    // A factory may already have recorded the type. Otherwise typeid on the dereferenced pointer
    // gives the most derived class, not Component.
    if (raw->Block()->dynamicType == nullptr)
        raw->Block()->dynamicType = &typeid(*raw);
    _components.push_back(std::move(component));
    ++_componentsVersion;
    // On an inactive object nothing is called now; RefreshActive reaches this component when the
    // object becomes active.
    if (!_activeInHierarchy)
        return;
    if (auto* behaviour = dynamic_cast<Behaviour*>(raw)) {
        behaviour->ActivateFromHierarchy();
    } else {
        detail::Guarded(raw, "OnHierarchyActiveChanged", [raw] { raw->OnHierarchyActiveChanged(true); });
    }
}

Ref<RectTransform> SceneObject::ReplaceTransformWithRect() {
    if (dynamic_cast<RectTransform*>(_transform) != nullptr) {
        LogDisallowedMultiple(typeid(RectTransform));
        return {};
    }
    if (!CanAddComponent(typeid(RectTransform)))
        return {};
    auto rect = std::make_unique<RectTransform>();
    rect->Block()->typeInfo = &detail::ObjectTypeOf<RectTransform>();
    rect->Block()->dynamicType = &typeid(RectTransform);
    rect->_owner = this;
    rect->Block()->ownerId = GetInstanceId();
    // The local placement is copied field by field, without the setters and their change hooks.
    // The rect already has a fresh change stamp from the Transform constructor.
    rect->_localRotation = _transform->_localRotation;
    rect->_localScale = _transform->_localScale;
    rect->_localPosition = _transform->_localPosition;
    Ref<RectTransform> result(rect.get());
    // The old transform is held here until slot 0, the version and _transform all refer to the
    // rect, so the object never points at a freed transform. Reusing slot 0 also keeps the
    // transform first in the list.
    std::unique_ptr<Component> old = std::move(_components[0]);
    _components[0] = std::move(rect);
    ++_componentsVersion;
    _transform = result.TryGet();
    detail::UnregisterObject(old->Block());
    old.reset();
    result->AdoptPlacement();
    return result;
}

void SceneObject::RefreshActive() {
    // Every condition must hold. With a parent off and its child's own flag on, the child is off;
    // turning the parent on sets the parent's state first, so the child then computes true.
    const bool should = _activeSelf && !_destroying && _scene != nullptr && _scene->IsLive() &&
                        (_parent == nullptr || _parent->_activeInHierarchy);
    // An unchanged state ends the walk here without visiting the children, as their state depends
    // on this object only through _activeInHierarchy.
    if (should == _activeInHierarchy)
        return;
    // Written before the callbacks, so they see the new state. If one of them calls
    // SetActive(false) during activation, that nested call runs its own cascade and flips this
    // field, and the checks in the loops below then stop the outer one.
    _activeInHierarchy = should;
    const Ref<SceneObject> self(this);

    // Snapshots as Refs: callbacks may add, remove or destroy components and children.
    std::vector<Ref<Component>> components;
    components.reserve(_components.size());
    for (const auto& component : _components)
        components.emplace_back(component.get());
    for (const Ref<Component>& ref : components) {
        if (!self.IsAlive() || _activeInHierarchy != should)
            return;
        Component* component = ref.TryGet();
        // The component may have been destroyed by an earlier callback since the snapshot was
        // taken.
        if (component == nullptr || component->_owner != this)
            continue;
        if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
            if (should) {
                behaviour->ActivateFromHierarchy();
            } else {
                behaviour->DeactivateFromHierarchy();
            }
        } else {
            detail::Guarded(component, "OnHierarchyActiveChanged",
                            [component, should] { component->OnHierarchyActiveChanged(should); });
        }
    }

    std::vector<Ref<SceneObject>> children;
    children.reserve(_children.size());
    for (const auto& child : _children)
        children.emplace_back(child.get());
    for (const Ref<SceneObject>& ref : children) {
        if (!self.IsAlive() || _activeInHierarchy != should)
            return;
        SceneObject* child = ref.TryGet();
        // A child moved elsewhere by a callback is skipped; SetParent has already refreshed it
        // under its new parent.
        if (child != nullptr && child->_parent == this)
            child->RefreshActive();
    }
}

Ref<Component> SceneObject::AddComponent(std::string_view typeName) {
    const TypeRegistry& registry = TypeRegistry::Global();
    const TypeInfo* type = registry.Find(typeName);
    if (type == nullptr) {
        Log::Error("[SceneObject] Cannot add a component of the unknown type '" + std::string(typeName) + "'.", *this);
        return {};
    }
    // Compared by C++ type, so the special case holds whatever name the type was registered under.
    if (type->CppType() == std::type_index(typeid(RectTransform)))
        return ReplaceTransformWithRect();
    if (type->CppType() == std::type_index(typeid(Transform))) {
        LogDisallowedMultiple(typeid(Transform));
        return {};
    }
    if (!CanAddComponent(typeid(Component)))
        return {};
    // A null `like` means there is no existing component to imitate, so only the registry can
    // supply the new one.
    std::unique_ptr<Component> component = detail::SceneObjectAccess::CreateComponent(nullptr, type);
    if (component == nullptr)
        return {};
    Ref<Component> result(component.get());
    AttachComponent(std::move(component));
    return result;
}

void SceneObject::SetSceneRecursive(detail::SceneContent* scene) {
    // Each object stores its own scene pointer, so the whole subtree is visited. Active state is
    // not touched; callers refresh it afterwards.
    _scene = scene;
    for (const auto& child : _children)
        child->SetSceneRecursive(scene);
}

} // namespace engine

namespace engine::detail {

std::unique_ptr<SceneObject> SceneObjectAccess::NewDetached(std::string name) {
    // With a null scene RefreshActive computes false, so no activation callbacks run while the
    // tree is being assembled.
    return std::unique_ptr<SceneObject>(new SceneObject(std::move(name), nullptr));
}

void SceneObjectAccess::AddChild(SceneObject& parent, std::unique_ptr<SceneObject> child) {
    child->_parent = &parent;
    // Takes over the parent's scene, which is still null when the parent is detached too. Nothing
    // is activated here.
    child->SetSceneRecursive(parent._scene);
    parent._children.push_back(std::move(child));
}

void SceneObjectAccess::AttachComponent(SceneObject& object, std::unique_ptr<Component> component) {
    object.AttachComponent(std::move(component));
}

RectTransform& SceneObjectAccess::UseRectTransform(SceneObject& object) {
    if (auto* rect = dynamic_cast<RectTransform*>(object._transform))
        return *rect;
    return *object.ReplaceTransformWithRect();
}

void SceneObjectAccess::SetActiveSelf(SceneObject& object, bool active) {
    // Has no early return for an equal value, unlike SetActive. On a detached object this only
    // stores the flag for the later Activate.
    object._activeSelf = active;
    object.RefreshActive();
}

std::unique_ptr<Component> SceneObjectAccess::CreateComponent(const ControlBlock* like, const TypeInfo* type) {
    if (like != nullptr && like->typeInfo != nullptr && like->typeInfo->create != nullptr) {
        std::unique_ptr<Object> made(like->typeInfo->create());
        // `made` keeps ownership until the cast succeeds. If the factory produced something other
        // than a component, it is freed here and the registry route below is tried.
        if (auto* component = dynamic_cast<Component*>(made.get())) {
            made.release();
            component->Block()->typeInfo = like->typeInfo;
            component->Block()->dynamicType = like->dynamicType;
            return std::unique_ptr<Component>(component);
        }
    }
    const TypeRegistry& registry = TypeRegistry::Global();
    const TypeInfo* componentType = registry.Find<Component>();
    if (type == nullptr || componentType == nullptr || !type->IsA(*componentType) || !type->CanCreate()) {
        Log::Error("[SceneObject] Cannot create a component of type '" +
                   (type != nullptr ? type->Name() : (like != nullptr ? like->TypeName() : std::string("?"))) +
                   "': it needs a default constructor and a registered component base.");
        return nullptr;
    }
    void* instance = type->Create();
    // Create returns an untyped pointer to the concrete class, so CastTo must first turn it into a
    // pointer to its Component base; only then is the static_cast valid.
    return std::unique_ptr<Component>(static_cast<Component*>(type->CastTo(*componentType, instance)));
}

void SceneObjectAccess::Place(std::unique_ptr<SceneObject> root, SceneContent& scene, SceneObject* parent) {
    // With a parent given, `scene` is ignored and the tree joins the parent's scene. Either way
    // the tree stays inactive until Activate is called.
    if (parent != nullptr) {
        AddChild(*parent, std::move(root));
        return;
    }
    root->SetSceneRecursive(&scene);
    scene.AddRoot(std::move(root));
}

void SceneObjectAccess::Activate(SceneObject& root) {
    root.RefreshActive();
}

SceneContent& SceneObjectAccess::SceneOf(SceneObject& object) {
    return *object._scene;
}

} // namespace engine::detail
