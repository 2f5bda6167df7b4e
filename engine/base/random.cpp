/*
 * Produces random numbers from two unrelated sources: one process-wide xorshift state, and objects
 * that each carry their own table of lagged values. Random's draws all pass through NextUInt32 and
 * advance the shared state by one step, so saving and restoring that state replays them.
 * StandardRandom's draws all pass through InternalSample, and its bounded forms check their
 * arguments first, so a rejected call leaves the sequence where it was. The order and number of
 * draws are part of the result: an extra or skipped draw changes every later value.
 */
#include "engine/base/random.h"

#include "engine/base/error.h"
#include "engine/base/numeric.h"

#include <algorithm>
#include <random>

namespace engine {

namespace {

// The added i + 1 keeps the state from being all zero: seed 0 gives s[0] = 0 but s[1] = 1.
Random::State MakeState(std::int32_t seed) {
    std::uint32_t s[4];
    s[0] = static_cast<std::uint32_t>(seed);
    for (std::uint32_t i = 0; i < 3; ++i)
        s[i + 1] = 1812433253u * (s[i] ^ (s[i] >> 30)) + i + 1;
    return {s[0], s[1], s[2], s[3]};
}

Random::State gState = MakeState(Random::kDefaultSeed);

} // namespace

void Random::InitState(std::int32_t seed) {
    gState = MakeState(seed);
}

Random::State Random::GetState() {
    return gState;
}

void Random::SetState(State state) {
    gState = state;
}

void Random::ResetForTesting() {
    InitState(kDefaultSeed);
}

std::uint32_t Random::NextUInt32() {
    // t has to be taken before the shift below overwrites s0.
    const std::uint32_t t = gState.s0 ^ (gState.s0 << 11);
    gState.s0 = gState.s1;
    gState.s1 = gState.s2;
    gState.s2 = gState.s3;
    gState.s3 = gState.s3 ^ (gState.s3 >> 19) ^ t ^ (t >> 8);
    return gState.s3;
}

float Random::Value() {
    constexpr float kMax = 8388607.0f; // 2^23 - 1: every quotient is exact enough and 1 is reached
    // Dropping 9 bits leaves 0 to 8388607, which a float holds exactly. The draw 0xe87b8324
    // becomes 7617985 / 8388607, about 0.908.
    return static_cast<float>(NextUInt32() >> 9) / kMax;
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    // The lerp form hits both ends exactly and cannot overflow for ranges wider than FLT_MAX.
    const float v = (1.0f - t) * minInclusive + t * maxInclusive;
    // Rounding in the lerp may step just past an end, hence the clamp. std::clamp needs lo <= hi,
    // so reversed arguments are sorted first.
    const float lo = std::min(minInclusive, maxInclusive);
    const float hi = std::max(minInclusive, maxInclusive);
    return std::clamp(v, lo, hi);
}

std::int32_t Random::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    const std::uint32_t r = NextUInt32();
    // For -5 to 5, hi - lo wraps round to 10; a draw with r % 10 = 2 then gives -3.
    const auto lo = static_cast<std::uint32_t>(minInclusive);
    const auto hi = static_cast<std::uint32_t>(maxExclusive);
    // Unsigned arithmetic: the width of any int32 range fits in 32 bits.
    if (minInclusive < maxExclusive)
        return static_cast<std::int32_t>(lo + r % (hi - lo));
    // Equal bounds must be caught before the last line, where lo - hi would be a zero divisor.
    if (minInclusive == maxExclusive)
        return minInclusive;
    // Counts down from the first argument: for (10, 3) the remainder is 0 to 6, giving 10 down to
    // 4.
    return static_cast<std::int32_t>(lo - r % (lo - hi));
}

// --- StandardRandom ---------------------------------------------------------------------------------

namespace {

constexpr std::int32_t kMBig = 2147483647;
constexpr std::int32_t kMSeed = 161803398;

// The original runs these steps in unchecked 32-bit arithmetic; unsigned arithmetic reproduces the
// wrap-around without signed overflow.
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The device's unsigned value may turn negative here; the seeded constructor accepts any int32.
std::int32_t DeviceSeed() {
    std::random_device device;
    return static_cast<std::int32_t>(device());
}

} // namespace

StandardRandom::StandardRandom() : StandardRandom(DeviceSeed()) {}

StandardRandom::StandardRandom(std::int32_t seed) {
    // Only the magnitude counts, so 5 and -5 give the same sequence. INT32_MIN cannot be negated
    // in 32 bits and uses INT32_MAX instead.
    const std::int32_t subtraction = seed == INT32_MIN ? INT32_MAX : (seed < 0 ? -seed : seed);
    std::int32_t mj = WrapSub(kMSeed, subtraction);
    _seedArray[55] = mj;
    std::int32_t mk = 1;
    int ii = 0;
    // Steps of 21 modulo 55 (21, 42, 8, ...) visit each index from 1 to 54 once, as 21 and 55
    // share no factor. Index 55 is already set and index 0 stays unused.
    for (int i = 1; i < 55; ++i) {
        ii += 21;
        if (ii >= 55)
            ii -= 55;
        _seedArray[ii] = mk;
        mk = WrapSub(mj, mk);
        if (mk < 0)
            mk = WrapAdd(mk, kMBig);
        mj = _seedArray[ii];
    }
    // Four mixing passes subtract the entry 31 places ahead, wrapping within 1 to 55: i = 1 uses
    // entry 32, i = 25 uses entry 1.
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            int n = i + 30;
            if (n >= 55)
                n -= 55;
            _seedArray[i] = WrapSub(_seedArray[i], _seedArray[1 + n]);
            if (_seedArray[i] < 0)
                _seedArray[i] = WrapAdd(_seedArray[i], kMBig);
        }
    }
    // The first draw therefore uses entries 1 and 22, and both indices advance together.
    _next = 0;
    _nextP = 21;
}

// Treats entries 1 to 55 as a ring: the difference of two entries is both the result and the
// replacement for the first. A result of kMBig is lowered by one, which keeps Sample below 1.
std::int32_t StandardRandom::InternalSample() {
    int next = _next + 1;
    if (next >= 56)
        next = 1;
    int nextP = _nextP + 1;
    if (nextP >= 56)
        nextP = 1;
    std::int32_t value = WrapSub(_seedArray[next], _seedArray[nextP]);
    if (value == kMBig)
        --value;
    if (value < 0)
        value = WrapAdd(value, kMBig);
    _seedArray[next] = value;
    _next = next;
    _nextP = nextP;
    return value;
}

double StandardRandom::Sample() {
    return InternalSample() * (1.0 / kMBig);
}

double StandardRandom::SampleForLargeRange() {
    std::int32_t result = InternalSample();
    // Doubles the resolution for ranges wider than 2^31 by drawing a sign.
    if (InternalSample() % 2 == 0)
        result = -result;
    // Shifts the signed draw to start at 0, then scales it below 1. With seed 42: (1434747710 +
    // 2147483646) / 4294967293, about 0.834.
    double d = result;
    d += INT32_MAX - 1;
    d /= 2.0 * INT32_MAX - 1;
    return d;
}

std::int32_t StandardRandom::Next() {
    return InternalSample();
}

std::int32_t StandardRandom::Next(std::int32_t maxExclusive) {
    if (maxExclusive < 0)
        throw ArgumentOutOfRangeError("maxValue", "'maxValue' must be greater than zero. (Parameter 'maxValue')");
    return SaturatingCast<std::int32_t>(Sample() * maxExclusive);
}

std::int32_t StandardRandom::Next(std::int32_t minInclusive, std::int32_t maxExclusive) {
    if (minInclusive > maxExclusive) {
        throw ArgumentOutOfRangeError("minValue", "'minValue' cannot be greater than maxValue. (Parameter 'minValue')");
    }
    // Needs 64 bits, as the width can reach 2^32 - 1.
    const std::int64_t range = static_cast<std::int64_t>(maxExclusive) - minInclusive;
    if (range <= INT32_MAX) {
        // Truncation comes before the minimum is added, so it rounds towards the minimum and not
        // towards zero: 0.1409 * 20 gives 2, and 2 - 10 = -8, where truncating -7.18 would give
        // -7.
        return static_cast<std::int32_t>(SaturatingCast<std::int64_t>(Sample() * static_cast<double>(range)) +
                                         minInclusive);
    }
    return static_cast<std::int32_t>(SaturatingCast<std::int64_t>(SampleForLargeRange() * static_cast<double>(range)) +
                                     minInclusive);
}

double StandardRandom::NextDouble() {
    return Sample();
}

} // namespace engine
