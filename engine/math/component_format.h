#pragma once
// The shared layout of the value types' text forms: each component formatted alone with one numeric format, then
// joined by ", " between a prefix and a suffix, as the original writes "(x, y, z)".

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {
class Culture;
} // namespace engine

namespace engine::detail {

// format, or defaultFormat when format is empty, applies to every component.
std::string FormatComponents(std::string_view prefix, std::initializer_list<float> components, std::string_view suffix,
                             std::string_view format, std::string_view defaultFormat, const Culture& culture);
std::string FormatComponents(std::string_view prefix, std::initializer_list<int> components, std::string_view suffix,
                             std::string_view format, const Culture& culture);

} // namespace engine::detail
