#pragma once
// Gradient: a colour as a function of a time in [0, 1], given by colour keys and alpha keys (at most 8 of each).
//
// Choices:
// - A new Gradient is white and opaque: colour keys white at 0 and 1, alpha keys 1 at 0 and 1.
// - SetKeys sorts the keys by time (stably) and clamps their times into [0, 1]. More than 8 keys of a kind throw
//   ArgumentError ("colorKeys" or "alphaKeys"), as does a NaN time; an empty list is allowed and then evaluates to
//   white (colour) or 1 (alpha).
// - Blend: before the first key its value, after the last key its value, in between the linear blend of the two
//   neighbouring keys (colour per channel, in the stored space).
// - Fixed: the value of the first key whose time is at or after the time (the last key's past the end), so each key
//   holds its value over the stretch that ends at it.
// - Colour and alpha are evaluated independently; the colour keys' own alpha is ignored.

#include "engine/math/color.h"

#include <vector>

namespace engine {

enum class GradientMode : int {
    Blend = 0,
    Fixed = 1,
};

struct GradientColorKey {
    Color color;
    float time = 0.0f;

    constexpr GradientColorKey() = default;
    constexpr GradientColorKey(const Color& colorValue, float timeValue) : color(colorValue), time(timeValue) {}
};

struct GradientAlphaKey {
    float alpha = 0.0f;
    float time = 0.0f;

    constexpr GradientAlphaKey() = default;
    constexpr GradientAlphaKey(float alphaValue, float timeValue) : alpha(alphaValue), time(timeValue) {}
};

class Gradient {
public:
    static constexpr int kMaxKeys = 8;

    Gradient();

    Color Evaluate(float time) const;

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const noexcept { return _colorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const noexcept { return _alphaKeys; }
    void SetColorKeys(std::vector<GradientColorKey> colorKeys);
    void SetAlphaKeys(std::vector<GradientAlphaKey> alphaKeys);
    GradientMode mode() const noexcept { return _mode; }
    void SetMode(GradientMode mode) noexcept { _mode = mode; }

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
    GradientMode _mode = GradientMode::Blend;
};

} // namespace engine
