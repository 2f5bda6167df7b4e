/*
 * Computes repeatable 2D gradient noise from a permutation table built at compile time. A point is
 * split into a lattice cell and an offset within it, the cell's four corners are hashed to
 * gradients, and their contributions are blended with smoothed weights. The table is constant, so
 * calls share no mutable state.
 */
#include "engine/math/noise.h"

#include "engine/base/numeric.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 512> MakePermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) {
        p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }
    std::uint32_t state = 0x5EED1234u;
    // Fisher-Yates shuffle from the top down. Changing the seed, the constants or the order of
    // swaps changes every table-based noise value.
    for (int i = 255; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        // The low bits of a generator modulo 2^32 repeat after short periods, so the lowest eight
        // are dropped.
        const int j = static_cast<int>((state >> 8) % static_cast<std::uint32_t>(i + 1));
        const std::uint8_t swap = p[static_cast<std::size_t>(i)];
        p[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(j)];
        p[static_cast<std::size_t>(j)] = swap;
    }
    // The second copy lets the lookups run past 255 without masking: the largest index is 255 +
    // 255 + 1 = 511.
    std::array<std::uint8_t, 512> doubled{};
    for (std::size_t i = 0; i < 512; ++i) {
        doubled[i] = p[i & 255];
    }
    return doubled;
}

constexpr std::array<std::uint8_t, 512> kPerm = MakePermutation();

constexpr double kDiag = 0.70710678118654752440;
constexpr double kGradX[8] = {1.0, -1.0, 0.0, 0.0, kDiag, -kDiag, kDiag, -kDiag};
constexpr double kGradY[8] = {0.0, 0.0, 1.0, -1.0, kDiag, kDiag, -kDiag, -kDiag};

// First and second derivatives are zero at 0 and 1, so neighbouring cells join smoothly.
double Fade(double t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

double Grad(std::uint8_t hash, double dx, double dy) {
    const int g = hash & 7;
    return kGradX[g] * dx + kGradY[g] * dy;
}

double Mix(double a, double b, double t) {
    return a + (b - a) * t;
}

} // namespace

float PerlinNoise(float x, float y) {
    // Floats beyond 2^24 are all lattice points (value 0.5); infinity and NaN take that limit too.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return 0.5f;
    }
    const double fx = std::floor(static_cast<double>(x));
    const double fy = std::floor(static_cast<double>(y));
    const double dx = static_cast<double>(x) - fx;
    const double dy = static_cast<double>(y) - fy;
    // The mask also wraps negative cells: x = -2.3 has floor -3 and offset 0.7, and -3 & 255 =
    // 253.
    const int xi = static_cast<int>(SaturatingCast<std::int64_t>(fx) & 255);
    const int yi = static_cast<int>(SaturatingCast<std::int64_t>(fy) & 255);

    const int a = kPerm[static_cast<std::size_t>(xi)];
    const int b = kPerm[static_cast<std::size_t>(xi + 1)];
    const std::uint8_t aa = kPerm[static_cast<std::size_t>(a + yi)];
    const std::uint8_t ab = kPerm[static_cast<std::size_t>(a + yi + 1)];
    const std::uint8_t ba = kPerm[static_cast<std::size_t>(b + yi)];
    const std::uint8_t bb = kPerm[static_cast<std::size_t>(b + yi + 1)];

    const double u = Fade(dx);
    const double v = Fade(dy);
    // Offsets are measured from each corner, hence the - 1.0 on the far sides.
    const double bottom = Mix(Grad(aa, dx, dy), Grad(ba, dx - 1.0, dy), u);
    const double top = Mix(Grad(ab, dx, dy - 1.0), Grad(bb, dx - 1.0, dy - 1.0), u);
    const double n = Mix(bottom, top, v);

    // sqrt(2)/2 bounds 2D gradient noise with unit gradients; map that range onto [0, 1].
    double result = 0.5 + n * kDiag;
    // Rounding can push the extremes just outside the range.
    if (result < 0.0) {
        result = 0.0;
    } else if (result > 1.0) {
        result = 1.0;
    }
    return static_cast<float>(result);
}

} // namespace engine
