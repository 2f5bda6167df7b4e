#pragma once
// Our code against a baseline on the same data, in the same process: each iteration runs both (`batch` times
// each, for operations too short to time one by one), each timed on its own, and the benchmark reports both
// times per operation and their ratio (ours / baseline) as counters, with the baseline named in the label. The
// iteration time the library prints is the sum of both. With several threads the counters are per-thread means.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace bench {

template <class Ours, class Baseline>
void CompareEachIteration(benchmark::State& state, const std::string& baselineName, Ours&& ours, Baseline&& baseline,
                          int batch = 1) {
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTotal{};
    Clock::duration baselineTotal{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < batch; ++i)
            ours();
        const Clock::time_point middle = Clock::now();
        for (int i = 0; i < batch; ++i)
            baseline();
        const Clock::time_point end = Clock::now();
        oursTotal += middle - start;
        baselineTotal += end - middle;
    }
    const double iterations = static_cast<double>(state.iterations()) * batch;
    const double oursNs = std::chrono::duration<double, std::nano>(oursTotal).count() / iterations;
    const double baselineNs = std::chrono::duration<double, std::nano>(baselineTotal).count() / iterations;
    state.counters["ours_ns"] = benchmark::Counter(oursNs, benchmark::Counter::kAvgThreads);
    state.counters["baseline_ns"] = benchmark::Counter(baselineNs, benchmark::Counter::kAvgThreads);
    state.counters["ratio"] = benchmark::Counter(baselineNs > 0.0 ? oursNs / baselineNs : 0.0,
                                                 benchmark::Counter::kAvgThreads);
    state.SetLabel("ratio = ours / " + baselineName);
}

} // namespace bench
