#pragma once
// DataBinderFilterVector: routes 2D and 3D float vectors set on its binder under chosen keys to the
// first matching entry's events. A 4D vector passes the kind test and raises nothing; a missing entry
// in the list is skipped. An entry's key hash is made on first use and kept, even when its name
// changes later.

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/scene_event.h"
#include "toolkit/binding/data_binder_filter_base.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kestrov::Utilities {

class DataBinderFilterVector : public DataBinderFilterBase {
public:
    class V2Event : public engine::SceneEvent<engine::Vector2> {};
    class V3Event : public engine::SceneEvent<engine::Vector3> {};

    class VectorFilter {
    public:
        VectorFilter() = default;
        explicit VectorFilter(std::string key) : name(std::move(key)) {}
        static void Reflect(engine::TypeBuilder<VectorFilter>& type);

        std::int32_t nameHash();
        V2Event& OnVector2() noexcept { return _onVector2; }
        V3Event& OnVector3() noexcept { return _onVector3; }

        std::string name;

    private:
        std::int32_t _nameHash = 0;
        V2Event _onVector2;
        V3Event _onVector3;
    };

    static void Reflect(engine::TypeBuilder<DataBinderFilterVector>& type);

    // The entries themselves; a null entry is a missing one.
    std::vector<std::shared_ptr<VectorFilter>>& Filters() noexcept { return _filters; }

    using DataBinderFilterBase::SetData;
    void SetData(std::int32_t key, const engine::Value& value) override;

private:
    static bool CheckMatch(const engine::Value& value);
    static std::optional<engine::Vector2> ToVector2(const engine::Value& value);
    static std::optional<engine::Vector3> ToVector3(const engine::Value& value);

    std::vector<std::shared_ptr<VectorFilter>> _filters;
};

} // namespace Kestrov::Utilities
