/*
 * Caches the components of a scene object so that they need not be searched for each time, and
 * keeps a static registry from instance id to cacher. GetCacher or Awake leads to FirstTimeSetup,
 * which registers the cacher, fills its typed slots in OnAwake mode and builds an index by exact
 * type. While indexing, each component is reported to the listeners registered for its type. The
 * registry and the listener list live in one shared CacherRegistry.
 */
#include "toolkit/scene/pooling/component_cacher.h"

#include "engine/anim/animator.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/runtime/play_mode.h"
#include "engine/scene/object_delegate.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene.h"
#include "foundation/scene/scene_object_utils.h"

#include <algorithm>

namespace Kestrov::Utilities::Pooling {

namespace {

// The mutex must be recursive: Awake and GetCacher hold it while FirstTimeSetup calls
// RegisterCacher, which locks it again on the same thread.
struct CacherRegistry {
    std::recursive_mutex syncRootStatic;
    std::unordered_map<std::int32_t, engine::Ref<ComponentCacher>> dictCacher;
    std::vector<ComponentCacher::TypeDelPair> listOnComCreated;
};

// A function-local static is built on first use, so static code in other source files can call in
// without depending on initialization order.
CacherRegistry& State() {
    static CacherRegistry state;
    return state;
}

// Callbacks count as equal when method name and target object agree. HasTarget is compared as
// well, because a callback without a target and one whose target gives no object could otherwise
// look the same.
bool SameCallback(const ComponentCacher::OnComponentCreated& a, const ComponentCacher::OnComponentCreated& b) {
    return a.MethodName() == b.MethodName() && engine::TargetObject(a.Target()) == engine::TargetObject(b.Target()) &&
           a.HasTarget() == b.HasTarget();
}

} // namespace

// callback is moved into evt, so Target is read from evt and isBehaviour from Target. This relies
// on the members being declared in that order: evt, Target, isBehaviour.
ComponentCacher::TypeDelPair::TypeDelPair(const ComponentType* type, OnComponentCreated callback)
    : comType(type), evt(std::move(callback)), Target(engine::TargetObject(evt.Target())),
      isBehaviour(Target.Is<engine::Behaviour>() && Target.IsAlive()) {}

// True only for a behaviour that was alive when the entry was made and has died since. Entries
// with a free function or another kind of target never count as dead here.
bool ComponentCacher::TypeDelPair::IsBehaviourNull() const {
    return isBehaviour && !Target.IsAlive();
}

ComponentCacher::ComponentCacher() = default;
ComponentCacher::~ComponentCacher() = default;

void ComponentCacher::Reflect(engine::TypeBuilder<ComponentCacher>& type) {
    type.Base<engine::Behaviour>()
        .Field("componentCacheMode", &ComponentCacher::_componentCacheMode)
        .Field("_collider", &ComponentCacher::_collider)
        .Field("_rigidbody", &ComponentCacher::_rigidbody)
        .Field("_renderer", &ComponentCacher::_renderer)
        .Field("_meshRenderer", &ComponentCacher::_meshRenderer)
        .Field("_meshFilter", &ComponentCacher::_meshFilter)
        .Field("_skinnedMeshRenderer", &ComponentCacher::_skinnedMeshRenderer)
        .Field("_animator", &ComponentCacher::_animator)
        .Field("_particleSystem", &ComponentCacher::_particleSystem)
        .Field("_camera", &ComponentCacher::_camera)
        .Field("_LODGroup", &ComponentCacher::_LODGroup)
        .Field("listComponents", &ComponentCacher::listComponents);
}

void ComponentCacher::ResetStatics() {
    CacherRegistry& state = State();
    std::lock_guard lock(state.syncRootStatic);
    state.dictCacher.clear();
    state.listOnComCreated.clear();
}

bool ComponentCacher::InLoadedScene(const engine::SceneObject& sceneObject) {
    return !sceneObject.IsTemplate() && sceneObject.scene().IsValid();
}

// Returns the registered cacher, else sets up one already on the object, else adds one if
// autoCreate is true. An object that gives no scene object, or has no cacher while autoCreate is
// false, yields an empty reference.
engine::Ref<ComponentCacher> ComponentCacher::GetCacher(engine::detail::ObjectArg object, bool autoCreate) {
    CacherRegistry& state = State();
    std::lock_guard lock(state.syncRootStatic);
    const engine::Ref<engine::SceneObject> sceneObject = EngineExtension::SceneObjectUtils::GetSceneObjectFrom(object);
    if (!sceneObject)
        return {};
    const auto id = static_cast<std::int32_t>(sceneObject.InstanceId());
    if (state.dictCacher.find(id) == state.dictCacher.end()) {
        if (const engine::Ref<ComponentCacher> existing = sceneObject->GetComponent<ComponentCacher>()) {
            existing->FirstTimeSetup();
        } else if (autoCreate) {
            // The empty entry reserves the id before AddComponent runs. A nested GetCacher for the
            // same object then finds an entry and does not add a second cacher.
            state.dictCacher[id] = engine::Ref<ComponentCacher>();
            const engine::Ref<ComponentCacher> added = sceneObject->AddComponent<ComponentCacher>();
            state.dictCacher[id] = added;
        }
    }
    // Looked up again because both branches above may have changed the map.
    const auto found = state.dictCacher.find(id);
    return found == state.dictCacher.end() ? engine::Ref<ComponentCacher>() : found->second;
}

void ComponentCacher::RegisterCacher(const engine::Ref<ComponentCacher>& cacher) {
    CacherRegistry& state = State();
    std::lock_guard lock(state.syncRootStatic);
    if (!cacher)
        return;
    const std::int32_t id = cacher->SceneObjectInstanceId();
    // emplace leaves an existing entry untouched, so the old one has to go first for the new
    // cacher to take its place.
    state.dictCacher.erase(id);
    state.dictCacher.emplace(id, cacher);
}

void ComponentCacher::UnRegisterCacher(const engine::Ref<ComponentCacher>& cacher) {
    CacherRegistry& state = State();
    std::lock_guard lock(state.syncRootStatic);
    if (cacher)
        state.dictCacher.erase(cacher->SceneObjectInstanceId());
}

int ComponentCacher::CacheCount() {
    return static_cast<int>(State().dictCacher.size());
}

// Registering the same callback twice for one type has no further effect, while the same callback
// under two types makes two entries.
void ComponentCacher::RegisterComponentCreatedEvent(const ComponentType* type, const OnComponentCreated& callback) {
    auto& list = State().listOnComCreated;
    const bool exists = std::any_of(list.begin(), list.end(), [&](const TypeDelPair& entry) {
        return entry.comType == type && SameCallback(entry.evt, callback);
    });
    if (!exists)
        list.emplace_back(type, callback);
}

void ComponentCacher::UnRegisterComponentCreatedEvent(const ComponentType* type, const OnComponentCreated& callback) {
    std::erase_if(State().listOnComCreated,
                  [&](const TypeDelPair& entry) { return entry.comType == type && SameCallback(entry.evt, callback); });
}

// Removes the callback under every type it was registered for.
void ComponentCacher::UnRegisterComponentCreatedEvent(const OnComponentCreated& callback) {
    std::erase_if(State().listOnComCreated,
                  [&](const TypeDelPair& entry) { return SameCallback(entry.evt, callback); });
}

void ComponentCacher::CleanUpEvents() {
    std::erase_if(State().listOnComCreated, [](const TypeDelPair& entry) { return entry.IsBehaviourNull(); });
}

int ComponentCacher::ComponentCreatedEventCount() {
    return static_cast<int>(State().listOnComCreated.size());
}

// Works on a copy of the entries, so one that a callback unregisters during this pass is still
// called in it.
void ComponentCacher::InvokeComponentCreatedEvent(const engine::Ref<engine::Component>& component) {
    const engine::Component* target = component.TryGet();
    if (target == nullptr)
        return;
    const std::type_info& exact = typeid(*target);
    // Entries present at the start; callbacks may register more.
    const std::vector<TypeDelPair> entries = State().listOnComCreated;
    bool noted = false;
    for (const TypeDelPair& entry : entries) {
        const ComponentType* type = entry.comType;
        if (type == nullptr)
            continue;
        // An entry matches the component's exact type, any base of it, or a type derived from it.
        // For example, an entry for engine::Behaviour is called for a ComponentCacher, and an
        // entry for ComponentCacher would also be called for a component that is exactly an
        // engine::Behaviour.
        const bool matches =
            type->Index() == std::type_index(exact) || type->IsInstance(target) || type->IsDerivedFrom(exact);
        if (!matches)
            continue;
        // The callback of a dead behaviour is not called. It is only noted here, and the shared
        // list is cleaned once after the loop.
        if (entry.IsBehaviourNull()) {
            noted = true;
            continue;
        }
        if (entry.evt)
            entry.evt(component);
    }
    if (noted)
        CleanUpEvents();
}

// Reads the id once and keeps it; 0 means it has not been read yet.
std::int32_t ComponentCacher::SceneObjectInstanceId() {
    if (sceneObjectInstanceID == 0)
        sceneObjectInstanceID = static_cast<std::int32_t>(sceneObject().GetInstanceId());
    return sceneObjectInstanceID;
}

// Outside play mode recaching is possible in every cache mode; during play only in OnDemand.
bool ComponentCacher::IsRecachable() const {
    return !engine::PlayMode::IsPlaying() || _componentCacheMode == ComponentCacheMode::OnDemand;
}

engine::Ref<engine::Collider> ComponentCacher::ColliderComponent() {
    return Slot(_collider);
}
engine::Ref<engine::Rigidbody> ComponentCacher::RigidbodyComponent() {
    return Slot(_rigidbody);
}
engine::Ref<engine::Renderer> ComponentCacher::RendererComponent() {
    return Slot(_renderer);
}
engine::Ref<engine::MeshRenderer> ComponentCacher::MeshRendererComponent() {
    return Slot(_meshRenderer);
}
engine::Ref<engine::MeshFilter> ComponentCacher::MeshFilterComponent() {
    return Slot(_meshFilter);
}
engine::Ref<engine::SkinnedMeshRenderer> ComponentCacher::SkinnedMeshRendererComponent() {
    return Slot(_skinnedMeshRenderer);
}
engine::Ref<engine::Animator> ComponentCacher::AnimatorComponent() {
    return Slot(_animator);
}
engine::Ref<engine::ParticleSystem> ComponentCacher::ParticleSystemComponent() {
    return Slot(_particleSystem);
}
engine::Ref<engine::Camera> ComponentCacher::CameraComponent() {
    return Slot(_camera);
}
engine::Ref<engine::LODGroup> ComponentCacher::LODGroupComponent() {
    return Slot(_LODGroup);
}

// Fills both containers together; CleanUp prunes them in the same way, so they keep describing the
// same components.
void ComponentCacher::Index(std::type_index type, const engine::Ref<engine::Component>& component) {
    dictComponent[type].push_back(component);
    listComponentTypePair.push_back({type, component});
}

void ComponentCacher::RebuildDictionary() {
    dictComponent.clear();
    listComponentTypePair.clear();
    // Drops dead components and those of other scene objects. A list holding one own, one foreign
    // and one dead component shrinks to the own one and, not being empty, is not read again from
    // the scene object below.
    std::erase_if(listComponents, [this](const engine::Ref<engine::Component>& component) {
        return !component.IsAlive() || &component->sceneObject() != &sceneObject();
    });
    if (listComponents.empty())
        listComponents = sceneObject().GetComponents<engine::Component>();
    // The loop runs over a copy because created callbacks may change listComponents. They may also
    // destroy a component further on, hence the test inside the loop.
    const std::vector<engine::Ref<engine::Component>> indexed = listComponents;
    for (const engine::Ref<engine::Component>& component : indexed) {
        if (!component)
            continue;
        const engine::Component& live = *component.TryGet();
        // Indexed before the event is raised, so a callback already finds the component in the
        // dictionary. The key is the exact runtime type, not a base.
        Index(std::type_index(typeid(live)), component);
        InvokeComponentCreatedEvent(component);
    }
}

void ComponentCacher::CleanUp() {
    std::erase_if(listComponents, [](const engine::Ref<engine::Component>& c) { return !c.IsAlive(); });
    std::erase_if(listComponentTypePair, [](const ComTypePair& pair) { return !pair.component.IsAlive(); });
    for (auto& [type, list] : dictComponent) {
        std::erase_if(list, [](const engine::Ref<engine::Component>& c) { return !c.IsAlive(); });
        if (list.empty())
            listTypes_CleanUpBuffer.push_back(type);
    }
    // Emptied types are gathered first and erased here, since erasing inside the loop over
    // dictComponent would invalidate its iterator. The buffer is a member and must be left empty
    // for the next call.
    for (const std::type_index& type : listTypes_CleanUpBuffer)
        dictComponent.erase(type);
    listTypes_CleanUpBuffer.clear();
}

// Slots that still hold a live component are kept; only empty or dead ones are searched again. The
// full list is replaced when recacheAll is set, and outside play mode in any case.
void ComponentCacher::CacheComponents(bool recacheAll) {
    const auto fill = [this](auto& slot) {
        using K = typename std::remove_reference_t<decltype(slot)>::element_type;
        if (!slot.IsAlive())
            slot = sceneObject().GetComponent<K>();
    };
    fill(_collider);
    fill(_rigidbody);
    fill(_renderer);
    fill(_meshRenderer);
    fill(_meshFilter);
    fill(_skinnedMeshRenderer);
    fill(_animator);
    fill(_particleSystem);
    fill(_camera);
    fill(_LODGroup);
    if (!engine::PlayMode::IsPlaying() || recacheAll)
        listComponents = sceneObject().GetComponents<engine::Component>();
}

// The list must be refreshed first: RebuildDictionary keeps a list that is not empty and would
// miss components added since.
void ComponentCacher::RecacheAll() {
    CacheComponents(true);
    RebuildDictionary();
}

// Registration comes first so that a created callback asking GetCacher for this object finds this
// cacher and does not start the setup again. Slots and index are built once, while CleanUp runs on
// every call.
void ComponentCacher::FirstTimeSetup() {
    RegisterCacher(engine::Ref<ComponentCacher>(this));
    if (!firstCached) {
        if (_componentCacheMode == ComponentCacheMode::OnAwake)
            CacheComponents(true);
        RebuildDictionary();
        firstCached = true;
    }
    CleanUp();
}

// Holds the registry lock for the whole setup, so created callbacks run under it. They may call
// back into the cacher on this thread, but must not wait for another thread that needs the
// registry.
void ComponentCacher::Awake() {
    std::lock_guard lock(State().syncRootStatic);
    FirstTimeSetup();
}

void ComponentCacher::OnDestroy() {
    UnRegisterCacher(engine::Ref<ComponentCacher>(this));
}

// Although false is passed, the component list is reloaded as well, because this runs only outside
// play mode.
void ComponentCacher::OnValidate() {
    if (!engine::PlayMode::IsPlaying())
        CacheComponents(false);
}

} // namespace Kestrov::Utilities::Pooling
