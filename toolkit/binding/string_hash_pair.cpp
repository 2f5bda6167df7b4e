/*
 * Keeps a text key with a hash made on demand: BindingHash fills the cache through GenerateHash,
 * and Equals picks its comparison by the type it finds in the boxed value.
 */
#include "toolkit/binding/string_hash_pair.h"

#include "engine/base/name_hash.h"
#include "engine/reflect/type_builder.h"

namespace Kestrov::Utilities {

void StringHashPair::Reflect(engine::TypeBuilder<StringHashPair>& type) {
    type.Field("bindingKey", &StringHashPair::bindingKey).Field("bindingHash", &StringHashPair::bindingHash);
}

std::int32_t StringHashPair::Hash(std::string_view key) noexcept {
    return static_cast<std::int32_t>(engine::NameHash(key));
}

std::int32_t StringHashPair::BindingHash() {
    // A stored 0 also means "not made yet", so a key that really hashes to 0 is hashed again at
    // each read.
    if (bindingHash == 0 && bindingKey.has_value() && !bindingKey->empty())
        GenerateHash();
    return bindingHash;
}

void StringHashPair::GenerateHash() {
    bindingHash = bindingKey.has_value() && !bindingKey->empty() ? Hash(*bindingKey) : 0;
}

bool StringHashPair::Equals(const engine::Value& other) {
    if (const std::string* text = other.TryGet<std::string>())
        return bindingKey.has_value() && *bindingKey == *text;
    if (const std::int32_t* hash = other.TryGet<std::int32_t>())
        return BindingHash() == *hash;
    // Null for any other boxed type, such as a 64-bit integer, which makes the result false.
    const StringHashPair* pair = other.TryGet<StringHashPair>();
    return pair != nullptr && *pair == *this;
}

std::string FormatValue(const StringHashPair&, std::string_view, const engine::Culture&) {
    return "Kestrov.Utilities.StringHashPair";
}

} // namespace Kestrov::Utilities
