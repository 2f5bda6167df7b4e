#pragma once
// Composite formatting in the managed runtime's form: "{index[,alignment][:formatString]}", with "{{" and "}}"
// for literal braces. A positive alignment pads on the left, a negative one on the right, with spaces, counting
// code points. Spaces may follow the index and the comma; the item's format string runs to the first '}' and
// may not hold a brace (the current runtime's rule: "{{{0:D}}}" of 5 is "{5}"). Malformed text — an unclosed
// or lone brace, a missing or non-numeric index, a bad alignment, an index or width of a million or more, an
// index beyond the arguments — throws FormatError before anything is returned.
//
// Format(format, args...) uses the device culture, as the runtime's string.Format does; FormatWith and the
// span form take the culture. Each argument converts to a Value; numbers format with FormatNumber.

#include "engine/base/culture.h"
#include "engine/base/value.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace engine {

std::string Format(const Culture& culture, std::string_view format, std::span<const Value> args);
// As Format, appending; when it throws, `out` may hold the text up to the malformed item.
void AppendFormat(std::string& out, const Culture& culture, std::string_view format, std::span<const Value> args);

template <class... Args>
std::string FormatWith(const Culture& culture, std::string_view format, const Args&... args) {
    const std::array<Value, sizeof...(Args)> values{Value(args)...};
    return Format(culture, format, std::span<const Value>(values));
}

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    const std::array<Value, sizeof...(Args)> values{Value(args)...};
    return Format(Culture::Current(), format, std::span<const Value>(values));
}

} // namespace engine
