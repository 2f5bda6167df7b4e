/*
 * Keeps an enumeration value as a registered type name and a 32-bit number, and turns the pair
 * back into a typed value on demand. After a load, UpdateType resolves the name through the global
 * registry; CurrentValue then joins type and number and caches the result, which CurrentNumberAs
 * reads for conversions. SetCurrentEnumType changes type and name together and clears that cache.
 */
#include "foundation/enums/enum_generic.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/type_registry.h"

#include <limits>

namespace Kestrov::EngineExtension {

namespace {

// Gives null for an unknown name but throws for a name registered as something else, so UpdateType
// can log the second case and stay silent on the first.
const engine::EnumInfo* Resolve(std::string_view name) {
    const engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    if (const engine::EnumInfo* found = registry.FindEnum(name))
        return found;
    if (registry.Find(name) != nullptr)
        throw engine::InvalidCastError("The type '" + std::string(name) + "' is not an enumeration.");
    return nullptr;
}

} // namespace

void EnumGeneric::Reflect(engine::TypeBuilder<EnumGeneric>& type) {
    type.Field("typeName", &EnumGeneric::typeName).Field("typeValue", &EnumGeneric::typeValue);
}

void EnumGeneric::OnAfterDeserialize() {
    _currentValue.reset();
    UpdateType();
}

std::optional<EnumGeneric::EnumObject> EnumGeneric::CurrentValue() {
    // Tried again on each call while there is no type, so an enumeration registered after the load
    // is still found.
    if (_currentEnumType == nullptr)
        UpdateType();
    if (!_currentValue.has_value() && _currentEnumType != nullptr)
        _currentValue = EnumObject{_currentEnumType, typeValue};
    return _currentValue;
}

void EnumGeneric::UpdateType() {
    if (typeName.empty())
        return;
    try {
        _currentEnumType = Resolve(typeName);
    } catch (const engine::Error& error) {
        engine::Log::Error(engine::Format("[{0}] Cannot create enum type: {1}", "EnumGeneric", error.Message()));
        // Dropping the name as well stops later CurrentValue calls from resolving it again and
        // logging the same error.
        SetCurrentEnumType(nullptr);
    }
}

void EnumGeneric::SetCurrentEnumType(const engine::EnumInfo* type) {
    _currentEnumType = type;
    typeName = type != nullptr ? type->Name() : std::string();
    _currentValue.reset();
}

// Both checks run before any member changes, so a throw leaves no half-set state.
void EnumGeneric::SetCurrentValue(const std::type_info& type, std::int64_t value) {
    const engine::EnumInfo* info = engine::TypeRegistry::Global().FindEnum(std::type_index(type));
    if (info == nullptr) {
        throw engine::KeyNotFoundError("The enumeration '" + CoreExtension::CppTypeName(type) +
                                       "' is not registered, so EnumGeneric has no name to store for it.");
    }
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw engine::OverflowError("Value was either too large or too small for an Int32.");
    SetCurrentEnumType(info);
    // Must follow SetCurrentEnumType, which clears the cached value.
    _currentValue = EnumObject{info, value};
    typeValue = static_cast<std::int32_t>(value);
}

std::int64_t EnumGeneric::CurrentNumberAs(std::type_index type) {
    const std::optional<EnumObject> current = CurrentValue();
    // The presence test comes first because current->type may be read only when there is a value.
    if (!current.has_value() || current->type->CppType() != type)
        throw engine::InvalidCastError();
    return current->value;
}

} // namespace Kestrov::EngineExtension
