/*
 * Owns the registered type and enumeration descriptions and finds them by name or by C++ type. A
 * record goes in by two steps: BeginType checks it and makes a TypeInfo that no index knows yet,
 * the Register template fills that in, and CommitType lists it, so an exception in between just
 * drops the object. Enumerations are listed at once by AddEnum and get their values afterwards.
 * Codecs are made on first request and kept under a mutex that the name and type lookups do not
 * take.
 */
#include "engine/reflect/type_registry.h"

#include "engine/base/error.h"

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace engine {

struct TypeRegistry::Impl {
    // These two vectors own the objects, in registration order; the maps below hold plain pointers
    // to them, which stay valid when a vector grows because each object has its own heap
    // allocation.
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::vector<std::unique_ptr<EnumInfo>> enums;
    // Type and enumeration names share one space: saved data names either.
    struct Named {
        // One of the two pointers is null, so asking for a type by an enumeration's name gives
        // null, and the other way round.
        const TypeInfo* type;
        const EnumInfo* enumeration;
    };
    // The transparent comparator lets a string_view be looked up without building a std::string.
    std::map<std::string, Named, std::less<>> names;
    std::unordered_map<std::type_index, const TypeInfo*> typesByCpp;
    std::unordered_map<std::type_index, const EnumInfo*> enumsByCpp;
    std::recursive_mutex codecMutex; // codecs make the codecs of their elements while being made
    std::unordered_map<std::type_index, std::unique_ptr<ValueType>> codecs;

    // Throws before anything is changed, so callers run it ahead of their first insertion.
    void CheckFree(std::string_view name, std::type_index type) const {
        if (name.empty()) throw ArgumentError("A registered name cannot be empty.", "name");
        if (names.find(name) != names.end()) {
            throw InvalidOperationError("The name '" + std::string(name) + "' is already registered.");
        }
        if (typesByCpp.count(type) != 0 || enumsByCpp.count(type) != 0) {
            const auto t = typesByCpp.find(type);
            // If typesByCpp has no entry, the condition above means that enumsByCpp has one, so
            // at() finds it.
            const std::string& existing = t != typesByCpp.end() ? t->second->Name() : enumsByCpp.at(type)->Name();
            throw InvalidOperationError("Cannot register '" + std::string(name) + "': its C++ type is already registered as '" +
                                        existing + "'.");
        }
    }
};

TypeRegistry::TypeRegistry() : _impl(std::make_unique<Impl>()) {}

TypeRegistry::~TypeRegistry() = default;

TypeRegistry& TypeRegistry::Global() {
    // Constructed on the first call; the language makes that initialisation happen once even with
    // several threads calling.
    static TypeRegistry registry;
    return registry;
}

// Pointers and references to types, enumerations and codecs obtained earlier dangle after this
// call.
void TypeRegistry::ResetForTesting() {
    std::lock_guard lock(_impl->codecMutex);
    _impl->names.clear();
    _impl->typesByCpp.clear();
    _impl->enumsByCpp.clear();
    _impl->types.clear();
    _impl->enums.clear();
    _impl->codecs.clear();
}

std::unique_ptr<TypeInfo> TypeRegistry::BeginType(std::string_view name, std::type_index type) {
    _impl->CheckFree(name, type);
    // The TypeInfo constructor is private and open to this class as a friend, which
    // std::make_unique is not.
    return std::unique_ptr<TypeInfo>(new TypeInfo(std::string(name), type));
}

const TypeInfo& TypeRegistry::CommitType(std::unique_ptr<TypeInfo> info) {
    // Checked again: a Reflect function may have registered other types meanwhile.
    _impl->CheckFree(info->Name(), info->CppType());
    // Moving the unique_ptr below hands over ownership only; the object stays where it is, so this
    // reference remains good.
    const TypeInfo& committed = *info;
    _impl->names.emplace(committed.Name(), Impl::Named{&committed, nullptr});
    _impl->typesByCpp.emplace(committed.CppType(), &committed);
    _impl->types.push_back(std::move(info));
    return committed;
}

EnumInfo& TypeRegistry::AddEnum(std::string_view name, std::type_index type) {
    _impl->CheckFree(name, type);
    auto info = std::make_unique<EnumInfo>(std::string(name), type);
    EnumInfo& added = *info;
    _impl->names.emplace(added.Name(), Impl::Named{nullptr, &added});
    _impl->enumsByCpp.emplace(type, &added);
    _impl->enums.push_back(std::move(info));
    return added;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const noexcept {
    const auto it = _impl->names.find(name);
    return it == _impl->names.end() ? nullptr : it->second.type;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const noexcept {
    const auto it = _impl->typesByCpp.find(type);
    return it == _impl->typesByCpp.end() ? nullptr : it->second;
}

const TypeInfo& TypeRegistry::Get(std::string_view name) const {
    if (const TypeInfo* info = Find(name)) return *info;
    throw KeyNotFoundError("The type '" + std::string(name) + "' is not registered.");
}

const TypeInfo& TypeRegistry::GetByType(std::type_index type) const {
    if (const TypeInfo* info = Find(type)) return *info;
    throw KeyNotFoundError(std::string("The C++ type ") + type.name() + " is not registered.");
}

std::vector<const TypeInfo*> TypeRegistry::Types() const {
    std::vector<const TypeInfo*> result;
    result.reserve(_impl->types.size());
    for (const auto& type : _impl->types) result.push_back(type.get());
    return result;
}

const EnumInfo* TypeRegistry::FindEnum(std::string_view name) const noexcept {
    const auto it = _impl->names.find(name);
    return it == _impl->names.end() ? nullptr : it->second.enumeration;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const noexcept {
    const auto it = _impl->enumsByCpp.find(type);
    return it == _impl->enumsByCpp.end() ? nullptr : it->second;
}

std::vector<const EnumInfo*> TypeRegistry::Enums() const {
    std::vector<const EnumInfo*> result;
    result.reserve(_impl->enums.size());
    for (const auto& info : _impl->enums) result.push_back(info.get());
    return result;
}

namespace detail {

const ValueType& CachedValueType(TypeRegistry& registry, std::type_index type, ValueTypeFactory create) {
    TypeRegistry::Impl& impl = *registry._impl;
    std::lock_guard lock(impl.codecMutex);
    const auto it = impl.codecs.find(type);
    if (it != impl.codecs.end()) return *it->second;
    // The factory may come back here for element codecs and insert them, so the iterator from
    // above is not used after this call. The entry is added only once the factory returns; if it
    // throws, nothing is cached and the next request tries again.
    std::unique_ptr<ValueType> codec = create(registry);
    const ValueType& made = *codec;
    impl.codecs.emplace(type, std::move(codec));
    return made;
}

const TypeInfo* FindRecord(const TypeRegistry& registry, std::type_index type) noexcept {
    return registry.Find(type);
}

const EnumInfo* FindEnum(const TypeRegistry& registry, std::type_index type) noexcept {
    return registry.FindEnum(type);
}

} // namespace detail

} // namespace engine
