/*
 * Converts float colours to bytes, to and from hue, saturation and value, and to text. Byte
 * conversion sends each channel through one helper that clamps and rounds, and the ToString
 * methods go through FormatValue with the invariant culture. The functions keep no state, so each
 * result depends on the arguments alone.
 */
#include "engine/math/color.h"

#include "engine/base/culture.h"
#include "engine/base/numeric.h"
#include "engine/math/component_format.h"
#include "engine/math/mathf.h"

#include <cmath>

namespace engine {
namespace {

std::uint8_t ToByte(float channel) {
    // Clamp01 lets NaN through; it must give 0.
    const float clamped = channel != channel ? 0.0f : Mathf::Clamp01(channel);
    // nearbyint follows the current floating-point rounding mode; halves go to even only in the
    // default mode.
    return SaturatingCast<std::uint8_t>(std::nearbyint(clamped * 255.0f));
}

} // namespace

Color::operator Color32() const {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

// Clamping t keeps the result between x and y; LerpUnclamped extrapolates outside that range.
Color Color::Lerp(const Color& x, const Color& y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color result{v, v, v, 1.0f};
    // With zero saturation the hue is not read and the grey set above stands.
    if (s != 0.0f) {
        // Subtracting the floor wraps negative hues too: -0.25 becomes 0.75, then 4.5, which is
        // sector 4 with f = 0.5.
        const float hue = (h - std::floor(h)) * 6.0f;
        const float sector = std::floor(hue);
        const float f = hue - sector;
        // p is the lowest channel; across a sector q falls from v towards p while t rises from p
        // towards v. For h = 1/12 and s = v = 1, hue is 0.5 in sector 0, so p = 0, t = 0.5 and the
        // result is (1, 0.5, 0).
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        switch (SaturatingCast<int>(sector)) {
        case 0:
            result = {v, t, p, 1.0f};
            break;
        case 1:
            result = {q, v, p, 1.0f};
            break;
        case 2:
            result = {p, v, t, 1.0f};
            break;
        case 3:
            result = {p, q, v, 1.0f};
            break;
        case 4:
            result = {t, p, v, 1.0f};
            break;
        default:
            result = {v, p, q, 1.0f};
            break;
        }
    }
    // With hdr a v above 1 is kept.
    if (!hdr) {
        result.r = Mathf::Clamp01(result.r);
        result.g = Mathf::Clamp01(result.g);
        result.b = Mathf::Clamp01(result.b);
    }
    return result;
}

void Color::RGBToHSV(const Color& rgbColor, float& h, float& s, float& v) {
    const float maxValue = rgbColor.maxColorComponent();
    const float minValue = Mathf::Min(Mathf::Min(rgbColor.r, rgbColor.g), rgbColor.b);
    const float delta = maxValue - minValue;
    v = maxValue;
    // The test avoids dividing by zero for black.
    s = maxValue > 0.0f ? delta / maxValue : 0.0f;
    // Greys leave here, before the divisions by delta; s and v are already set.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float hue = 0.0f;
    // On a tie the earlier branch wins: yellow has r equal to g, gives (1 - 0) / 1 = 1 and so a
    // hue of 1/6.
    if (maxValue == rgbColor.r) {
        hue = (rgbColor.g - rgbColor.b) / delta;
    } else if (maxValue == rgbColor.g) {
        // The offsets 2 and 4 put pure green at 2/6 and pure blue at 4/6 of the wheel.
        hue = 2.0f + (rgbColor.b - rgbColor.r) / delta;
    } else {
        hue = 4.0f + (rgbColor.r - rgbColor.g) / delta;
    }
    hue /= 6.0f;
    // Hues on the blue side of red come out negative: magenta gives -1/6, which becomes 5/6.
    if (hue < 0.0f) {
        hue += 1.0f;
    }
    h = hue;
}

std::string Color::ToString() const {
    return FormatValue(*this, {}, Culture::Invariant());
}

std::string Color::ToString(std::string_view format) const {
    return FormatValue(*this, format, Culture::Invariant());
}

std::string Color32::ToString() const {
    return FormatValue(*this, {}, Culture::Invariant());
}

std::string Color32::ToString(std::string_view format) const {
    return FormatValue(*this, format, Culture::Invariant());
}

std::string FormatValue(const Color& value, std::string_view format, const Culture& culture) {
    return detail::FormatComponents("RGBA(", {value.r, value.g, value.b, value.a}, ")", format, "F3", culture);
}

// This overload takes no default format, so an empty format is passed on as it is.
std::string FormatValue(const Color32& value, std::string_view format, const Culture& culture) {
    return detail::FormatComponents("RGBA(", {value.r, value.g, value.b, value.a}, ")", format, culture);
}

} // namespace engine
