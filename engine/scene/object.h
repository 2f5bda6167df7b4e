#pragma once
// Object: the base of everything the engine owns (scene objects, components, assets), and the shared
// control block that a Ref<T> (ref.h) points to.
//
// Module choices (engine/scene), where engine.md is silent:
// - Layering: engine/runtime (clock, routines, tasks, main-thread context, load hooks) sits below
//   this module and knows no objects; engine/scene holds the objects, the scenes and the World that
//   runs the frame loop over them (so World lives here rather than in runtime).
// - Instance ids count up from 1 in the process and are never reused in a run (also not across the
//   worlds of successive tests). 0 means "no object".
// - The control block outlives its object: it holds the address (cleared when the object is freed),
//   the instance id and what is known of the type, so a Ref to a freed object reads dead, throws
//   MissingReferenceError on access and still answers type tests.
// - Type tests on a freed object: objects made through the engine's factories (AddComponent<T>,
//   Object::New<T>, clones of them) keep a per-class thrower that answers "is it a U" for any U, an
//   interface included; an object made by name from scene data answers for its own class and its
//   registered bases.
// - Destroy of a plain object (an asset, not a scene object or component) turns its Refs dead at the
//   end of the frame; the memory stays with the owner that made it, which frees it later.
// - Properties of the original keep their lower-case names as accessors (name(), SetName()), as in
//   engine/math; methods are UpperCamel.

#include "engine/base/error.h"
#include "engine/reflect/fwd.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace engine {

class Object;
template <class T>
class Ref;

namespace detail {

// What is known of a concrete class, made once per class by ObjectTypeOf<T>().
struct ObjectTypeInfo {
    const std::type_info* type;
    // Throws a null T*: a catch clause for U* then says whether a T is a U, without an object.
    void (*throwPointer)();
    // Default construction for clones; null when T is abstract or not default-constructible.
    Object* (*create)();
    bool disallowMultiple;
};

template <class T>
concept DisallowsMultiple = requires {
    { T::kDisallowMultiple } -> std::convertible_to<bool>;
}
&&static_cast<bool>(T::kDisallowMultiple);

template <class T>
const ObjectTypeInfo& ObjectTypeOf() noexcept {
    static const ObjectTypeInfo info{&typeid(T), [] { throw static_cast<T*>(nullptr); },
                                     []() -> Object* {
                                         if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
                                             return new T();
                                         } else {
                                             return nullptr;
                                         }
                                     },
                                     DisallowsMultiple<T>};
    return info;
}

class ControlBlock {
public:
    Object* object = nullptr; // null once the object is freed (or, for plain objects, destroyed)
    const ObjectTypeInfo* typeInfo = nullptr;
    const std::type_info* dynamicType = nullptr;
    std::uint32_t instanceId = 0;
    // A component's scene object, set once when the component is attached (0 for anything else).
    std::uint32_t ownerId = 0;
    bool destroyRequested = false;

    void AddRef() noexcept { _refs.fetch_add(1, std::memory_order_relaxed); }
    void Release() noexcept {
        if (_refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    // Whether the object is (or was) of type U; answers after the object is gone.
    template <class U>
    bool IsA() const;
    // The class name for messages ("PriceTag"); works after the object is gone.
    std::string TypeName() const;

private:
    bool IsAByRegistry(const std::type_info& type) const;
    std::atomic<std::uint32_t> _refs{1};
};

template <class U>
bool ControlBlock::IsA() const {
    if (object != nullptr)
        return dynamic_cast<const U*>(object) != nullptr;
    if (typeInfo != nullptr) {
        try {
            typeInfo->throwPointer();
        } catch (const U*) {
            return true;
        } catch (...) {
            return false;
        }
    }
    return IsAByRegistry(typeid(U));
}

[[noreturn]] void ThrowMissingReference(const ControlBlock* block);
// The readable C++ name of a type ("engine::Transform").
std::string TypeDisplayName(const std::type_info& type);
// Drops the object from the instance-id registry (it reads dead from then on). Components leave it
// before any of their destructors runs (the destroy step, or their scene object's destructor, drops
// them first), so that the look-up below never answers for a component whose memory is going away.
void UnregisterObject(ControlBlock* block) noexcept;
// The block's ownerId while the object is in the registry, else 0. Safe from any thread: it reads only
// the block (kept alive by the caller's Ref) and the registry, under the registry's lock.
std::uint32_t LiveOwnerId(const ControlBlock* block) noexcept;

// Accepts any Ref, pointer or reference to an engine object, for the static operations below.
class ObjectArg {
public:
    ObjectArg(std::nullptr_t) noexcept {}
    template <class T>
    ObjectArg(const Ref<T>& ref) noexcept;
    template <class T>
    requires std::is_polymorphic_v<T> ObjectArg(T* object)
    noexcept;
    template <class T>
    requires std::is_polymorphic_v<T> ObjectArg(T& object)
    noexcept : ObjectArg(&object) {}

    ControlBlock* Block() const noexcept { return _block; }

private:
    ControlBlock* _block = nullptr;
};

} // namespace detail

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Components read and write their scene object's name.
    virtual const std::string& name() const;
    virtual void SetName(std::string name);
    std::uint32_t GetInstanceId() const noexcept { return _block->instanceId; }
    // "name (TypeName)", the original's text form.
    std::string ToString() const;

    // Marks the object for destruction at the end of the frame (after `delay` seconds of scaled time
    // when positive). Destroying a scene object destroys its components and children; an unset or
    // dead reference is ignored.
    static void Destroy(detail::ObjectArg object, float delay = 0.0f);
    // Destroys at once, with the same callbacks. For tests and editor-style code.
    static void DestroyImmediate(detail::ObjectArg object);
    // Keeps the object's root scene object across scene loads. Logs a warning for a scene object
    // that is not a root (its root is not moved).
    static void DontDestroyOnLoad(detail::ObjectArg object);
    // The live object with that instance id, or an unset Ref.
    static Ref<Object> FindByInstanceId(std::uint32_t instanceId);

    // Makes a plain engine object (an asset) owned by the caller, with its type recorded for Refs.
    template <class T, class... Args>
    static std::unique_ptr<T> New(Args&&... args) {
        static_assert(std::is_base_of_v<Object, T>, "New<T>: T must derive from engine::Object");
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        object->_block->typeInfo = &detail::ObjectTypeOf<T>();
        return object;
    }

    static void Reflect(TypeBuilder<Object>& type);

    // The control block, for Refs and the engine's registries.
    detail::ControlBlock* Block() const noexcept { return _block; }

protected:
    Object();
    explicit Object(std::string name);

    // Runs when a plain object is destroyed (not for scene objects and components): the owner's hook.
    virtual void OnObjectDestroyed() {}

private:
    friend class World;
    friend class SceneObject;
    friend class Component;

    detail::ControlBlock* _block;
    std::string _name;
};

namespace detail {

template <class T>
ObjectArg::ObjectArg(const Ref<T>& ref) noexcept : _block(ref.Block()) {}

template <class T>
requires std::is_polymorphic_v<T> ObjectArg::ObjectArg(T* object)
noexcept {
    if (object == nullptr)
        return;
    if constexpr (std::is_base_of_v<Object, T>) {
        _block = static_cast<const Object*>(object)->Block();
    } else if (const auto* base = dynamic_cast<const Object*>(object)) {
        _block = base->Block();
    }
}

} // namespace detail

} // namespace engine
