#pragma once
// The cultures the text fuzzers pick from with one input byte: the invariant one and built-in ones
// with other separators (',' decimals, '.', no-break-space and ' ' groups, other date names).

#include "engine/base/culture.h"

#include <cstdint>
#include <iterator>

namespace tillstorm_fuzz {

inline const engine::Culture& CultureOf(std::uint8_t pick) {
    static const char* const kNames[] = {"", "en-US", "de-DE", "fr-FR", "ru-RU", "pt-BR", "tr-TR", "ja-JP"};
    const char* name = kNames[pick % std::size(kNames)];
    return *name == '\0' ? engine::Culture::Invariant() : engine::Culture::Get(name);
}

} // namespace tillstorm_fuzz
