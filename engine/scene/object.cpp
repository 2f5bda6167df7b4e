/*
 * Implements object identity and lifetime: each Object creates a control block, enters it in a
 * process-wide registry under a fresh instance id, and gives up its share of the block when it is
 * destructed. Refs keep the block alive beyond that and see from its null object pointer that the
 * object is gone. Destruction requests go to the current World when there is one, otherwise they
 * are carried out here. The registry's mutex guards its map, so look-ups by id and removals can't
 * interleave.
 */
#include "engine/scene/object.h"

#include "engine/base/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {

namespace {
// Starts at 1 because 0 means "no object". Relaxed order is enough, as the ids need to be unique
// and nothing else is synchronised through the counter.
std::atomic<std::uint32_t> g_nextInstanceId{1};

// Holds plain block pointers without a reference count, so an entry must be erased before the
// object releases its block.
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::uint32_t, detail::ControlBlock*> live;
};
// Built on first use, so objects created during static initialisation find it ready.
Registry& Objects() {
    static Registry registry;
    return registry;
}

std::string Demangle(const std::type_info& type) {
    return detail::TypeDisplayName(type);
}
} // namespace

namespace detail {

// The demangler allocates its result with malloc, hence the deleter calling free. If it fails, the
// raw type name is returned.
std::string TypeDisplayName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// Asks the most exact source first: the live object, then the recorded dynamic type, then the
// factory's type record. The plain base name is the last resort.
std::string ControlBlock::TypeName() const {
    if (object != nullptr)
        return Demangle(typeid(*object));
    if (dynamicType != nullptr)
        return Demangle(*dynamicType);
    if (typeInfo != nullptr)
        return Demangle(*typeInfo->type);
    return "engine::Object";
}

// IsA comes here when the object is gone and no factory type record exists.
bool ControlBlock::IsAByRegistry(const std::type_info& type) const {
    if (type == typeid(Object))
        return true;
    if (dynamicType == nullptr)
        return false;
    if (*dynamicType == type)
        return true;
    // Made by name from scene data: its registered bases answer.
    const TypeRegistry& registry = TypeRegistry::Global();
    // If either class is unregistered the answer is false, even where the C++ types are related.
    const TypeInfo* wanted = registry.Find(std::type_index(type));
    const TypeInfo* own = registry.Find(std::type_index(*dynamicType));
    return wanted != nullptr && own != nullptr && own->IsA(*wanted);
}

void ThrowMissingReference(const ControlBlock* block) {
    if (block == nullptr)
        throw MissingReferenceError("The reference is not set to an object.");
    throw MissingReferenceError("The object of type '" + block->TypeName() +
                                "' has been destroyed but you are still trying to access it.");
}

void UnregisterObject(ControlBlock* block) noexcept {
    Registry& registry = Objects();
    std::lock_guard lock(registry.mutex);
    // Erasing an absent id does nothing, so a second call for the same block is harmless.
    registry.live.erase(block->instanceId);
}

std::uint32_t LiveOwnerId(const ControlBlock* block) noexcept {
    if (block == nullptr)
        return 0;
    Registry& registry = Objects();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.live.find(block->instanceId);
    // The entry must hold this very block; the owner id is read while the lock is still held.
    return it != registry.live.end() && it->second == block ? block->ownerId : 0;
}

} // namespace detail

Object::Object() : Object(std::string()) {}

// The new block starts with a count of one, which belongs to the object itself. Its pointer and id
// are filled in before it enters the registry, where other threads can find it.
Object::Object(std::string name) : _block(new detail::ControlBlock()), _name(std::move(name)) {
    _block->object = this;
    _block->instanceId = g_nextInstanceId.fetch_add(1, std::memory_order_relaxed);
    Registry& registry = Objects();
    std::lock_guard lock(registry.mutex);
    registry.live.emplace(_block->instanceId, _block);
}

Object::~Object() {
    // A null pointer means the object was already taken out of the registry by an earlier
    // destruction.
    if (_block->object != nullptr)
        detail::UnregisterObject(_block);
    // Cleared before the release, because Refs may keep the block and must read it as dead.
    _block->object = nullptr;
    _block->Release();
}

const std::string& Object::name() const {
    return _name;
}

void Object::SetName(std::string name) {
    _name = std::move(name);
}

std::string Object::ToString() const {
    return name() + " (" + _block->TypeName() + ")";
}

void Object::Destroy(detail::ObjectArg object, float delay) {
    detail::ControlBlock* block = object.Block();
    if (block == nullptr || block->object == nullptr)
        return;
    World* world = World::TryCurrent();
    if (world == nullptr) {
        DestroyImmediate(object);
        return;
    }
    // A negative, infinite or NaN delay becomes 0, which means the end of this frame. Without a
    // world the delay is ignored and destruction happens at once.
    world->RequestDestroy(block, std::isfinite(delay) && delay > 0.0f ? delay : 0.0f);
}

void Object::DestroyImmediate(detail::ObjectArg object) {
    detail::ControlBlock* block = object.Block();
    if (block == nullptr || block->object == nullptr)
        return;
    if (World* world = World::TryCurrent()) {
        world->DestroyNow(*block->object);
        return;
    }
    // Without a world only plain objects can exist; scene objects always belong to one.
    Object* plain = block->object;
    // The Refs turn dead before the hook runs, which is why the pointer was saved first. The
    // memory is not freed here but stays with the owner.
    detail::UnregisterObject(block);
    block->object = nullptr;
    plain->OnObjectDestroyed();
}

void Object::DontDestroyOnLoad(detail::ObjectArg object) {
    detail::ControlBlock* block = object.Block();
    if (block == nullptr || block->object == nullptr)
        return;
    // A component stands for its scene object, so either can be passed.
    SceneObject* target = dynamic_cast<SceneObject*>(block->object);
    if (target == nullptr) {
        if (auto* component = dynamic_cast<Component*>(block->object))
            target = &component->sceneObject();
    }
    if (target == nullptr)
        return; // plain objects are not in scenes
    World& world = World::Current();
    if (target->Parent() != nullptr) {
        Log::Warning("[Object] DontDestroyOnLoad only works for root scene objects and their components.", *target);
        return;
    }
    if (target->IsTemplate() || target->_scene == &world.KeptAcrossLoads())
        return;
    // Ownership passes from the old scene to the kept one through this pointer; the object itself
    // does not move, so target stays valid. The scene pointers of the whole subtree must then
    // follow before activity is worked out again.
    std::unique_ptr<SceneObject> owned = target->_scene->TakeRoot(target);
    world.KeptAcrossLoads().AddRoot(std::move(owned));
    target->SetSceneRecursive(&world.KeptAcrossLoads());
    target->RefreshActive();
}

Ref<Object> Object::FindByInstanceId(std::uint32_t instanceId) {
    Registry& registry = Objects();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.live.find(instanceId);
    // An unknown id, including 0, gives an unset Ref.
    if (it == registry.live.end() || it->second->object == nullptr)
        return {};
    return Ref<Object>(it->second->object);
}

} // namespace engine
