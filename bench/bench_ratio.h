#pragma once
// Our code against a baseline on the same data, in the same process: each iteration runs both, each timed on its
// own, and the benchmark reports both times per operation and their ratio (ours / baseline) as counters, with the
// baseline named in the label. The iteration time the library prints is the sum of both.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace bench {

template <class Ours, class Baseline>
void CompareEachIteration(benchmark::State& state, const std::string& baselineName, Ours&& ours, Baseline&& baseline) {
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTotal{};
    Clock::duration baselineTotal{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ours();
        const Clock::time_point middle = Clock::now();
        baseline();
        const Clock::time_point end = Clock::now();
        oursTotal += middle - start;
        baselineTotal += end - middle;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double oursNs = std::chrono::duration<double, std::nano>(oursTotal).count() / iterations;
    const double baselineNs = std::chrono::duration<double, std::nano>(baselineTotal).count() / iterations;
    state.counters["ours_ns"] = oursNs;
    state.counters["baseline_ns"] = baselineNs;
    state.counters["ratio"] = baselineNs > 0.0 ? oursNs / baselineNs : 0.0;
    state.SetLabel("ratio = ours / " + baselineName);
}

} // namespace bench
