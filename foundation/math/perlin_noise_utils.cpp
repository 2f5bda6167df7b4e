/*
 * Mixes the noise at a point with the mean of that sample and its three mirror samples inside one
 * loop, and the further the point lies from 0.5 on either axis, the more the mean counts.
 */
#include "foundation/math/perlin_noise_utils.h"

#include "engine/math/mathf.h"
#include "engine/math/noise.h"

#include <cmath>

namespace Kestrov::EngineExtension::PerlinNoiseUtils {

float SeamlessPerlinNoise(const engine::Vector2& coord, float loopSize, const engine::Vector2& loopOffset) {
    // Mathf's Max and Min (not std's): a NaN size becomes the smallest loop, a NaN weight 1.
    const float size = engine::Mathf::Max(loopSize, 0.0001f);
    // With x = 7 and size 4, u is 1.75 and fu 0.75, so the samples lie at ox + 3 and, mirrored, at
    // ox + 1.
    const float u = coord.x / size;
    const float v = coord.y / size;
    const float fu = u - std::trunc(u);
    const float fv = v - std::trunc(v);
    const float ox = loopOffset.x;
    const float oy = loopOffset.y;
    const float a = engine::PerlinNoise(ox + size * fu, oy + size * fv);
    const float b = engine::PerlinNoise(ox + size * (1.0f - fu), oy + size * (1.0f - fv));
    const float c = engine::PerlinNoise(ox + size * (1.0f - fu), oy + size * fv);
    const float d = engine::PerlinNoise(ox + size * fu, oy + size * (1.0f - fv));
    // At size 1 with fu = fv = 0.25 this is (0.5 + 0.5) * 0.5 = 0.5, halfway from a to the mean.
    const float weight =
        engine::Mathf::Min((2.0f * std::fabs(size * fu - 0.5f) + 2.0f * std::fabs(size * fv - 0.5f)) * 0.5f, 1.0f);
    return a + ((a + b + c + d) * 0.25f - a) * weight;
}

float SeamlessPerlinNoise(float x, float y, float loopSize, float offsetX, float offsetY) {
    return SeamlessPerlinNoise(engine::Vector2(x, y), loopSize, engine::Vector2(offsetX, offsetY));
}

} // namespace Kestrov::EngineExtension::PerlinNoiseUtils
