// Bulk byte-stream writes (runs of bytes into an array backing) against memcpy of the same runs into
// the same buffer, in one run. "throughput_ratio" is memcpy's time over ours (1.0 = as fast).
// The "Held" form writes the same runs as one record under the stream's own lock (Hold), so each
// call re-enters the lock. Also a run of int32 values written one Serialize call each, for scale, and
// the stream's lock against std::recursive_mutex around the same 256-byte copy ("ratio" = ours /
// std::recursive_mutex in time; below 1 = faster).
#include "toolkit/data/streams/tq_byte_stream.h"
#include "toolkit/data/threading/reentrant_lock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "bench/bench_ratio.h"

namespace {

using Kestrov::Utilities::BytesUtils::TqByteStream;
using Clock = std::chrono::steady_clock;

void BulkWritesVsMemcpy(benchmark::State& state, bool held) {
    const auto block = static_cast<std::size_t>(state.range(0));
    constexpr std::size_t kTotal = 1 << 20;
    std::vector<std::uint8_t> source(block, 0x5A);
    std::vector<std::uint8_t> target(kTotal);
    TqByteStream stream{std::span<std::uint8_t>(target)};
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        stream.setWriting(false);
        stream.setWriting(true);
        {
            std::unique_lock<Kestrov::Utilities::Threading::ReentrantLock> hold;
            if (held)
                hold = stream.Hold();
            for (std::size_t at = 0; at + block <= kTotal; at += block)
                stream.Serialize(std::span<std::uint8_t>(source));
        }
        benchmark::ClobberMemory();
        auto middle = Clock::now();
        for (std::size_t at = 0; at + block <= kTotal; at += block)
            std::memcpy(target.data() + at, source.data(), block);
        benchmark::ClobberMemory();
        auto end = Clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        theirs += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["throughput_ratio"] = theirs / ours;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTotal * 2));
}
void BM_BulkWritesVsMemcpy(benchmark::State& state) {
    BulkWritesVsMemcpy(state, false);
}
BENCHMARK(BM_BulkWritesVsMemcpy)->Arg(256)->Arg(4096)->Arg(65536)->UseManualTime();

void BM_HeldBulkWritesVsMemcpy(benchmark::State& state) {
    BulkWritesVsMemcpy(state, true);
}
BENCHMARK(BM_HeldBulkWritesVsMemcpy)->Arg(256)->Arg(4096)->UseManualTime();

void BM_Int32WritesVsMemcpy(benchmark::State& state) {
    constexpr std::size_t kValues = 1 << 16;
    std::vector<std::uint8_t> target(kValues * 4);
    TqByteStream stream{std::span<std::uint8_t>(target)};
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        stream.setWriting(false);
        stream.setWriting(true);
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(kValues); ++i) {
            std::int32_t v = i;
            stream.Serialize(v);
        }
        benchmark::ClobberMemory();
        auto middle = Clock::now();
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(kValues); ++i)
            std::memcpy(target.data() + 4 * static_cast<std::size_t>(i), &i, 4);
        benchmark::ClobberMemory();
        auto end = Clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        theirs += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["throughput_ratio"] = theirs / ours;
}
BENCHMARK(BM_Int32WritesVsMemcpy)->UseManualTime();

void BM_ReentrantLockVsRecursiveMutex(benchmark::State& state) {
    constexpr std::size_t kRun = 256, kRuns = 4096;
    std::vector<std::uint8_t> source(kRun, 0x5A);
    std::vector<std::uint8_t> target(kRun * kRuns);
    Kestrov::Utilities::Threading::ReentrantLock ours;
    std::recursive_mutex theirs;
    const auto copies = [&](auto& lock) {
        for (std::size_t at = 0; at < target.size(); at += kRun) {
            std::lock_guard guard(lock);
            std::memcpy(target.data() + at, source.data(), kRun);
        }
        benchmark::ClobberMemory();
    };
    bench::CompareEachIteration(
        state, "std::recursive_mutex", [&] { copies(ours); }, [&] { copies(theirs); });
}
BENCHMARK(BM_ReentrantLockVsRecursiveMutex);

} // namespace
