/*
 * Keeps a name and its hash in step, treating 0 as not yet computed. Assigning the name field
 * directly leaves a nonzero hash stale until GenerateHash runs; SetName does both.
 */
#include "toolkit/scene/events/animator_name_hash_pair.h"

#include "engine/anim/animator.h"
#include "engine/reflect/type_builder.h"

#include <utility>

namespace Kestrov::Utilities {

// Hashes the member, not the parameter, which has been moved from by then; this relies on name
// being declared before nameHash.
AnimatorNameHashPair::AnimatorNameHashPair(std::string text) : name(std::move(text)), nameHash(Hash(name)) {}

void AnimatorNameHashPair::Reflect(engine::TypeBuilder<AnimatorNameHashPair>& type) {
    type.Field("name", &AnimatorNameHashPair::name).Field("nameHash", &AnimatorNameHashPair::nameHash);
}

std::int32_t AnimatorNameHashPair::Hash(const std::string& text) {
    return text.empty() ? 0 : engine::Animator::StringToHash(text);
}

void AnimatorNameHashPair::SetName(std::string value) {
    name = std::move(value);
    GenerateHash();
}

std::int32_t AnimatorNameHashPair::NameHash() {
    if (nameHash == 0)
        GenerateHash();
    return nameHash;
}

void AnimatorNameHashPair::GenerateHash() {
    nameHash = Hash(name);
}

AnimatorNameHashPair::operator std::int32_t() const {
    return nameHash != 0 ? nameHash : Hash(name);
}

} // namespace Kestrov::Utilities
