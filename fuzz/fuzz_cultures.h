#pragma once
// The cultures the text fuzzers pick from with one input byte: the invariant one and built-in ones
// with other separators (',' decimals, '.', no-break-space and ' ' groups, other date names); and the
// time zone they run in.

#include "engine/base/clock.h"
#include "engine/base/culture.h"

#include <cstdint>
#include <iterator>

namespace tillstorm_fuzz {

inline const engine::Culture& CultureOf(std::uint8_t pick) {
    static const char* const kNames[] = {"", "en-US", "de-DE", "fr-FR", "ru-RU", "pt-BR", "tr-TR", "ja-JP"};
    const char* name = kNames[pick % std::size(kNames)];
    return *name == '\0' ? engine::Culture::Invariant() : engine::Culture::Get(name);
}

// A zone with daylight saving time for the rest of the run, so that local dates meet offsets that
// change, gaps and overlaps.
inline void UseZoneWithDaylightSaving() {
    static engine::ScopedTimeZoneForTesting zone("CET-1CEST,M3.5.0,M10.5.0/3");
}

} // namespace tillstorm_fuzz
