#pragma once
// A name with its cached 32-bit hash, as broadcast events, spawner entries and animator helpers key
// by. The hash is the engine's animator name hash (engine::Animator::StringToHash), 0 for an empty name.

#include "engine/reflect/fwd.h"

#include <cstdint>
#include <string>

namespace Kestrov::Utilities {

struct AnimatorNameHashPair {
    std::string name;
    std::int32_t nameHash = 0;

    AnimatorNameHashPair() = default;
    AnimatorNameHashPair(std::string text); // NOLINT: a text converts to its pair
    AnimatorNameHashPair(const char* text) : AnimatorNameHashPair(std::string(text)) {} // NOLINT

    static void Reflect(engine::TypeBuilder<AnimatorNameHashPair>& type);
    static std::int32_t Hash(const std::string& text);

    const std::string& Name() const noexcept { return name; }
    void SetName(std::string value);
    // The stored hash; computed (and stored) first when it is 0.
    std::int32_t NameHash();
    void GenerateHash();
    // The stored hash, or (when it is 0) the hash of the name, not stored.
    operator std::int32_t() const; // NOLINT

    bool operator==(const AnimatorNameHashPair&) const = default;
};

} // namespace Kestrov::Utilities
