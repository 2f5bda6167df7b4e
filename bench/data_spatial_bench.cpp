// The sparse 2D array's cell writes and reads against std::unordered_map keyed by the two indices
// packed into 64 bits, on the same random cells in one run. The "speed_ratio" counter is the map's
// time over ours (1.0 = as fast; above 1 = faster).
#include "toolkit/data/spatial/expandable_array_2d.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

using Kestrov::CoreExtension::ExpandableCollection::ExpandableArray2D;
using Kestrov::CoreExtension::ExpandableCollection::Indices2D;
using Clock = std::chrono::steady_clock;

// Each iteration writes a list of random cells and reads it back, first with a new grid and then
// with a new hash map, and times the two halves separately. Cells builds the list once, before the
// timing, and Pack makes the map's keys inside the timed part. Pack casts through uint32 so that a
// negative y cannot spread its sign bits over x: (1, -1) becomes 0x00000001FFFFFFFF.
std::uint64_t Pack(Indices2D i) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(i.x)) << 32) | static_cast<std::uint32_t>(i.y);
}

std::vector<Indices2D> Cells(std::size_t count, std::int32_t spread) {
    // The fixed seed gives the same cells on each run, so results can be compared.
    std::mt19937 random(42);
    // Both ends are included: a spread of 2048 gives 4097 values per axis, about 16.8 million
    // possible cells. Cells may repeat, and the map then keeps the last value.
    std::uniform_int_distribution<std::int32_t> coordinate(-spread, spread);
    std::vector<Indices2D> cells(count);
    for (Indices2D& cell : cells)
        cell = {coordinate(random), coordinate(random)};
    return cells;
}

void BM_SparseGetSetVsUnorderedMap(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<Indices2D> cells = Cells(count, 2048);
    double ours = 0, theirs = 0;
    std::int64_t sink = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        {
            // The container lives inside the braces, so its construction, growth and destruction
            // all count in its time, as they do for the map below.
            ExpandableArray2D<int> grid;
            for (std::size_t i = 0; i < count; ++i)
                grid.SetElementAt(cells[i], static_cast<int>(i), false);
            for (const Indices2D& cell : cells)
                sink += grid.GetElementAt(cell, false);
        }
        auto middle = Clock::now();
        {
            std::unordered_map<std::uint64_t, int> map;
            for (std::size_t i = 0; i < count; ++i)
                map[Pack(cells[i])] = static_cast<int>(i);
            for (const Indices2D& cell : cells) {
                auto it = map.find(Pack(cell));
                sink += it != map.end() ? it->second : 0;
            }
        }
        auto end = Clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        theirs += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    benchmark::DoNotOptimize(sink);
    // Each cell is written once and read once, hence the 2: 4096 cells make 8192 operations per
    // iteration.
    state.counters["ours_ns_per_op"] = ours * 1e9 / (2.0 * count * state.iterations());
    state.counters["map_ns_per_op"] = theirs * 1e9 / (2.0 * count * state.iterations());
    state.counters["speed_ratio"] = theirs / ours;
}
BENCHMARK(BM_SparseGetSetVsUnorderedMap)
    ->Arg(1 << 12)
    ->Arg(1 << 16)
    ->Arg(1 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
