#pragma once
// Ref<T>: the weak handle through which anything holds an engine object it does not own.
//
// - Default unset. IsSet(): it was given an object. IsAlive() / explicit bool: that object is not
//   destroyed. Access to a dead or unset Ref throws MissingReferenceError; it never reads freed
//   memory.
// - T may be an engine class or an interface that engine objects implement.
// - Equality is by control block (two Refs to one object are equal, whatever their T; two unset
//   Refs are equal). Registries key by InstanceId(), which still answers after destruction.
// - Copying costs one atomic increment; a Ref may be copied on any thread, though the object it
//   names is used on the main thread only.
// - Upcasts convert implicitly; As<U>() casts down or across and gives an unset Ref when the object
//   is not a U. Is<U>() and As<U>() still answer after the object is gone (As then gives a dead Ref).

#include "engine/scene/object.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

template <class T>
class Ref {
public:
    using element_type = T;

    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* object) noexcept { // NOLINT: implicit, a pointer to a live object becomes a handle
        // Checked here, not on the class, so that a class may hold a Ref to its own type.
        static_assert(std::is_polymorphic_v<T>, "Ref<T>: T must be an engine object type or a polymorphic interface");
        if (object == nullptr)
            return;
        const Object* base = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            base = static_cast<const Object*>(object);
        } else {
            base = dynamic_cast<const Object*>(object);
        }
        if (base == nullptr)
            return;
        _block = base->Block();
        _block->AddRef();
        _ptr = object;
    }
    Ref(T& object) noexcept : Ref(&object) {} // NOLINT

    Ref(const Ref& other) noexcept : _block(other._block), _ptr(other._ptr) {
        if (_block)
            _block->AddRef();
    }
    Ref(Ref&& other) noexcept
        : _block(std::exchange(other._block, nullptr)), _ptr(std::exchange(other._ptr, nullptr)) {}
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) Ref(const Ref<U>& other)
    noexcept : _block(other._block) { // NOLINT: implicit upcast
        if (_block) {
            _block->AddRef();
            if (_block->object != nullptr)
                _ptr = other._ptr;
        }
    }
    Ref& operator=(Ref other) noexcept {
        std::swap(_block, other._block);
        std::swap(_ptr, other._ptr);
        return *this;
    }
    ~Ref() {
        if (_block)
            _block->Release();
    }

    bool IsSet() const noexcept { return _block != nullptr; }
    bool IsAlive() const noexcept { return _block != nullptr && _block->object != nullptr; }
    explicit operator bool() const noexcept { return IsAlive(); }

    T& Get() const {
        if (!IsAlive())
            detail::ThrowMissingReference(_block);
        return *_ptr;
    }
    T* operator->() const { return &Get(); }
    T& operator*() const { return Get(); }
    // The object when alive, else null.
    T* TryGet() const noexcept { return IsAlive() ? _ptr : nullptr; }

    std::uint32_t InstanceId() const noexcept { return _block ? _block->instanceId : 0; }
    // The object's class name; empty when unset. Answers after destruction.
    std::string TypeName() const { return _block ? _block->TypeName() : std::string(); }

    template <class U>
    bool Is() const {
        return _block != nullptr && _block->IsA<U>();
    }
    template <class U>
    Ref<U> As() const {
        if (_block == nullptr)
            return {};
        if (_block->object != nullptr) {
            U* cast = dynamic_cast<U*>(_ptr);
            return cast ? Ref<U>(_block, cast) : Ref<U>();
        }
        return _block->IsA<U>() ? Ref<U>(_block, nullptr) : Ref<U>();
    }

    void Reset() noexcept { *this = Ref(); }

    // A Ref to the block's object when it is (or was) a T; unset otherwise. For the engine's codecs.
    static Ref FromBlock(detail::ControlBlock* block) {
        if (block == nullptr)
            return {};
        if (block->object != nullptr) {
            T* cast = dynamic_cast<T*>(block->object);
            return cast ? Ref(block, cast) : Ref();
        }
        return block->IsA<T>() ? Ref(block, nullptr) : Ref();
    }

    detail::ControlBlock* Block() const noexcept { return _block; }

    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) noexcept {
        return a._block == b.Block();
    }

private:
    template <class U>
    friend class Ref;
    Ref(detail::ControlBlock* block, T* object) noexcept : _block(block), _ptr(object) {
        if (_block)
            _block->AddRef();
    }

    detail::ControlBlock* _block = nullptr;
    T* _ptr = nullptr; // meaningful only while the object is alive
};

// The object's name for log lines; empty for an unset or dead Ref.
template <class T>
std::string LogContextName(const Ref<T>& ref) {
    const T* object = ref.TryGet();
    if (object == nullptr)
        return {};
    if constexpr (std::is_base_of_v<Object, T>) {
        return object->name();
    } else {
        const auto* base = dynamic_cast<const Object*>(object);
        return base ? base->name() : std::string();
    }
}

inline std::string LogContextName(const Object& object) {
    return object.name();
}

} // namespace engine
