// Number parsing (engine/base number_parse) of any text in the cultures with unusual separators.
// Besides crashes it checks that what parses formats back ("R") to a text that parses to the same value.

#include "engine/base/error.h"
#include "engine/base/number_format.h"
#include "engine/base/number_parse.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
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

// [sign] digits [. digits] [e [sign] digits], with a digit before or after the point: the form that
// the C library reads the same way in the "C" locale.
bool IsPlainNumber(std::string_view text) {
    std::size_t at = 0;
    auto digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at - start;
    };
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            ++at;
        if (digits() == 0)
            return false;
    }
    return at == text.size();
}

// Plain texts in the invariant culture against the C library, an independent reader.
void CheckAgainstTheCLibrary(std::string_view text) {
    if (!IsPlainNumber(text))
        return;
    const std::string copy(text);
    const engine::Culture& invariant = engine::Culture::Invariant();
    errno = 0;
    const double expected = std::strtod(copy.c_str(), nullptr);
    double value = 0;
    if (errno == 0 && std::isfinite(expected) && (!engine::TryParseDouble(text, invariant, value) || value != expected))
        std::abort();
    errno = 0;
    const float expectedFloat = std::strtof(copy.c_str(), nullptr);
    float floatValue = 0;
    if (errno == 0 && std::isfinite(expectedFloat) &&
        (!engine::TryParseFloat(text, invariant, floatValue) || floatValue != expectedFloat))
        std::abort();
    if (copy.find_first_of(".eE") != std::string::npos)
        return;
    errno = 0;
    const long long whole = std::strtoll(copy.c_str(), nullptr, 10);
    std::int64_t wide = 0;
    if (engine::TryParseInt64(text, invariant, wide) != (errno == 0) || (errno == 0 && wide != whole))
        std::abort();
    std::int32_t narrow = 0;
    const bool fits = errno == 0 && whole >= INT32_MIN && whole <= INT32_MAX;
    if (engine::TryParseInt32(text, invariant, narrow) != fits || (fits && narrow != whole))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const engine::Culture& culture = tillstorm_fuzz::CultureOf(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckAgainstTheCLibrary(text);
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
