#pragma once
// What the registry knows about one registered class: its name, single base, factory, fields (base fields first,
// then its own, each in declaration order), methods and properties callable by name, attributes and the
// before-store / after-load hooks.
//
// Instance pointers passed to a TypeInfo's members point to an object of that registered type (for a derived
// object, get one with the derived TypeInfo, or convert with CastTo). Members inherited from the base adjust the
// pointer themselves.
//
// Method lookup by name prefers the most derived declaration; overloads (same name, different parameter) are
// chosen by the argument: the first overload, in registration order, whose parameter accepts it.

#include "engine/base/value.h"
#include "engine/reflect/attributes.h"
#include "engine/reflect/fwd.h"
#include "engine/reflect/value_type.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {

namespace detail {
class TypeBuilderCore;
}

class FieldInfo {
public:
    // The field's address inside an owner object of the type the FieldInfo belongs to.
    using Accessor = std::function<void*(void*)>;

    // `offset` is the field's fixed place inside the owner, or -1 when only the accessor finds it.
    FieldInfo(std::string name, const ValueType& type, Accessor accessor, std::ptrdiff_t offset = -1);

    const std::string& Name() const noexcept { return _name; }
    // The name as a JSON string, quotes included, made once for writers (DataWriter::QuotedKey); empty when
    // the name is not valid UTF-8.
    const std::string& QuotedName() const noexcept { return _quotedName; }
    const ValueType& Type() const noexcept { return *_type; }
    const AttributeList& Attributes() const noexcept { return _attributes; }
    template <class A>
    const A* FindAttribute() const {
        return _attributes.Get<A>();
    }
    // False for NotStored fields: they are neither written, read nor cloned.
    bool IsStored() const noexcept { return _stored; }
    const Range* GetRange() const noexcept { return _range ? &*_range : nullptr; }
    const std::vector<std::string>& FormerNames() const noexcept { return _formerNames; }

    // Readers and writers take the address of every field they touch: a fixed offset spares the accessor's call.
    void* Address(void* owner) const { return _offset >= 0 ? static_cast<char*>(owner) + _offset : _accessor(owner); }
    const void* Address(const void* owner) const { return Address(const_cast<void*>(owner)); }

    // The field as a boxed value and back (see box_traits.h); NotSupportedError when its type has no boxed form.
    Value GetValue(const void* owner) const;
    void SetValue(void* owner, const Value& value) const;

private:
    friend class detail::TypeBuilderCore;

    std::string _name;
    std::string _quotedName;
    const ValueType* _type;
    Accessor _accessor;
    std::ptrdiff_t _offset;
    AttributeList _attributes;
    std::vector<std::string> _formerNames;
    std::optional<Range> _range;
    bool _stored = true;
};

class MethodInfo {
public:
    // Calls the method on `instance` (null for static methods) with the argument (null for none).
    using Invoker = std::function<Value(void* instance, const Value* argument)>;
    using ArgumentCheck = bool (*)(const Value& argument);

    MethodInfo(std::string name, bool isStatic, std::size_t parameterCount, std::type_index parameterType,
               std::type_index returnType, ArgumentCheck accepts, Invoker invoker);

    const std::string& Name() const noexcept { return _name; }
    bool IsStatic() const noexcept { return _isStatic; }
    std::size_t ParameterCount() const noexcept { return _parameterCount; }
    // typeid(void) when the method takes no parameter.
    std::type_index ParameterType() const noexcept { return _parameterType; }
    std::type_index ReturnType() const noexcept { return _returnType; }
    bool ReturnsValue() const noexcept { return _returnType != std::type_index(typeid(void)); }
    // Whether a one-parameter method takes this argument (see box_traits.h); false for zero parameters.
    bool Accepts(const Value& argument) const noexcept;

    // The result is None for methods returning void. ArgumentNullError("instance") for a null instance of an
    // instance method; ArgumentError for a wrong argument count or an argument of the wrong kind. Exceptions of
    // the method itself pass through.
    Value Invoke(void* instance) const;
    Value Invoke(void* instance, const Value& argument) const;

    const AttributeList& Attributes() const noexcept { return _attributes; }
    template <class A>
    const A* FindAttribute() const {
        return _attributes.Get<A>();
    }

private:
    friend class TypeInfo;
    friend class detail::TypeBuilderCore;

    std::string _name;
    bool _isStatic;
    std::size_t _parameterCount;
    std::type_index _parameterType;
    std::type_index _returnType;
    ArgumentCheck _accepts;
    Invoker _invoker;
    AttributeList _attributes;
    std::size_t _depth = 0; // 0 for the type's own methods, 1 for its base's, ...
};

class PropertyInfo {
public:
    using Getter = std::function<Value(const void* instance)>;
    using Setter = std::function<void(void* instance, const Value& value)>;

    // Tells whether a member-function pointer (passed by address) is the property's getter.
    using GetterMatch = std::function<bool(const void* getter)>;

    PropertyInfo(std::string name, std::type_index type, Getter getter, Setter setter,
                 std::type_index getterType = typeid(void), GetterMatch getterMatch = {});

    const std::string& Name() const noexcept { return _name; }
    std::type_index Type() const noexcept { return _type; }
    bool CanRead() const noexcept { return static_cast<bool>(_getter); }
    bool CanWrite() const noexcept { return static_cast<bool>(_setter); }
    // ArgumentNullError("instance") for a null instance; ArgumentError when there is no such accessor or the value
    // has the wrong kind.
    Value Get(const void* instance) const;
    void Set(void* instance, const Value& value) const;
    // Whether the property reads through this getter (a pointer to a member function), so that code can
    // name a property by its accessor.
    template <class G>
    bool ReadsThrough(G getter) const {
        return _getterType == std::type_index(typeid(G)) && _getterMatch && _getterMatch(&getter);
    }

    const AttributeList& Attributes() const noexcept { return _attributes; }
    template <class A>
    const A* FindAttribute() const {
        return _attributes.Get<A>();
    }

private:
    friend class TypeInfo;
    friend class detail::TypeBuilderCore;

    std::string _name;
    std::type_index _type;
    Getter _getter;
    Setter _setter;
    std::type_index _getterType;
    GetterMatch _getterMatch;
    AttributeList _attributes;
    std::size_t _depth = 0;
};

enum class MemberKind : std::uint8_t { Field, Method, Property };

// One member in the order the type lists them (base members first, then registration order).
struct MemberRef {
    MemberKind kind;
    std::size_t index; // into Fields(), Methods() or Properties()
};

class TypeInfo {
public:
    // A stored key (current or former field name) and the field it feeds, for readers.
    struct StoredKey {
        std::string_view key;
        std::uint32_t stored; // index into StoredFields()
        bool former;
    };
    // A stored field as readers walk it: name, codec, range, place and plain form side by side, so the loop over a
    // record's members touches one small entry per field instead of the whole FieldInfo and codec.
    struct StoredStep {
        std::string_view name;
        const ValueType* type;
        const Range* range; // null when the field has none
        const FieldInfo* field;
        std::ptrdiff_t offset; // the field's fixed place in the owner, or -1 (FieldInfo::Address)
        PlainRead plain;       // type->Plain()

        void* Address(void* owner) const {
            return offset >= 0 ? static_cast<char*>(owner) + offset : field->Address(owner);
        }
    };

    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;
    ~TypeInfo();

    const std::string& Name() const noexcept { return _name; }
    std::type_index CppType() const noexcept { return _cppType; }
    const TypeInfo* Base() const noexcept { return _base; }
    // This type or one of its bases is `other`.
    bool IsA(const TypeInfo& other) const noexcept;

    bool CanCreate() const noexcept { return _create != nullptr; }
    // A new default-constructed instance, owned by the caller (release with Destroy). NotSupportedError for
    // abstract or non-default-constructible types.
    void* Create() const;
    void Destroy(void* instance) const noexcept;
    std::shared_ptr<void> CreateShared() const;
    // Whole-instance copy and move, for readers that fill a fresh record and commit it only when the data was
    // valid. Copy is not offered by types that cannot be copied, MoveAssign by those that cannot be moved either
    // (engine objects).
    bool CanCopy() const noexcept { return _copy != nullptr; }
    bool CanMove() const noexcept { return _moveAssign != nullptr && _create != nullptr; }
    // A new instance copied from `instance`, owned by the caller (release with Destroy). NotSupportedError when
    // the type cannot be copied.
    void* Copy(const void* instance) const;
    // `to = std::move(from)`; NotSupportedError when the type cannot be moved.
    void MoveAssign(void* to, void* from) const;
    // The instance seen as `base`; InvalidCastError when this type is not a `base`.
    void* CastTo(const TypeInfo& base, void* instance) const;
    const void* CastTo(const TypeInfo& base, const void* instance) const;

    std::span<const FieldInfo> Fields() const noexcept { return _fields; }
    const FieldInfo* FindField(std::string_view name) const noexcept;
    // Indices into Fields() of the stored ones, in order.
    std::span<const std::uint32_t> StoredFields() const noexcept { return _storedFields; }
    // One entry per stored field, in the same order.
    std::span<const StoredStep> StoredSteps() const noexcept { return _storedSteps; }
    // Sorted by key.
    std::span<const StoredKey> StoredKeys() const noexcept { return _storedKeys; }
    const StoredKey* FindStoredKey(std::string_view key) const noexcept;

    std::span<const MethodInfo> Methods() const noexcept { return _methods; }
    // The most derived method of that name (the first registered one among overloads); null when none.
    const MethodInfo* FindMethod(std::string_view name) const noexcept;
    // Every method of that name, most derived first.
    std::vector<const MethodInfo*> FindMethods(std::string_view name) const;
    // The method that a call with this argument (null for none) reaches; null when none fits.
    const MethodInfo* ResolveMethod(std::string_view name, const Value* argument) const noexcept;
    // Calls the method of that name. KeyNotFoundError when the type has none; ArgumentError when no overload
    // takes the argument (or its absence).
    Value InvokeMethod(std::string_view name, void* instance) const;
    Value InvokeMethod(std::string_view name, void* instance, const Value& argument) const;

    std::span<const PropertyInfo> Properties() const noexcept { return _properties; }
    const PropertyInfo* FindProperty(std::string_view name) const noexcept;

    std::span<const MemberRef> Members() const noexcept { return _members; }

    const AttributeList& Attributes() const noexcept { return _attributes; }
    template <class A>
    const A* FindAttribute() const {
        return _attributes.Get<A>();
    }

    bool HasBeforeSerialize() const noexcept { return static_cast<bool>(_beforeSerialize); }
    bool HasAfterDeserialize() const noexcept { return static_cast<bool>(_afterDeserialize); }
    void BeforeSerialize(void* instance) const;
    // Inline: a read runs it for every record it reads, and most types have none.
    void AfterDeserialize(void* instance) const {
        if (_afterDeserialize) _afterDeserialize(instance);
    }

private:
    friend class TypeRegistry;
    friend class detail::TypeBuilderCore;
    using Upcast = void* (*)(void*);
    using Hook = std::function<void(void*)>;

    TypeInfo(std::string name, std::type_index cppType);

    std::string _name;
    std::type_index _cppType;
    const TypeInfo* _base = nullptr;
    Upcast _toBase = nullptr;
    void* (*_create)() = nullptr;
    void (*_destroy)(void*) = nullptr;
    void* (*_copy)(const void*) = nullptr;
    void (*_moveAssign)(void*, void*) = nullptr;
    std::vector<FieldInfo> _fields;
    std::vector<std::uint32_t> _storedFields;
    std::vector<StoredKey> _storedKeys;
    std::vector<StoredStep> _storedSteps;
    std::vector<MethodInfo> _methods;
    std::vector<std::uint32_t> _methodLookup; // method indices, most derived first
    std::vector<PropertyInfo> _properties;
    std::vector<MemberRef> _members;
    AttributeList _attributes;
    Hook _beforeSerialize;
    Hook _afterDeserialize;
};

} // namespace engine
