#pragma once
// 2D gradient noise.
//
// Choices: improved Perlin noise (quintic fade, gradients hashed through a permutation table) on the integer
// lattice, with eight unit gradients at 45 degree steps and our own fixed permutation of 0..255 (built at compile
// time from a fixed linear congruential shuffle), so the values are stable across runs, builds and machines. The
// raw noise lies in [-sqrt(2)/2, sqrt(2)/2]; it is scaled to [0, 1] and clamped there. The value on every lattice
// point is exactly 0.5 (also for infinite or NaN coordinates), and the pattern repeats every 256 units in each axis.

namespace engine {

float PerlinNoise(float x, float y);

} // namespace engine
