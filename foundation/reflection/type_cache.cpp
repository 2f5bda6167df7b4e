/*
 * Gives C++ types readable names and connects them to their registry entries. A descriptor fixes
 * its C++ facts at construction but asks the registry again on each question, so its answers
 * follow later registrations and resets. The overloads without a registry argument forward to the
 * global one.
 */
#include "foundation/reflection/type_cache.h"

#include "engine/reflect/type_registry.h"

#include <cstdlib>
#include <cxxabi.h>

namespace Kestrov::CoreExtension {

std::string CppTypeName(const std::type_info& type) {
    int status = 0;
    // With a null buffer the function allocates the result with malloc, so it must be released
    // with free. On failure the result is null, and the raw type name is used instead.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled != nullptr) ? std::string(demangled) : std::string(type.name());
    std::free(demangled);
    return name;
}

TypeDescriptor::TypeDescriptor(const std::type_info& type, bool isValueType, bool isEnum, std::int32_t size)
    : _cppType(type), _cppName(CppTypeName(type)), _isValueType(isValueType), _isEnum(isEnum), _size(size) {}

const engine::TypeInfo* TypeDescriptor::Record(const engine::TypeRegistry& registry) const noexcept {
    return registry.Find(_cppType);
}

const engine::TypeInfo* TypeDescriptor::Record() const noexcept {
    return Record(engine::TypeRegistry::Global());
}

const engine::EnumInfo* TypeDescriptor::Enum(const engine::TypeRegistry& registry) const noexcept {
    return registry.FindEnum(_cppType);
}

const engine::EnumInfo* TypeDescriptor::Enum() const noexcept {
    return Enum(engine::TypeRegistry::Global());
}

std::string TypeDescriptor::Name(const engine::TypeRegistry& registry) const {
    if (const engine::TypeInfo* record = Record(registry))
        return record->Name();
    // Records are asked first, then enumerations; a type found in neither falls back to its C++
    // name.
    if (const engine::EnumInfo* enumeration = Enum(registry))
        return enumeration->Name();
    return _cppName;
}

std::string TypeDescriptor::Name() const {
    return Name(engine::TypeRegistry::Global());
}

namespace detail {

// Copies the names out of the record, so a list that is kept does not point into the registry and
// stays readable after a reset.
std::unique_ptr<const std::vector<MemberDescription>> ListRegisteredMembers(std::type_index type) {
    const engine::TypeInfo* record = engine::TypeRegistry::Global().Find(type);
    // Null is distinct from an empty list: AllMembers keeps nothing for null, but does keep the
    // empty list of a registered type without members.
    if (record == nullptr)
        return nullptr;
    auto members = std::make_unique<std::vector<MemberDescription>>();
    members->reserve(record->Members().size());
    for (const engine::MemberRef& member : record->Members()) {
        // The index counts within the member's own kind. For a field, a method and another field
        // in that order, this reads Fields()[0], Methods()[0] and Fields()[1].
        switch (member.kind) {
        case engine::MemberKind::Field:
            members->push_back({record->Fields()[member.index].Name(), member.kind});
            break;
        case engine::MemberKind::Method:
            members->push_back({record->Methods()[member.index].Name(), member.kind});
            break;
        case engine::MemberKind::Property:
            members->push_back({record->Properties()[member.index].Name(), member.kind});
            break;
        }
    }
    return members;
}

} // namespace detail

} // namespace Kestrov::CoreExtension
