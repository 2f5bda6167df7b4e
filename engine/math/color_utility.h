#pragma once
// ColorUtility: HTML colour codes.
//
// Accepted by the parser: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hexadecimal digits of either case; a single
// digit n stands for nn, and a missing alpha is FF), and these colour names, in any letter case and without '#':
// red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white, silver, grey, black, orange, brown,
// maroon, green, olive, navy, teal, aqua, magenta. Nothing else is accepted: no surrounding white space (callers
// trim), no '#' before a name, no other lengths. The channels are the bytes divided by 255. On failure the output
// colour is left unchanged.
// The writers give uppercase hexadecimal without '#', from the colour converted to Color32 (clamped and rounded).

#include "engine/math/color.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct ColorUtility {
    static bool TryParseHtmlString(std::string_view htmlString, Color& color);
    static std::optional<Color> ParseHtmlString(std::string_view htmlString);
    // "RRGGBB".
    static std::string ToHtmlStringRGB(const Color& color);
    // "RRGGBBAA".
    static std::string ToHtmlStringRGBA(const Color& color);
};

} // namespace engine
