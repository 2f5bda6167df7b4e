// Bulk byte-stream writes (runs of bytes into an array backing) against memcpy of the same runs into
// the same buffer, in one run. "throughput_ratio" is memcpy's time over ours (1.0 = as fast).
// Also a run of int32 values written one Serialize call each, for scale.
#include "toolkit/data/streams/tq_byte_stream.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Kestrov::Utilities::BytesUtils::TqByteStream;
using Clock = std::chrono::steady_clock;

// Both benchmarks run the stream and memcpy one after the other over the same target buffer and
// add up the time of each side. One stream serves all iterations, and its writing mode is switched
// off and on before each pass. The first benchmark varies the size of a run of bytes, while the
// second writes single four-byte values.
void BM_BulkWritesVsMemcpy(benchmark::State& state) {
    const auto block = static_cast<std::size_t>(state.range(0));
    // The registered sizes divide this 1 MiB evenly: 256 gives 4096 writes and 65536 gives 16.
    // With a size that does not, the loops would leave the tail of the buffer unwritten.
    constexpr std::size_t kTotal = 1 << 20;
    std::vector<std::uint8_t> source(block, 0x5A);
    std::vector<std::uint8_t> target(kTotal);
    TqByteStream stream{std::span<std::uint8_t>(target)};
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        // The switch is inside the timed part, so its cost counts on the stream's side.
        stream.setWriting(false);
        stream.setWriting(true);
        for (std::size_t at = 0; at + block <= kTotal; at += block)
            stream.Serialize(std::span<std::uint8_t>(source));
        // Makes the compiler treat memory as observed here, so the writes are not dropped or moved
        // past the clock reading.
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
    // A ratio of 0.5 means that the stream took twice as long as memcpy.
    state.counters["throughput_ratio"] = theirs / ours;
    // Doubled because the stream and memcpy each write kTotal bytes per iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTotal * 2));
}
BENCHMARK(BM_BulkWritesVsMemcpy)->Arg(256)->Arg(4096)->Arg(65536)->UseManualTime();

void BM_Int32WritesVsMemcpy(benchmark::State& state) {
    constexpr std::size_t kValues = 1 << 16;
    // Four bytes for each of the 65536 values, so one pass fills the buffer exactly.
    std::vector<std::uint8_t> target(kValues * 4);
    TqByteStream stream{std::span<std::uint8_t>(target)};
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        stream.setWriting(false);
        stream.setWriting(true);
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(kValues); ++i) {
            // Serialize gets a copy, so the call cannot change the loop counter.
            std::int32_t v = i;
            stream.Serialize(v);
        }
        benchmark::ClobberMemory();
        auto middle = Clock::now();
        // Value i goes to byte 4 * i, so value 3 fills bytes 12 to 15. A memcpy of constant size 4
        // usually compiles to one plain store, which makes this a demanding baseline.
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

} // namespace
