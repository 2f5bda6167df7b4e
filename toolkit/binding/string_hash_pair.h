#pragma once
// StringHashPair: a binding key as typed in the editor, with its cached 32-bit hash. A hash of 0 means
// no key.
//
// Choices:
// - A missing key (a default-made pair) is an empty optional; the empty text is a key that hashes to 0.
// - Hashes are engine::NameHash read as a signed 32-bit id, the value the animator's StringToHash gives,
//   so keys match hashes stored in scene data and made elsewhere (Hash below; every binding key of the
//   library goes through it).
// - Equals takes the boxed form of "any object": a text, a 32-bit integer, a boxed StringHashPair or
//   none. operator== is the stored comparison (keys and hashes as stored, no hash made) that Equals
//   uses for another pair.
// - The conversion to int takes the pair by value, so a hash made on the way is not kept.

#include "engine/base/culture.h"
#include "engine/base/value.h"
#include "engine/reflect/fwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kestrov::Utilities {

class StringHashPair {
public:
    StringHashPair() = default;
    // A pair with that key and hash 0; the hash is made on first use.
    StringHashPair(std::optional<std::string> key)
        : bindingKey(std::move(key)) {}                             // NOLINT: implicit, as a text converts
    StringHashPair(std::string key) : bindingKey(std::move(key)) {} // NOLINT
    StringHashPair(const char* key) {                               // NOLINT
        if (key != nullptr)
            bindingKey = key;
    }

    static void Reflect(engine::TypeBuilder<StringHashPair>& type);

    // The library's one binding-key hash: 0 for the empty text.
    static std::int32_t Hash(std::string_view key) noexcept;

    const std::optional<std::string>& BindingKey() const noexcept { return bindingKey; }
    // Leaves the hash as it is.
    void SetBindingKey(std::optional<std::string> key) { bindingKey = std::move(key); }

    // Makes and stores the hash first when it is 0 and the key is not empty.
    std::int32_t BindingHash();
    // Stored unchanged, unchecked against the key.
    void SetBindingHash(std::int32_t hash) noexcept { bindingHash = hash; }
    bool IsValid() { return BindingHash() != 0; }
    void GenerateHash();

    void OnBeforeSerialize() { GenerateHash(); }
    void OnAfterDeserialize() {}

    // The stored key (none when missing).
    explicit operator std::optional<std::string>() const { return bindingKey; }
    // BindingHash of a copy.
    explicit operator std::int32_t() const {
        StringHashPair copy = *this;
        return copy.BindingHash();
    }

    bool Equals(const engine::Value& other);
    std::int32_t GetHashCode() { return BindingHash(); }

    bool operator==(const StringHashPair& other) const noexcept {
        return bindingKey == other.bindingKey && bindingHash == other.bindingHash;
    }

private:
    std::optional<std::string> bindingKey;
    std::int32_t bindingHash = 0;
};

// The platform's default text form of a value type: its full type name.
std::string FormatValue(const StringHashPair& pair, std::string_view format, const engine::Culture& culture);

} // namespace Kestrov::Utilities
