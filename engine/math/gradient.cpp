/*
 * Stores colour keys and alpha keys as two separate lists and evaluates each at a given time. The
 * setters validate, clamp and sort a list before storing it, and evaluation relies on that order
 * for its binary search. One mode, shared by both lists, decides between blending and holding a
 * key.
 */
#include "engine/math/gradient.h"

#include "engine/base/error.h"
#include "engine/math/mathf.h"

#include <algorithm>

namespace engine {
namespace {

// Edits the list in place, so it must run before the list is stored. Key times outside [0, 1] are
// clamped, not rejected.
template <typename Key>
void PrepareKeys(std::vector<Key>& keys, const char* paramName) {
    if (keys.size() > static_cast<std::size_t>(Gradient::kMaxKeys)) {
        throw ArgumentError("A gradient holds at most 8 keys of each kind.", paramName);
    }
    for (Key& key : keys) {
        // NaN would pass through Clamp01 and break the ordering that the sort needs.
        if (key.time != key.time) {
            throw ArgumentError("A gradient key time must not be NaN.", paramName);
        }
        key.time = Mathf::Clamp01(key.time);
    }
    // A stable sort keeps keys with equal times in the order given, which fixes which colour comes
    // before and which after a sudden step.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The pair of keys around time and the blend factor between them, or the one key that holds in Fixed mode.
template <typename Key, typename Value, typename Get, typename Mix>
Value EvaluateKeys(const std::vector<Key>& keys, float time, GradientMode mode, Value fallback, Get get, Mix mix) {
    if (keys.empty()) {
        return fallback;
    }
    // A NaN time is read as 0, since it would make the comparisons below meaningless.
    if (time != time) {
        time = 0.0f;
    }
    // Finds the first key at or after time; the keys must already be sorted.
    const auto next =
        std::lower_bound(keys.begin(), keys.end(), time, [](const Key& key, float t) { return key.time < t; });
    // Past the last key its value holds.
    if (next == keys.end()) {
        return get(keys.back());
    }
    // In Fixed mode a key covers the stretch leading up to it: with keys at 0 and 1, time 0.25
    // gives the key at 1. Before the first key, or exactly on a key, there is nothing to blend.
    if (mode == GradientMode::Fixed || next == keys.begin() || next->time == time) {
        return get(*next);
    }
    const Key& before = *(next - 1);
    const float span = next->time - before.time;
    // With keys at 0.2 and 0.6, time 0.3 gives 0.1 / 0.4 = 0.25.
    const float f = span > 0.0f ? (time - before.time) / span : 1.0f;
    return mix(get(before), get(*next), f);
}

} // namespace

// The default is opaque white throughout; these keys are already in order and in range, so they
// skip PrepareKeys.
Gradient::Gradient()
    : _colorKeys{GradientColorKey(Color::white, 0.0f), GradientColorKey(Color::white, 1.0f)},
      _alphaKeys{GradientAlphaKey(1.0f, 0.0f), GradientAlphaKey(1.0f, 1.0f)} {}

Color Gradient::Evaluate(float time) const {
    Color color = EvaluateKeys(
        _colorKeys, time, _mode, Color::white, [](const GradientColorKey& key) { return key.color; },
        [](const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); });
    // Replaces the alpha that came from the colour keys, so alpha set on those has no effect.
    // Without alpha keys the result is opaque.
    color.a = EvaluateKeys(
        _alphaKeys, time, _mode, 1.0f, [](const GradientAlphaKey& key) { return key.alpha; },
        [](float a, float b, float t) { return Mathf::LerpUnclamped(a, b, t); });
    return color;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    // Both lists are prepared before either is stored, so an exception from one leaves the
    // gradient unchanged.
    PrepareKeys(colorKeys, "colorKeys");
    PrepareKeys(alphaKeys, "alphaKeys");
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
}

void Gradient::SetColorKeys(std::vector<GradientColorKey> colorKeys) {
    // Throws before the assignment, so a rejected list leaves the old keys in place.
    PrepareKeys(colorKeys, "colorKeys");
    _colorKeys = std::move(colorKeys);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> alphaKeys) {
    PrepareKeys(alphaKeys, "alphaKeys");
    _alphaKeys = std::move(alphaKeys);
}

} // namespace engine
