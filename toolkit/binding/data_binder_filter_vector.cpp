/*
 * Sorts out values by kind first and looks for an entry only afterwards, so other values cost no
 * search and make no entry compute its hash. The matching entry then gets the value through
 * whichever conversion succeeds, ToVector2 or ToVector3.
 */
#include "toolkit/binding/data_binder_filter_vector.h"

#include "engine/math/vector4.h"
#include "engine/reflect/attributes.h"
#include "engine/reflect/type_builder.h"
#include "toolkit/binding/string_hash_pair.h"

namespace Kestrov::Utilities {

void DataBinderFilterVector::VectorFilter::Reflect(engine::TypeBuilder<VectorFilter>& type) {
    type.Field("name", &VectorFilter::name)
        .Field("_nameHash", &VectorFilter::_nameHash)
        .Attr(engine::NotStored{})
        .Field("_onVector2", &VectorFilter::_onVector2)
        .Field("_onVector3", &VectorFilter::_onVector3);
}

std::int32_t DataBinderFilterVector::VectorFilter::nameHash() {
    // Zero stands for not yet computed. An empty name stays at zero, so such an entry answers to
    // key 0.
    if (_nameHash == 0 && !name.empty())
        _nameHash = StringHashPair::Hash(name);
    return _nameHash;
}

void DataBinderFilterVector::Reflect(engine::TypeBuilder<DataBinderFilterVector>& type) {
    type.Base<DataBinderFilterBase>().Field("_filters", &DataBinderFilterVector::_filters);
}

bool DataBinderFilterVector::CheckMatch(const engine::Value& value) {
    return value.Is<engine::Vector2>() || value.Is<engine::Vector3>() || value.Is<engine::Vector4>();
}

std::optional<engine::Vector2> DataBinderFilterVector::ToVector2(const engine::Value& value) {
    if (const auto* vector = value.TryGet<engine::Vector2>())
        return *vector;
    return std::nullopt;
}

std::optional<engine::Vector3> DataBinderFilterVector::ToVector3(const engine::Value& value) {
    if (const auto* vector = value.TryGet<engine::Vector3>())
        return *vector;
    return std::nullopt;
}

void DataBinderFilterVector::SetData(std::int32_t key, const engine::Value& value) {
    if (!CheckMatch(value))
        return;
    // Walks a copy of the list: a listener may change the list without disturbing the loop, and
    // the copied pointers keep the entry alive while its events run.
    for (const std::shared_ptr<VectorFilter>& held : std::vector(_filters)) {
        if (held == nullptr || held->nameHash() != key)
            continue;
        const std::optional<engine::Vector2> vector2 = ToVector2(value);
        const std::optional<engine::Vector3> vector3 = ToVector3(value);
        if (vector2)
            held->OnVector2().Invoke(*vector2);
        if (vector3)
            held->OnVector3().Invoke(*vector3);
        // Ends at the first entry with the key, even for a Vector4 that neither conversion
        // accepted.
        return;
    }
}

} // namespace Kestrov::Utilities
