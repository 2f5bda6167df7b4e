#pragma once
// The one 32-bit name hash (binding keys, event names, proxy names, animator names): FNV-1a over the
// UTF-8 bytes. The empty text hashes to 0, which callers read as "no name"; a non-empty text whose
// FNV-1a value is 0 therefore gets 1 instead. Stable across runs, builds and machines, so it may be
// saved.

#include <cstdint>
#include <string_view>

namespace engine {

namespace detail {
// Plain 32-bit FNV-1a (offset basis 2166136261, prime 16777619), without the rules above.
constexpr std::uint32_t Fnv1a32(std::string_view bytes) noexcept {
    std::uint32_t hash = 2166136261u;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}
} // namespace detail

constexpr std::uint32_t NameHash(std::string_view utf8) noexcept {
    if (utf8.empty())
        return 0;
    const std::uint32_t hash = detail::Fnv1a32(utf8);
    return hash == 0 ? 1u : hash;
}

} // namespace engine
