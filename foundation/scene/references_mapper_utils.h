#pragma once
// ReferencesMapperUtils: the reference mapper's lookups for callers that hold any engine object or a
// global identifier, with generic forms that give the looked-up object as T (unset when it is not a
// T). The object is looked up as a plain engine object first and cast after, so with the name hash 0
// the generic forms cast the list's first object rather than search for the first T.

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "foundation/scene/reference_mapper.h"

#include <cstdint>
#include <string_view>

namespace Kestrov::Utilities::ReferencesMapperUtils {

engine::Ref<ReferenceMapper> GetReferenceMapperFrom(const engine::Ref<engine::Object>& target);

template <class T = engine::Object>
engine::Ref<T> GetRefObjectFrom(const engine::Ref<engine::Object>& go, std::int32_t nameHash) {
    return ReferenceMapper::GetRefObjectFrom(go, nameHash).template As<T>();
}
template <class T = engine::Object>
engine::Ref<T> GetRefObjectFrom(const engine::Ref<engine::Object>& go, std::string_view name) {
    return ReferenceMapper::GetRefObjectFrom(go, name).template As<T>();
}
template <class T = engine::Object>
engine::Ref<T> GetRefObjectFrom(std::string_view globalID, std::string_view name) {
    return ReferenceMapper::GetRefObjectFrom(globalID, name).template As<T>();
}
template <class T = engine::Object>
engine::Ref<T> GetRefObjectFrom(std::int32_t globalIDHash, std::int32_t nameHash) {
    return ReferenceMapper::GetRefObjectFrom(globalIDHash, nameHash).template As<T>();
}

template <class T = engine::Component>
engine::Ref<T> GetRefComponentFrom(const engine::Ref<engine::Object>& go, std::int32_t nameHash) {
    return GetRefObjectFrom<T>(go, nameHash);
}
template <class T = engine::Component>
engine::Ref<T> GetRefComponentFrom(const engine::Ref<engine::Object>& go, std::string_view name) {
    return GetRefObjectFrom<T>(go, name);
}
template <class T = engine::Component>
engine::Ref<T> GetRefComponentFrom(std::string_view globalID, std::string_view name) {
    return GetRefObjectFrom<T>(globalID, name);
}
template <class T = engine::Component>
engine::Ref<T> GetRefComponentFrom(std::int32_t globalIDHash, std::int32_t nameHash) {
    return GetRefObjectFrom<T>(globalIDHash, nameHash);
}

} // namespace Kestrov::Utilities::ReferencesMapperUtils
