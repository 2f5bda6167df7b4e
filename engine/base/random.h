#pragma once
// The engine's random generator and a separate seedable "standard" generator object.
//
// Random (static, main thread only; not thread-safe by design):
// - xorshift128 (Marsaglia): t = s0 ^ (s0 << 11); (s0, s1, s2) = (s1, s2, s3);
//   s3 = s3 ^ (s3 >> 19) ^ t ^ (t >> 8); the draw is the new s3.
// - InitState(seed): s0 = seed (as 32-bit unsigned), s[i+1] = 1812433253 * (s[i] ^ (s[i] >> 30)) + i + 1
//   for i = 0, 1, 2 (mod 2^32). At start-up and after ResetForTesting the state is InitState(0)
//   (kDefaultSeed), so runs are reproducible unless the application seeds from the time.
// - Value(): the draw's top 23 bits divided by 2^23 - 1, as float: [0, 1] with both ends reachable.
// - Range(float a, float b): t = Value(), (1 - t) * a + t * b in float, kept within [min(a,b), max(a,b)];
//   both ends are included and a > b simply gives a value between them.
// - Range(int a, int b): one draw r; a < b gives a + r mod (b - a), in [a, b); a == b gives a (the draw
//   is still consumed); a > b gives a - r mod (a - b), in (b, a]. The modulo bias (below 2^-32 * range)
//   is accepted for the sake of a simple, reproducible rule.
// - No std:: distributions: their output differs between standard library versions.
//
// StandardRandom: the managed runtime's seeded subtractive generator (Knuth's algorithm with 55
// lagged values, MBIG = 2^31 - 1, MSEED = 161803398, and that runtime's exact seeding and draw
// rules, int32 wrap-around included), so a seed gives the same sequence as the original.
// Next() is in [0, 2^31 - 1), NextDouble() = Next() / (2^31 - 1) in [0, 1).

#include <array>
#include <cstdint>

namespace engine {

class Random {
public:
    static constexpr std::int32_t kDefaultSeed = 0;

    struct State {
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        bool operator==(const State&) const = default;
    };

    static void InitState(std::int32_t seed);
    static State GetState();
    // Any state is accepted; the all-zero state (never made by InitState) draws 0 for ever.
    static void SetState(State state);

    static float Value();
    static float Range(float minInclusive, float maxInclusive);
    static std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
    // One raw 32-bit draw (the basis of the others).
    static std::uint32_t NextUInt32();

    static void ResetForTesting();
};

class StandardRandom {
public:
    // Seeded from std::random_device.
    StandardRandom();
    explicit StandardRandom(std::int32_t seed);

    // [0, INT32_MAX)
    std::int32_t Next();
    // [0, maxExclusive); 0 when maxExclusive is 0. ArgumentOutOfRangeError("maxValue") when negative.
    std::int32_t Next(std::int32_t maxExclusive);
    // [minInclusive, maxExclusive); minInclusive when equal. ArgumentOutOfRangeError("minValue") when min > max.
    std::int32_t Next(std::int32_t minInclusive, std::int32_t maxExclusive);
    // [0, 1)
    double NextDouble();

private:
    std::int32_t InternalSample();
    double Sample();
    double SampleForLargeRange();

    std::array<std::int32_t, 56> _seedArray{};
    int _next = 0;
    int _nextP = 21;
};

} // namespace engine
