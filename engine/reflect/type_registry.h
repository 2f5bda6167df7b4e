#pragma once
// The reflection registry: registered records (classes with fields, methods and properties) and enumerations,
// keyed by their registered names. Saved data names types by these names, never by C++ type ids; the C++ type is
// only an in-memory index.
//
// Choices:
// - Registration is explicit: each library has one `void Register<Library>Types(engine::TypeRegistry&)` that the
//   app and test mains call, never a static initialiser. A base type is registered before its derived types.
// - Registering a name or a C++ type twice is an InvalidOperationError; a registration that fails leaves nothing.
// - Registration happens on one thread at start-up; lookups (all const) are then safe from any thread.
// - One global instance (Global()) plus instances that tests construct; ResetForTesting() empties one.
// - This library's own RegisterReflectTypes (reflect_types.h) registers the math value types as records.

#include "engine/reflect/enum_info.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_info.h"

#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class TypeRegistry {
public:
    TypeRegistry();
    ~TypeRegistry();
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    static TypeRegistry& Global();
    // Forgets every type, enumeration and field codec.
    void ResetForTesting();

    // Registers T under `name`, listing its members with T::Reflect.
    template <ReflectedRecord T>
    const TypeInfo& Register(std::string_view name) {
        return Register<T>(name, &T::Reflect);
    }

    // Registers T with a separate reflect function (for types that cannot carry their own, such as math types).
    template <class T>
    const TypeInfo& Register(std::string_view name, void (*reflect)(TypeBuilder<T>&)) {
        static_assert(std::is_class_v<T>, "only classes are registered as records; see RegisterEnum");
        if (reflect == nullptr) throw ArgumentNullError("reflect");
        std::unique_ptr<TypeInfo> info = BeginType(name, typeid(T));
        detail::TypeBuilderCore core(*this, *info);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            core.SetFactory([]() -> void* { return new T(); }, [](void* p) { delete static_cast<T*>(p); });
            if constexpr (std::is_move_assignable_v<T>) {
                void* (*copy)(const void*) = nullptr;
                if constexpr (std::is_copy_constructible_v<T>) {
                    copy = [](const void* p) -> void* { return new T(*static_cast<const T*>(p)); };
                }
                core.SetCopy(copy, [](void* to, void* from) { *static_cast<T*>(to) = std::move(*static_cast<T*>(from)); });
            }
        }
        TypeBuilder<T> builder(core);
        reflect(builder);
        if constexpr (requires(T& t) { t.OnBeforeSerialize(); }) {
            if (!core.HasOwnBeforeSerialize()) {
                core.SetBeforeSerialize([](void* p) { static_cast<T*>(p)->OnBeforeSerialize(); });
            }
        }
        if constexpr (requires(T& t) { t.OnAfterDeserialize(); }) {
            if (!core.HasOwnAfterDeserialize()) {
                core.SetAfterDeserialize([](void* p) { static_cast<T*>(p)->OnAfterDeserialize(); });
            }
        }
        core.Finish();
        return CommitType(std::move(info));
    }

    // Registers an enumeration; values declared with ENGINE_ENUM are added at once, others through the builder.
    template <class E>
    EnumBuilder<E> RegisterEnum(std::string_view name) {
        static_assert(std::is_enum_v<E>, "RegisterEnum takes an enumeration");
        EnumInfo& info = AddEnum(name, typeid(E));
        if constexpr (requires { EngineDescribeEnum(E{}); }) {
            const detail::EnumDescription description = EngineDescribeEnum(E{});
            for (std::size_t i = 0; i < description.names.size(); ++i) {
                info.AddValue(description.names[i], description.values[i]);
            }
        }
        return EnumBuilder<E>(info);
    }

    const TypeInfo* Find(std::string_view name) const noexcept;
    const TypeInfo* Find(std::type_index type) const noexcept;
    template <class T>
    const TypeInfo* Find() const noexcept {
        return Find(std::type_index(typeid(T)));
    }
    // KeyNotFoundError when not registered.
    const TypeInfo& Get(std::string_view name) const;
    template <class T>
    const TypeInfo& Get() const {
        return GetByType(typeid(T));
    }
    // In registration order.
    std::vector<const TypeInfo*> Types() const;

    const EnumInfo* FindEnum(std::string_view name) const noexcept;
    const EnumInfo* FindEnum(std::type_index type) const noexcept;
    template <class E>
    const EnumInfo* FindEnum() const noexcept {
        return FindEnum(std::type_index(typeid(E)));
    }
    std::vector<const EnumInfo*> Enums() const;

private:
    friend const ValueType& detail::CachedValueType(TypeRegistry&, std::type_index, detail::ValueTypeFactory);

    std::unique_ptr<TypeInfo> BeginType(std::string_view name, std::type_index type);
    const TypeInfo& CommitType(std::unique_ptr<TypeInfo> info);
    const TypeInfo& GetByType(std::type_index type) const;
    EnumInfo& AddEnum(std::string_view name, std::type_index type);

    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
