/*
 * Answers questions about a described type at run time: finding members by name, calling them with
 * boxed values, and creating, copying and casting untyped instances. The lookups rely on tables
 * built by TypeBuilderCore::Finish, and the calls end in closures made by TypeBuilder. Those
 * closures trust their input, so the Invoke, Get and Set methods check instances, counts and kinds
 * first. The lists already contain inherited members, so only IsA and CastTo walk the chain of
 * bases.
 */
#include "engine/reflect/type_info.h"

#include "engine/base/error.h"
#include "engine/reflect/json_text.h"
#include "engine/reflect/value_type.h"

#include <algorithm>

namespace engine {

namespace {
// Used for error text only. A value outside the enumeration falls through to "Unknown".
std::string KindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::None: return "None";
    case ValueKind::Bool: return "Bool";
    case ValueKind::Char: return "Char";
    case ValueKind::Byte: return "Byte";
    case ValueKind::Int16: return "Int16";
    case ValueKind::Int32: return "Int32";
    case ValueKind::Int64: return "Int64";
    case ValueKind::UInt32: return "UInt32";
    case ValueKind::UInt64: return "UInt64";
    case ValueKind::Float: return "Float";
    case ValueKind::Double: return "Double";
    case ValueKind::String: return "String";
    case ValueKind::Boxed: return "Boxed";
    }
    return "Unknown";
}
} // namespace

// ---------------------------------------------------------------------------------------------------------------
// FieldInfo

FieldInfo::FieldInfo(std::string name, const ValueType& type, Accessor accessor, std::ptrdiff_t offset)
    : _name(std::move(name)), _quotedName(QuotedJsonText(_name)), _type(&type), _accessor(std::move(accessor)),
      _offset(offset) {}

// The owner must be of the type this FieldInfo was found on: an inherited field is a separate copy
// whose accessor starts from the derived type.
Value FieldInfo::GetValue(const void* owner) const {
    if (owner == nullptr) throw ArgumentNullError("owner");
    return _type->ToValue(Address(owner));
}

void FieldInfo::SetValue(void* owner, const Value& value) const {
    if (owner == nullptr) throw ArgumentNullError("owner");
    _type->FromValue(value, Address(owner));
}

// ---------------------------------------------------------------------------------------------------------------
// MethodInfo

MethodInfo::MethodInfo(std::string name, bool isStatic, std::size_t parameterCount, std::type_index parameterType,
                       std::type_index returnType, ArgumentCheck accepts, Invoker invoker)
    : _name(std::move(name)), _isStatic(isStatic), _parameterCount(parameterCount), _parameterType(parameterType),
      _returnType(returnType), _accepts(accepts), _invoker(std::move(invoker)) {}

// False for a method without parameters, whatever the argument is.
bool MethodInfo::Accepts(const Value& argument) const noexcept {
    return _parameterCount == 1 && _accepts != nullptr && _accepts(argument);
}

// The instance is checked before the count, so a null instance on a non-static method is reported
// first even if the count is wrong too.
Value MethodInfo::Invoke(void* instance) const {
    if (!_isStatic && instance == nullptr) throw ArgumentNullError("instance");
    if (_parameterCount != 0) {
        throw ArgumentError("Parameter count mismatch: '" + _name + "' takes one argument.", "argument");
    }
    return _invoker(instance, nullptr);
}

Value MethodInfo::Invoke(void* instance, const Value& argument) const {
    if (!_isStatic && instance == nullptr) throw ArgumentNullError("instance");
    if (_parameterCount != 1) {
        throw ArgumentError("Parameter count mismatch: '" + _name + "' takes no argument.", "argument");
    }
    // The invoker unboxes without checking, so a value of the wrong kind has to be stopped here.
    if (!Accepts(argument)) {
        throw ArgumentError("An argument of kind " + KindName(argument.Kind()) +
                                " cannot be converted to the parameter of '" + _name + "'.",
                            "argument");
    }
    return _invoker(instance, &argument);
}

// ---------------------------------------------------------------------------------------------------------------
// PropertyInfo

PropertyInfo::PropertyInfo(std::string name, std::type_index type, Getter getter, Setter setter,
                           std::type_index getterType, GetterMatch getterMatch)
    : _name(std::move(name)), _type(type), _getter(std::move(getter)), _setter(std::move(setter)),
      _getterType(getterType), _getterMatch(std::move(getterMatch)) {}

Value PropertyInfo::Get(const void* instance) const {
    if (instance == nullptr) throw ArgumentNullError("instance");
    if (!_getter) throw ArgumentError("Property '" + _name + "' has no getter.", "instance");
    return _getter(instance);
}

// Checks only the instance and that a setter exists; the setter closure itself rejects a value of
// the wrong kind.
void PropertyInfo::Set(void* instance, const Value& value) const {
    if (instance == nullptr) throw ArgumentNullError("instance");
    if (!_setter) throw ArgumentError("Property '" + _name + "' has no setter.", "value");
    _setter(instance, value);
}

// ---------------------------------------------------------------------------------------------------------------
// TypeInfo

TypeInfo::TypeInfo(std::string name, std::type_index cppType) : _name(std::move(name)), _cppType(cppType) {}

TypeInfo::~TypeInfo() = default;

// A type is its own kind too. Types are compared by address, so both must come from the same set
// of TypeInfo objects.
bool TypeInfo::IsA(const TypeInfo& other) const noexcept {
    for (const TypeInfo* type = this; type != nullptr; type = type->_base) {
        if (type == &other) return true;
    }
    return false;
}

// The caller owns the raw instance and releases it with Destroy on the same TypeInfo; CreateShared
// does this by itself.
void* TypeInfo::Create() const {
    if (_create == nullptr) throw NotSupportedError("Type '" + _name + "' cannot be created: it is abstract.");
    return _create();
}

void TypeInfo::Destroy(void* instance) const noexcept {
    if (instance != nullptr && _destroy != nullptr) _destroy(instance);
}

void* TypeInfo::Copy(const void* instance) const {
    if (_copy == nullptr) throw NotSupportedError("Type '" + _name + "' cannot be copied.");
    return _copy(instance);
}

void TypeInfo::MoveAssign(void* to, void* from) const {
    if (_moveAssign == nullptr) throw NotSupportedError("Type '" + _name + "' cannot be moved.");
    _moveAssign(to, from);
}

std::shared_ptr<void> TypeInfo::CreateShared() const {
    void* instance = Create();
    // A shared_ptr<void> cannot delete its object without knowing the type, so the type's destroy
    // function is the deleter. It also runs if setting up the shared_ptr throws, so the instance
    // does not leak.
    return std::shared_ptr<void>(instance, _destroy);
}

// Goes up one base at a time and converts the pointer at each step, since a base may lie at
// another address than the derived object. From C to A through B it applies C's upcast, then B's.
// A null instance stays null, but an unrelated type still throws.
void* TypeInfo::CastTo(const TypeInfo& base, void* instance) const {
    void* current = instance;
    for (const TypeInfo* type = this; type != nullptr; type = type->_base) {
        if (type == &base) return current;
        if (current != nullptr && type->_toBase != nullptr) current = type->_toBase(current);
    }
    throw InvalidCastError("Type '" + _name + "' is not a '" + base._name + "'.");
}

const void* TypeInfo::CastTo(const TypeInfo& base, const void* instance) const {
    return CastTo(base, const_cast<void*>(instance));
}

// AddField refuses duplicate names, inherited ones included, so the first match is the only one.
const FieldInfo* TypeInfo::FindField(std::string_view name) const noexcept {
    for (const FieldInfo& field : _fields) {
        if (field.Name() == name) return &field;
    }
    return nullptr;
}

// Binary search over the sorted keys, which hold former names as well as current ones. lower_bound
// gives the first key not below the wanted one, so equality still has to be tested.
const TypeInfo::StoredKey* TypeInfo::FindStoredKey(std::string_view key) const noexcept {
    const auto it = std::lower_bound(_storedKeys.begin(), _storedKeys.end(), key,
                                     [](const StoredKey& entry, std::string_view k) { return entry.key < k; });
    if (it == _storedKeys.end() || it->key != key) return nullptr;
    return &*it;
}

// The lookup is sorted by depth, so a type's own method is found before a base's method of the
// same name.
const MethodInfo* TypeInfo::FindMethod(std::string_view name) const noexcept {
    for (std::uint32_t index : _methodLookup) {
        if (_methods[index].Name() == name) return &_methods[index];
    }
    return nullptr;
}

std::vector<const MethodInfo*> TypeInfo::FindMethods(std::string_view name) const {
    std::vector<const MethodInfo*> result;
    for (std::uint32_t index : _methodLookup) {
        if (_methods[index].Name() == name) result.push_back(&_methods[index]);
    }
    return result;
}

// Takes the first method that fits, nearest type first, and does not search for the closest
// conversion. Unlike C++ name lookup, a method in the type does not hide a base's overload: if the
// type has Set(int) and the base Set(string), a text argument that the first refuses can still
// reach the base's.
const MethodInfo* TypeInfo::ResolveMethod(std::string_view name, const Value* argument) const noexcept {
    for (std::uint32_t index : _methodLookup) {
        const MethodInfo& method = _methods[index];
        if (method.Name() != name) continue;
        if (argument == nullptr) {
            if (method.ParameterCount() == 0) return &method;
        } else if (method.Accepts(*argument)) {
            return &method;
        }
    }
    return nullptr;
}

Value TypeInfo::InvokeMethod(std::string_view name, void* instance) const {
    if (const MethodInfo* method = ResolveMethod(name, nullptr)) return method->Invoke(instance);
    const MethodInfo* any = FindMethod(name);
    if (any == nullptr) throw KeyNotFoundError("Type '" + _name + "' has no method '" + std::string(name) + "'.");
    // No overload without parameters exists at this point, so the call cannot reach the invoker
    // and Invoke throws.
    return any->Invoke(instance); // reports the count mismatch
}

Value TypeInfo::InvokeMethod(std::string_view name, void* instance, const Value& argument) const {
    if (const MethodInfo* method = ResolveMethod(name, &argument)) return method->Invoke(instance, argument);
    // Nothing accepts the argument, so this only picks the overload whose error says most. One
    // with a single parameter is preferred, as it reports the wrong kind; otherwise the first one
    // reports the count.
    const MethodInfo* fallback = nullptr;
    for (const MethodInfo* method : FindMethods(name)) {
        if (method->ParameterCount() == 1) {
            fallback = method;
            break;
        }
        if (fallback == nullptr) fallback = method;
    }
    if (fallback == nullptr) {
        throw KeyNotFoundError("Type '" + _name + "' has no method '" + std::string(name) + "'.");
    }
    return fallback->Invoke(instance, argument); // reports the wrong kind or count
}

// Unlike methods, properties have no sorted lookup, and the base's copies come first in the list,
// so the search cannot stop at the first match. With the base's Level followed by the type's own,
// the second wins because its depth is smaller. At equal depth the earlier one stays.
const PropertyInfo* TypeInfo::FindProperty(std::string_view name) const noexcept {
    const PropertyInfo* found = nullptr;
    std::size_t depth = 0;
    for (const PropertyInfo& property : _properties) {
        if (property.Name() == name && (found == nullptr || property._depth < depth)) {
            found = &property;
            depth = property._depth;
        }
    }
    return found;
}

// Does nothing when neither the type nor a base has set a hook.
void TypeInfo::BeforeSerialize(void* instance) const {
    if (_beforeSerialize) _beforeSerialize(instance);
}

} // namespace engine
