#pragma once
// AnimationCurve: a float function of time given by keyframes, cubic Hermite between neighbouring keys.
//
// Choices:
// - Keys are kept sorted by time; two keys never share a time (AddKey refuses a duplicate time with -1, SetKeys and
//   the constructor keep the first of equal times). A NaN key time throws ArgumentError ("keys" or "key").
// - Tangents are slopes (value per unit time). An infinite tangent on either side of a segment makes it a step: the
//   segment holds the left key's value.
// - Key weights (weighted Bezier tangents) are not supported: every segment is a plain cubic Hermite.
// - Outside the keys, preWrapMode (before the first) and postWrapMode (after the last) apply: Clamp, Once,
//   ClampForever and Default hold the end key's value; Loop repeats the key range; PingPong mirrors it. A curve
//   without keys evaluates to 0, one key to its value.
// - AddKey(time, value) gives the new key the slope through its neighbours (one-sided at an end, 0 when alone).

#include <vector>

namespace engine {

template <class T>
class TypeBuilder;

enum class WrapMode : int {
    Default = 0,
    Once = 1,
    Clamp = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float timeValue, float valueValue) : time(timeValue), value(valueValue) {}
    constexpr Keyframe(float timeValue, float valueValue, float inTangentValue, float outTangentValue)
        : time(timeValue), value(valueValue), inTangent(inTangentValue), outTangent(outTangentValue) {}
};

constexpr bool operator==(const Keyframe& a, const Keyframe& b) {
    return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent && a.outTangent == b.outTangent;
}

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd); one key when the times are equal.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends; one key when the times are equal.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;

    // The index of the new key, or -1 when a key with that time exists.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value);
    // Replaces key index by key (re-sorting); the new index, or -1 (nothing changed) when another key has its time.
    // A bad index throws ArgumentOutOfRangeError("index").
    int MoveKey(int index, const Keyframe& key);
    // A bad index throws ArgumentOutOfRangeError("index").
    void RemoveKey(int index);
    const std::vector<Keyframe>& keys() const noexcept { return _keys; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const noexcept { return static_cast<int>(_keys.size()); }
    // A bad index throws IndexOutOfRangeError.
    const Keyframe& operator[](int index) const;

    WrapMode preWrapMode() const noexcept { return _preWrapMode; }
    WrapMode postWrapMode() const noexcept { return _postWrapMode; }
    void SetPreWrapMode(WrapMode mode) noexcept { _preWrapMode = mode; }
    void SetPostWrapMode(WrapMode mode) noexcept { _postWrapMode = mode; }

    friend bool operator==(const AnimationCurve& a, const AnimationCurve& b) = default;

    // After a read of stored data: the keys are sorted again and a repeated time keeps its first key.
    void OnAfterDeserialize() { SetKeys(std::move(_keys)); }

private:
    float EvaluateInside(float time) const;

    // Stored as a record (engine/reflect/math_traits.h).
    friend void ReflectAnimationCurve(TypeBuilder<AnimationCurve>& type);

    std::vector<Keyframe> _keys;
    WrapMode _preWrapMode = WrapMode::ClampForever;
    WrapMode _postWrapMode = WrapMode::ClampForever;
};

} // namespace engine
