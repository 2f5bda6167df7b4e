/*
 * Builds a text form by appending each component, formatted alone, between a prefix and a suffix.
 * The float and int versions share this layout and differ in how they treat an empty format.
 */
#include "engine/math/component_format.h"

#include "engine/base/culture.h"
#include "engine/base/number_format.h"

#include <cstdint>

namespace engine::detail {

std::string FormatComponents(std::string_view prefix, std::initializer_list<float> components, std::string_view suffix,
                             std::string_view format, std::string_view defaultFormat, const Culture& culture) {
    // Chosen once, so all components share one format.
    const std::string_view used = format.empty() ? defaultFormat : format;
    std::string out(prefix);
    bool first = true;
    for (float component : components) {
        // The separator goes before each component except the first; an empty list gives just
        // prefix and suffix.
        if (!first) {
            out += ", ";
        }
        first = false;
        AppendNumber(out, component, used, culture);
    }
    out += suffix;
    return out;
}

// There is no default here: an empty format reaches AppendNumber unchanged.
std::string FormatComponents(std::string_view prefix, std::initializer_list<int> components, std::string_view suffix,
                             std::string_view format, const Culture& culture) {
    std::string out(prefix);
    bool first = true;
    for (int component : components) {
        if (!first) {
            out += ", ";
        }
        first = false;
        AppendNumber(out, static_cast<std::int64_t>(component), format, culture, 32);
    }
    out += suffix;
    return out;
}

} // namespace engine::detail
