// One frame of the world loop over many behaviours and routines.
//
// - EmptyUpdate: 10,000 enabled behaviours whose Update is an empty override (one virtual call each).
// - NoUpdate: 10,000 enabled behaviours without an Update (dropped from the phase after their first
//   frame, so the frame costs next to nothing).
// - RoutinesWaitingAFrame: 10,000 routines that each wait for the next frame, forever.

#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kCount = 10'000;
// No physics steps: the benchmarks measure the frame's behaviour and routine passes.
constexpr float kNoPhysics = 1000.0f;

class EmptyUpdate : public engine::Behaviour {
protected:
    void Update() override {}
};

class Plain : public engine::Behaviour {};

class Host : public engine::Behaviour {};

engine::Routine WaitForever() {
    while (true)
        co_await engine::NextFrame{};
}

template <class B>
void RunBehaviours(benchmark::State& state) {
    engine::World world;
    world.clock().SetFixedDeltaTime(kNoPhysics);
    for (int i = 0; i < kCount; ++i)
        engine::SceneObject::Create()->AddComponent<B>();
    world.Step(0.016); // Start runs, and the default steps drop out
    for (auto _ : state)
        world.Step(0.016);
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_FrameWithEmptyUpdate(benchmark::State& state) {
    RunBehaviours<EmptyUpdate>(state);
}
void BM_FrameWithoutUpdate(benchmark::State& state) {
    RunBehaviours<Plain>(state);
}

void BM_FrameWithRoutinesWaitingAFrame(benchmark::State& state) {
    engine::World world;
    world.clock().SetFixedDeltaTime(kNoPhysics);
    engine::Ref<Host> host = engine::SceneObject::Create()->AddComponent<Host>();
    for (int i = 0; i < kCount; ++i)
        host->StartRoutine(WaitForever());
    world.Step(0.016);
    for (auto _ : state)
        world.Step(0.016);
    state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_FrameWithEmptyUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithRoutinesWaitingAFrame)->Unit(benchmark::kMicrosecond);

} // namespace
