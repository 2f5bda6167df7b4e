/*
 * Parses HTML colour text and writes colours back as hexadecimal. A leading '#' decides the path:
 * with it the rest must be hexadecimal digits, without it the whole text must match a name in a
 * fixed table, and neither path falls back on the other. Both paths produce a Color32 first, which
 * is then widened to a Color. The writers go the other way, through the clamping and rounding
 * conversion to Color32.
 */
#include "engine/math/color_utility.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

// The name must be lower case, because the comparison folds only the input text.
struct NamedColor {
    std::string_view name;
    Color32 color;
};

// The array size must equal the number of entries: a spare slot would have an empty name, and
// empty input would match it. Some names share a colour, such as cyan and aqua. Green and yellow
// here differ from Color::green and Color::yellow: green is (0, 128, 0), while the constant has
// full green.
constexpr std::array<NamedColor, 22> kNamedColors = {{
    {"red", {0xFF, 0x00, 0x00, 0xFF}},       {"cyan", {0x00, 0xFF, 0xFF, 0xFF}},
    {"blue", {0x00, 0x00, 0xFF, 0xFF}},      {"darkblue", {0x00, 0x00, 0xA0, 0xFF}},
    {"lightblue", {0xAD, 0xD8, 0xE6, 0xFF}}, {"purple", {0x80, 0x00, 0x80, 0xFF}},
    {"yellow", {0xFF, 0xFF, 0x00, 0xFF}},    {"lime", {0x00, 0xFF, 0x00, 0xFF}},
    {"fuchsia", {0xFF, 0x00, 0xFF, 0xFF}},   {"white", {0xFF, 0xFF, 0xFF, 0xFF}},
    {"silver", {0xC0, 0xC0, 0xC0, 0xFF}},    {"grey", {0x80, 0x80, 0x80, 0xFF}},
    {"black", {0x00, 0x00, 0x00, 0xFF}},     {"orange", {0xFF, 0xA5, 0x00, 0xFF}},
    {"brown", {0xA5, 0x2A, 0x2A, 0xFF}},     {"maroon", {0x80, 0x00, 0x00, 0xFF}},
    {"green", {0x00, 0x80, 0x00, 0xFF}},     {"olive", {0x80, 0x80, 0x00, 0xFF}},
    {"navy", {0x00, 0x00, 0x80, 0xFF}},      {"teal", {0x00, 0x80, 0x80, 0xFF}},
    {"aqua", {0x00, 0xFF, 0xFF, 0xFF}},      {"magenta", {0xFF, 0x00, 0xFF, 0xFF}},
}};

// Gives 0 to 15, or -1 for any other character, which callers must test for before using the
// value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool EqualsIgnoreCase(std::string_view text, std::string_view lowerName) {
    // Equal lengths also keep lowerName[i] within range in the loop below.
    if (text.size() != lowerName.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Folds only A to Z, so the result does not depend on the locale.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != lowerName[i]) {
            return false;
        }
    }
    return true;
}

// Takes at most 8 digits, the size of values; the caller checks this first. Empty input skips the
// loop and is rejected by the switch.
std::optional<Color32> ParseHex(std::string_view digits) {
    std::array<int, 8> values{};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        values[i] = HexDigit(digits[i]);
        if (values[i] < 0) {
            return std::nullopt;
        }
    }
    // Alpha starts opaque and is overwritten only when 4 or 8 digits are given.
    std::array<std::uint8_t, 4> channels{0, 0, 0, 0xFF};
    switch (digits.size()) {
    case 3:
    case 4:
        for (std::size_t i = 0; i < digits.size(); ++i) {
            // Multiplying by 17 repeats the digit: A is 10, and 170 is AA.
            channels[i] = static_cast<std::uint8_t>(values[i] * 17);
        }
        break;
    case 6:
    case 8:
        for (std::size_t i = 0; i < digits.size() / 2; ++i) {
            // Each pair is high digit first: "80" gives 8 * 16 + 0 = 128.
            channels[i] = static_cast<std::uint8_t>(values[2 * i] * 16 + values[2 * i + 1]);
        }
        break;
    default:
        return std::nullopt;
    }
    return Color32{channels[0], channels[1], channels[2], channels[3]};
}

// Writes both digits even for small values, so 10 becomes "0A" and the output length stays fixed.
void AppendHexByte(std::string& out, std::uint8_t value) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    out.push_back(kDigits[value >> 4]);
    out.push_back(kDigits[value & 0x0F]);
}

} // namespace

std::optional<Color> ColorUtility::ParseHtmlString(std::string_view htmlString) {
    // The empty test comes first because front() on an empty view is undefined.
    if (!htmlString.empty() && htmlString.front() == '#') {
        const std::string_view digits = htmlString.substr(1);
        // Must come before ParseHex, which would otherwise write past its array.
        if (digits.size() > 8) {
            return std::nullopt;
        }
        if (const std::optional<Color32> parsed = ParseHex(digits)) {
            return Color{*parsed};
        }
        // Bad digits end the search here, so "#red" is not looked up as a name.
        return std::nullopt;
    }
    for (const NamedColor& named : kNamedColors) {
        if (EqualsIgnoreCase(htmlString, named.name)) {
            return Color{named.color};
        }
    }
    return std::nullopt;
}

bool ColorUtility::TryParseHtmlString(std::string_view htmlString, Color& color) {
    if (const std::optional<Color> parsed = ParseHtmlString(htmlString)) {
        color = *parsed;
        return true;
    }
    return false;
}

std::string ColorUtility::ToHtmlStringRGB(const Color& color) {
    // Converting once clamps and rounds all the channels: 0.5 becomes 128, written as "80".
    const Color32 c = color;
    std::string out;
    out.reserve(6);
    AppendHexByte(out, c.r);
    AppendHexByte(out, c.g);
    AppendHexByte(out, c.b);
    return out;
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& color) {
    const Color32 c = color;
    std::string out;
    out.reserve(8);
    AppendHexByte(out, c.r);
    AppendHexByte(out, c.g);
    AppendHexByte(out, c.b);
    AppendHexByte(out, c.a);
    return out;
}

} // namespace engine
