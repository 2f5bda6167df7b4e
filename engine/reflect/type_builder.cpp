/*
 * Fills in a TypeInfo step by step while a type describes itself, and refuses descriptions that
 * contradict themselves. SetBase first copies the base's members into the type, with closures that
 * convert the instance pointer; the Add methods then append the type's own, and attributes go to
 * the member added last. Finish must run after the last member, since it derives the stored-key
 * and method lookup tables from the finished lists.
 */
#include "engine/reflect/type_builder.h"

#include "engine/base/error.h"
#include "engine/reflect/type_registry.h"

#include <algorithm>

namespace engine::detail {

void TypeBuilderCore::SetFactory(void* (*create)(), void (*destroy)(void*)) noexcept {
    _info->_create = create;
    _info->_destroy = destroy;
}

void TypeBuilderCore::SetCopy(void* (*copy)(const void*), void (*moveAssign)(void*, void*)) noexcept {
    _info->_copy = copy;
    _info->_moveAssign = moveAssign;
}

// Flattens the base into this type: its fields, methods and properties are copied, so lookups need
// not walk up the chain. The base's own lists already contain what it inherited, so one level of
// copying is enough for a chain of any length.
void TypeBuilderCore::SetBase(std::type_index base, void* (*upcast)(void*)) {
    const std::string& name = _info->_name;
    if (_info->_base != nullptr) throw InvalidOperationError("Type '" + name + "' names its base twice.");
    // Member references are indexes into the lists, and the base's references are taken over
    // unchanged below. That is right only while this type's lists are still empty.
    if (!_info->_members.empty()) {
        throw InvalidOperationError("Type '" + name + "': Base<>() must come before the members.");
    }
    const TypeInfo* baseInfo = _registry->Find(base);
    if (baseInfo == nullptr) {
        throw InvalidOperationError("Type '" + name + "': its base type is not registered; register bases first.");
    }
    _info->_base = baseInfo;
    _info->_toBase = upcast;

    for (const FieldInfo& field : baseInfo->_fields) {
        FieldInfo copy = field;
        // The copied accessor receives a pointer to this type but the inner one expects the base,
        // so the upcast runs first. For C derived from B derived from A, a field of A seen from C
        // converts C to B here, and the inner accessor converts B to A.
        copy._accessor = [upcast, inner = field._accessor](void* owner) { return inner(upcast(owner)); };
        copy._offset = -1; // the base's place inside this type is known only to the upcast
        _info->_fields.push_back(std::move(copy));
    }
    for (const MethodInfo& method : baseInfo->_methods) {
        MethodInfo copy = method;
        copy._invoker = [upcast, inner = method._invoker](void* instance, const Value* argument) {
            // Static methods may be invoked with a null instance, so null is passed on without an
            // upcast.
            return inner(instance != nullptr ? upcast(instance) : nullptr, argument);
        };
        // Counts the inheritance steps between this type and the declaring one; Finish sorts by it
        // so that nearer methods are found first.
        ++copy._depth;
        _info->_methods.push_back(std::move(copy));
    }
    for (const PropertyInfo& property : baseInfo->_properties) {
        PropertyInfo copy = property;
        // An empty function is left empty. Wrapping it would give a non-empty closure, and the
        // missing-getter and missing-setter checks in PropertyInfo would no longer notice.
        if (property._getter) {
            copy._getter = [upcast, inner = property._getter](const void* instance) {
                return inner(upcast(const_cast<void*>(instance)));
            };
        }
        if (property._setter) {
            copy._setter = [upcast, inner = property._setter](void* instance, const Value& value) {
                inner(upcast(instance), value);
            };
        }
        ++copy._depth;
        _info->_properties.push_back(std::move(copy));
    }
    // The indexes stay valid because the base's lists were copied in order into empty ones.
    _info->_members = baseInfo->_members;
    // The base's hook is inherited through the upcast but not marked as the type's own. A later
    // SetBeforeSerialize replaces it rather than chaining to it, so the base's hook then runs only
    // if the new one calls it.
    if (baseInfo->_beforeSerialize) {
        _info->_beforeSerialize = [upcast, inner = baseInfo->_beforeSerialize](void* p) { inner(upcast(p)); };
    }
    if (baseInfo->_afterDeserialize) {
        _info->_afterDeserialize = [upcast, inner = baseInfo->_afterDeserialize](void* p) { inner(upcast(p)); };
    }
}

// The name must also differ from inherited fields, since SetBase has already copied those into the
// list. FieldInfo keeps the address of `type`, so the ValueType must outlive it.
void TypeBuilderCore::AddField(std::string_view name, const ValueType& type, FieldInfo::Accessor accessor,
                               std::ptrdiff_t offset) {
    if (name.empty()) throw ArgumentError("A field needs a name.", "name");
    if (_info->FindField(name) != nullptr) {
        throw InvalidOperationError("Type '" + _info->_name + "' already has a field named '" + std::string(name) +
                                    "'.");
    }
    _info->_fields.emplace_back(std::string(name), type, std::move(accessor), offset);
    _info->_members.push_back(MemberRef{MemberKind::Field, _info->_fields.size() - 1});
    _hasLast = true;
    _lastKind = MemberKind::Field;
}

// Equal names are accepted here: they are overloads, or redefinitions of a base's method, and
// ResolveMethod chooses between them by argument and depth.
void TypeBuilderCore::AddMethod(MethodInfo method) {
    if (method.Name().empty()) throw ArgumentError("A method needs a name.", "name");
    _info->_methods.push_back(std::move(method));
    _info->_members.push_back(MemberRef{MemberKind::Method, _info->_methods.size() - 1});
    _hasLast = true;
    _lastKind = MemberKind::Method;
}

void TypeBuilderCore::AddProperty(PropertyInfo property) {
    if (property.Name().empty()) throw ArgumentError("A property needs a name.", "name");
    _info->_properties.push_back(std::move(property));
    _info->_members.push_back(MemberRef{MemberKind::Property, _info->_properties.size() - 1});
    _hasLast = true;
    _lastKind = MemberKind::Property;
}

// Inherited members do not count as the last one, so an attribute placed directly after Base<>()
// belongs to the type itself and not to the base's final member.
AttributeList& TypeBuilderCore::LastAttributes() noexcept {
    if (!_hasLast) return _info->_attributes;
    switch (_lastKind) {
    case MemberKind::Field: return _info->_fields.back()._attributes;
    case MemberKind::Method: return _info->_methods.back()._attributes;
    case MemberKind::Property: return _info->_properties.back()._attributes;
    }
    return _info->_attributes;
}

// Guards the attributes that make sense on fields only; `attribute` is just the name shown in the
// error.
FieldInfo& TypeBuilderCore::LastField(const char* attribute) {
    if (!_hasLast || _lastKind != MemberKind::Field) {
        throw InvalidOperationError("Type '" + _info->_name + "': " + attribute + " must follow a field.");
    }
    return _info->_fields.back();
}

void TypeBuilderCore::SetRange(const Range& range) {
    FieldInfo& field = LastField("Range");
    if (!field.Type().SupportsRange()) {
        throw InvalidOperationError("Type '" + _info->_name + "': Range on field '" + field.Name() +
                                    "', which holds no number.");
    }
    // The negated comparison is also true when a bound is NaN, so such a range counts as empty.
    // Equal bounds pass: 5 to 5 allows one value.
    if (!(range.min <= range.max)) {
        throw InvalidOperationError("Type '" + _info->_name + "': empty Range on field '" + field.Name() + "'.");
    }
    field._range = range;
}

// Only emptiness is checked here. A clash with another key is found in Finish, when the names of
// later fields are known too.
void TypeBuilderCore::AddFormerName(std::string_view name) {
    FieldInfo& field = LastField("FormerName");
    if (name.empty()) throw ArgumentError("A former name cannot be empty.", "name");
    field._formerNames.emplace_back(name);
}

void TypeBuilderCore::SetNotStored() {
    LastField("NotStored")._stored = false;
}

void TypeBuilderCore::SetBeforeSerialize(std::function<void(void*)> hook) {
    _info->_beforeSerialize = std::move(hook);
    _ownBefore = true;
}

void TypeBuilderCore::SetAfterDeserialize(std::function<void(void*)> hook) {
    _info->_afterDeserialize = std::move(hook);
    _ownAfter = true;
}

// Builds three tables over the fields that are stored. With fields a, b (not stored) and c
// (formerly d), _storedFields is {0, 2}, and the keys are a to 0, c to 1 and d to 1: a key holds a
// position among the stored fields, not in _fields. The steps keep pointers to the fields, so no
// field may be added afterwards. The tables are cleared first, so a second run does not double
// them.
void TypeBuilderCore::Finish() {
    TypeInfo& info = *_info;
    info._storedFields.clear();
    info._storedKeys.clear();
    info._storedSteps.clear();
    for (std::uint32_t i = 0; i < info._fields.size(); ++i) {
        const FieldInfo& field = info._fields[i];
        if (!field.IsStored()) continue;
        const auto stored = static_cast<std::uint32_t>(info._storedFields.size());
        info._storedFields.push_back(i);
        info._storedSteps.push_back(TypeInfo::StoredStep{field.Name(), &field.Type(), field.GetRange(), &field,
                                                         field._offset, field.Type().Plain()});
        info._storedKeys.push_back(TypeInfo::StoredKey{field.Name(), stored, false});
        for (const std::string& former : field.FormerNames()) {
            info._storedKeys.push_back(TypeInfo::StoredKey{former, stored, true});
        }
    }
    // FindStoredKey does a binary search and needs this order; it also puts equal keys side by
    // side, so comparing neighbours finds every clash between current and former names.
    std::sort(info._storedKeys.begin(), info._storedKeys.end(),
              [](const TypeInfo::StoredKey& a, const TypeInfo::StoredKey& b) { return a.key < b.key; });
    for (std::size_t i = 1; i < info._storedKeys.size(); ++i) {
        if (info._storedKeys[i].key == info._storedKeys[i - 1].key) {
            throw InvalidOperationError("Type '" + info._name + "': the stored key '" +
                                        std::string(info._storedKeys[i].key) + "' belongs to two fields.");
        }
    }
    // The lookup holds indexes sorted by depth, while _methods keeps its order because _members
    // refers to it by position. If a base and this type both have Show, _methods is {base's, own}
    // and the lookup is {1, 0}, so the own one is met first. The stable sort keeps overloads of
    // equal depth in the order they were added.
    info._methodLookup.resize(info._methods.size());
    for (std::uint32_t i = 0; i < info._methods.size(); ++i) info._methodLookup[i] = i;
    std::stable_sort(info._methodLookup.begin(), info._methodLookup.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return info._methods[a]._depth < info._methods[b]._depth; });
}

} // namespace engine::detail
