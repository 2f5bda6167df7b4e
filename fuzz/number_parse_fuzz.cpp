// Number parsing (engine/base number_parse) of any text in the cultures with unusual separators.
// Besides crashes it checks that what parses formats back ("R") to a text that parses to the same value.

#include "engine/base/error.h"
#include "engine/base/number_format.h"
#include "engine/base/number_parse.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <type_traits>

#include "fuzz/fuzz_cultures.h"

namespace {

template <class T, class TryParse>
void CheckRoundTrip(std::string_view text, const engine::Culture& culture, TryParse tryParse) {
    T value{};
    if (!tryParse(text, culture, value))
        return;
    const std::string written = engine::FormatNumber(value, "R", culture);
    T back{};
    if (!tryParse(written, culture, back))
        std::abort(); // what was read must read again once written
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(value) ? !std::isnan(back) : back != value)
            std::abort();
    } else if (back != value) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const engine::Culture& culture = tillstorm_fuzz::CultureOf(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckRoundTrip<double>(text, culture, engine::TryParseDouble);
    CheckRoundTrip<float>(text, culture, engine::TryParseFloat);
    CheckRoundTrip<std::int32_t>(text, culture, engine::TryParseInt32);
    CheckRoundTrip<std::int64_t>(text, culture, engine::TryParseInt64);
    try {
        (void)engine::ParseDouble(text, culture);
    } catch (const engine::Error&) {
    }
    try {
        (void)engine::ParseInt32(text, culture);
    } catch (const engine::Error&) {
    }
    return 0;
}
