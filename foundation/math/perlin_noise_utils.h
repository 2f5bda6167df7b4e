#pragma once
// Noise that repeats every loopSize in x and y, blended from four samples of the engine's 2D Perlin
// noise (engine::PerlinNoise, values in [0, 1]).
//
// Choice: the fractional parts are u minus u truncated towards zero (std::trunc, so they are negative
// for negative coordinates and no float-to-integer cast is involved).

#include "engine/math/vector2.h"

namespace Kestrov::EngineExtension::PerlinNoiseUtils {

float SeamlessPerlinNoise(const engine::Vector2& coord, float loopSize = 1.0f,
                          const engine::Vector2& loopOffset = engine::Vector2::zero);
float SeamlessPerlinNoise(float x, float y, float loopSize = 1.0f, float offsetX = 0.0f, float offsetY = 0.0f);

} // namespace Kestrov::EngineExtension::PerlinNoiseUtils
