/*
 * Keeps keyframes sorted by strictly rising time and evaluates the curve through them. The
 * constructor and SetKeys normalise a whole list, while AddKey and MoveKey keep the order one key
 * at a time; evaluation relies on it for its end tests and binary search. Evaluate settles empty,
 * NaN and single-key cases and maps an outside time by the wrap mode, then EvaluateInside finds
 * the segment and blends it.
 */
#include "engine/math/animation_curve.h"

#include "engine/base/error.h"
#include "engine/math/mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Strict comparison, as the sort and AddKey's binary search require; keys with equal times count
// as equivalent whatever their values.
bool EarlierKey(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// A NaN time has no place in the order (and would break the sort).
void CheckTime(const Keyframe& key, const char* paramName) {
    if (key.time != key.time) {
        throw ArgumentError("A keyframe time must not be NaN.", paramName);
    }
}

// Sorted by time, the first of equal times kept.
void Normalise(std::vector<Keyframe>& keys) {
    for (const Keyframe& key : keys) {
        CheckTime(key, "keys");
    }
    // Must be stable: unique keeps the first of each run, so equal times have to stay in input
    // order. Times 3, 1, 3 with values 3, 1, 99 end as time 1 and then time 3 with value 3.
    std::stable_sort(keys.begin(), keys.end(), EarlierKey);
    keys.erase(
        std::unique(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
        keys.end());
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    Normalise(_keys);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would make the slope below divide by zero.
    if (timeStart == timeEnd) {
        return AnimationCurve({Keyframe(timeStart, valueStart)});
    }
    // With both inner tangents equal to the slope, the cubic reduces to a straight line; (0, 0) to
    // (2, 4) gives 2. The outer tangents come into use only if a key is later added beyond that
    // end.
    const float tangent = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, tangent), Keyframe(timeEnd, valueEnd, tangent, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) {
        return AnimationCurve({Keyframe(timeStart, valueStart)});
    }
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, 0.0f), Keyframe(timeEnd, valueEnd, 0.0f, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0.0f;
    }
    // True only for NaN, which would otherwise fail the range test and fall through to the wrap
    // modes.
    if (time != time) {
        return time;
    }
    if (_keys.size() == 1) {
        return _keys.front().value;
    }
    const Keyframe& first = _keys.front();
    const Keyframe& last = _keys.back();
    if (time >= first.time && time <= last.time) {
        return EvaluateInside(time);
    }
    const WrapMode mode = time < first.time ? _preWrapMode : _postWrapMode;
    // Above zero, since there are at least two keys here and no two share a time.
    const float range = last.time - first.time;
    switch (mode) {
    case WrapMode::Loop:
        // The offset is wrapped relative to the first key. For keys at 2 and 4, time 5 is offset
        // 3, which repeats to 1 and gives time 3.
        return EvaluateInside(first.time + Mathf::Repeat(time - first.time, range));
    case WrapMode::PingPong:
        return EvaluateInside(first.time + Mathf::PingPong(time - first.time, range));
    default:
        return time < first.time ? first.value : last.value;
    }
}

float AnimationCurve::EvaluateInside(float time) const {
    if (time <= _keys.front().time) {
        return _keys.front().value;
    }
    if (time >= _keys.back().time) {
        return _keys.back().value;
    }
    // The first key after time exists and is not the first key, by the two tests above.
    const auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    // Only the two tangents facing this segment count. The blend can't take an infinite one: at s
    // = 0 its weight is 0, and 0 times infinity is NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) {
        return k0.value;
    }
    // Tangents are per unit of time but s runs from 0 to 1, so the blend multiplies them by dt.
    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    CheckTime(key, "key");
    // Finds the first key not earlier than the new one, the only place where a key of equal time
    // can be.
    const auto at = std::lower_bound(_keys.begin(), _keys.end(), key, EarlierKey);
    if (at != _keys.end() && at->time == key.time) {
        return -1;
    }
    const auto inserted = _keys.insert(at, key);
    return static_cast<int>(inserted - _keys.begin());
}

// Only the new key's tangents are set; its neighbours keep theirs. Adding (1, 1) between (0, 0)
// and (2, 4) gives slope (4 - 0) / (2 - 0) = 2.
int AnimationCurve::AddKey(float time, float value) {
    const int index = AddKey(Keyframe(time, value));
    if (index < 0) {
        return index;
    }
    const std::size_t i = static_cast<std::size_t>(index);
    const bool hasPrev = i > 0;
    const bool hasNext = i + 1 < _keys.size();
    float slope = 0.0f;
    if (hasPrev && hasNext) {
        slope = (_keys[i + 1].value - _keys[i - 1].value) / (_keys[i + 1].time - _keys[i - 1].time);
    } else if (hasPrev) {
        slope = (value - _keys[i - 1].value) / (time - _keys[i - 1].time);
    } else if (hasNext) {
        slope = (_keys[i + 1].value - value) / (_keys[i + 1].time - time);
    }
    _keys[i].inTangent = slope;
    _keys[i].outTangent = slope;
    return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) {
        throw ArgumentOutOfRangeError("index");
    }
    CheckTime(key, "key");
    // Runs before the erase, so returning -1 leaves the curve intact. The moved key itself is
    // skipped, which lets it keep its time and change only its value or tangents.
    for (std::size_t i = 0; i < _keys.size(); ++i) {
        if (static_cast<int>(i) != index && _keys[i].time == key.time) {
            return -1;
        }
    }
    _keys.erase(_keys.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) {
        throw ArgumentOutOfRangeError("index");
    }
    _keys.erase(_keys.begin() + index);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // Normalises the argument first, so a NaN time throws before _keys is assigned.
    Normalise(keys);
    _keys = std::move(keys);
}

const Keyframe& AnimationCurve::operator[](int index) const {
    if (index < 0 || index >= length()) {
        throw IndexOutOfRangeError();
    }
    return _keys[static_cast<std::size_t>(index)];
}

} // namespace engine
