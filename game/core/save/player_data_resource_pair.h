#pragma once
// PlayerDataResourcePair: one entry of the resource ledger, a key and its amount (a 64-bit float),
// stored as "_key" and "_value".

#include "engine/reflect/fwd.h"
#include "foundation/serialization/serialized_key_value_pair.h"
#include "game/core/common/game_enums.h"

#include <memory>

namespace Velmont {

class PlayerDataResourcePair : public Kestrov::EngineExtension::SerializedKeyValuePair<PlayerDataResources, double> {
public:
    using Pair = Kestrov::EngineExtension::SerializedKeyValuePair<PlayerDataResources, double>;

    PlayerDataResourcePair() = default;
    PlayerDataResourcePair(PlayerDataResources key, double value) : Pair(key, value) {}

    static void Reflect(engine::TypeBuilder<PlayerDataResourcePair>& type);

    PlayerDataResources ResourceType() const noexcept { return Key(); }
    double ResourceValue() const noexcept { return Value(); }

protected:
    std::unique_ptr<Pair> CloneObject() const override { return std::make_unique<PlayerDataResourcePair>(*this); }
};

} // namespace Velmont
