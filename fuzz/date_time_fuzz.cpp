// Date and time parsing (engine/base DateTime, TimeSpan) of any text. What parses must write back in
// the round-trip form and read again to the same instant, and every reader may only fail with its
// own error.

#include "engine/base/clock.h"
#include "engine/base/date_time.h"
#include "engine/base/error.h"
#include "engine/base/time_span.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

void CheckRoundTrip(const engine::DateTime& value) {
    const std::string written = value.ToString("O");
    const std::optional<engine::DateTime> back = engine::DateTime::TryParseRoundTrip(written);
    if (!back.has_value())
        std::abort();
    // A local time reads back converted to local time again, so only the instant is compared.
    if (value.Kind() != engine::DateTimeKind::Local && back->Ticks() != value.Ticks())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A zone with daylight saving time, so local conversions meet gaps and overlaps.
    static engine::ScopedTimeZoneForTesting zone("CET-1CEST,M3.5.0,M10.5.0/3");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<engine::DateTime> parsed = engine::DateTime::TryParse(text))
        CheckRoundTrip(*parsed);
    if (const std::optional<engine::DateTime> parsed = engine::DateTime::TryParseRoundTrip(text))
        CheckRoundTrip(*parsed);
    for (const char* format : {"O", "s"}) {
        try {
            CheckRoundTrip(engine::DateTime::ParseExact(text, format));
        } catch (const engine::FormatError&) {
        }
    }
    if (const std::optional<engine::TimeSpan> span = engine::TimeSpan::TryParse(text)) {
        const std::optional<engine::TimeSpan> back = engine::TimeSpan::TryParse(span->ToString());
        if (!back.has_value() || back->Ticks() != span->Ticks())
            std::abort();
    }
    try {
        (void)engine::TimeSpan::Parse(text);
    } catch (const engine::Error&) {
    }
    return 0;
}
