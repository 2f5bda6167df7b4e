#pragma once
// Color (four 32-bit float channels, nominally 0..1) and Color32 (four 8-bit channels). See fwd.h for the
// module-wide choices.
//
// Choices:
// - Color to Color32 (implicit, as the original): each channel is clamped to [0, 1] (NaN gives 0), multiplied by 255
//   and rounded to the nearest integer, halves to even (std::nearbyint): 0.5 gives 128, 0.498 gives 127.
//   Color32 to Color (implicit): each byte divided by 255.
// - Color and Vector4 convert only explicitly; implicit conversions both ways would make every mixed arithmetic
//   expression pick one silently.
// - == on Color is approximate, as Vector4's (squared difference below 1e-10); on Color32 it is exact.
// - HSVToRGB wraps the hue into [0, 1); RGBToHSV gives the hue in [0, 1), 0 for greys.

#include "engine/math/vector4.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Culture;
struct Color;

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}

    // "RGBA(255, 128, 0, 255)".
    std::string ToString() const;
    std::string ToString(std::string_view format) const;
};

constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float rValue, float gValue, float bValue, float aValue = 1.0f)
        : r(rValue), g(gValue), b(bValue), a(aValue) {}
    constexpr Color(const Color32& c) // NOLINT: implicit as in the original
        : r(static_cast<float>(c.r) / 255.0f), g(static_cast<float>(c.g) / 255.0f), b(static_cast<float>(c.b) / 255.0f),
          a(static_cast<float>(c.a) / 255.0f) {}
    constexpr explicit Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    operator Color32() const; // NOLINT: implicit as in the original
    constexpr explicit operator Vector4() const { return {r, g, b, a}; }

    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color white;
    static const Color black;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color grey;
    static const Color clear;

    // 0.299 r + 0.587 g + 0.114 b.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float maxColorComponent() const {
        const float rg = r > g ? r : g;
        return rg > b ? rg : b;
    }
    constexpr bool ExactlyEquals(const Color& other) const {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }

    // "RGBA(1.000, 0.500, 0.000, 1.000)": each channel in "F3", invariant culture.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

    static Color Lerp(const Color& x, const Color& y, float t);
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Alpha 1. Without hdr each channel is clamped to [0, 1].
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);
    static void RGBToHSV(const Color& rgbColor, float& h, float& s, float& v);
};

inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(const Color& x, float d) {
    return {x.r * d, x.g * d, x.b * d, x.a * d};
}
constexpr Color operator*(float d, const Color& x) {
    return {x.r * d, x.g * d, x.b * d, x.a * d};
}
constexpr Color operator/(const Color& x, float d) {
    return {x.r / d, x.g / d, x.b / d, x.a / d};
}

// Approximate, as Vector4's ==.
constexpr bool operator==(const Color& x, const Color& y) {
    return Vector4(x) == Vector4(y);
}

std::string FormatValue(const Color& value, std::string_view format, const Culture& culture);
std::string FormatValue(const Color32& value, std::string_view format, const Culture& culture);

} // namespace engine
