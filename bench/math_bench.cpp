// Per-frame math: the transform and interpolation paths every scene object takes.
#include "engine/math/matrix4x4.h"
#include "engine/math/noise.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

#include <benchmark/benchmark.h>

namespace {

// Each benchmark times one operation or a short chain and hands the result to DoNotOptimize, so
// the compiler cannot drop the work. The vector rotation and the point transform feed each result
// into the next iteration, which makes every call wait for the one before; the others compute
// results that are not fed back. Fixed inputs are built before the loop, so only the loop body is
// timed.
void BM_QuaternionRotateVector(benchmark::State& state) {
    const engine::Quaternion q = engine::Quaternion::Euler(10, 20, 30);
    engine::Vector3 v{1, 2, 3};
    for (auto _ : state) {
        v = q * v;
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_QuaternionRotateVector);

void BM_QuaternionEuler(benchmark::State& state) {
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.5f;
        benchmark::DoNotOptimize(engine::Quaternion::Euler(angle, angle * 0.5f, 10.0f));
    }
}
BENCHMARK(BM_QuaternionEuler);

void BM_QuaternionSlerp(benchmark::State& state) {
    const engine::Quaternion a = engine::Quaternion::Euler(10, 20, 30);
    const engine::Quaternion b = engine::Quaternion::Euler(80, -40, 5);
    float t = 0.0f;
    for (auto _ : state) {
        // The check comes before the step, so t climbs to just above 1, is passed to Slerp once at
        // that value, then restarts at 0.
        t = t > 1.0f ? 0.0f : t + 0.001f;
        benchmark::DoNotOptimize(engine::Quaternion::Slerp(a, b, t));
    }
}
BENCHMARK(BM_QuaternionSlerp);

void BM_MatrixTrsAndInverse(benchmark::State& state) {
    const engine::Quaternion q = engine::Quaternion::Euler(10, 20, 30);
    for (auto _ : state) {
        const engine::Matrix4x4 m = engine::Matrix4x4::TRS(engine::Vector3{1, 2, 3}, q, engine::Vector3{2, 2, 2});
        benchmark::DoNotOptimize(m.inverse());
    }
}
BENCHMARK(BM_MatrixTrsAndInverse);

void BM_MatrixMultiplyPoint3x4(benchmark::State& state) {
    const engine::Matrix4x4 m =
        engine::Matrix4x4::TRS(engine::Vector3{1, 2, 3}, engine::Quaternion::Euler(10, 20, 30), engine::Vector3::one);
    engine::Vector3 p{1, 2, 3};
    for (auto _ : state) {
        // Halving keeps p bounded: rotation and unit scale preserve length and the translation
        // adds at most about 3.74, so p never grows past its starting length.
        p = m.MultiplyPoint3x4(p) * 0.5f;
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_MatrixMultiplyPoint3x4);

void BM_PerlinNoise(benchmark::State& state) {
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.37f;
        benchmark::DoNotOptimize(engine::PerlinNoise(x, x * 0.5f));
    }
}
BENCHMARK(BM_PerlinNoise);

} // namespace
