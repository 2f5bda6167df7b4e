// ResourcesPool get/release against a plain new/delete of the same object, on one thread and with
// eight threads sharing one pool (both have per-thread caches in front of a shared structure).
#include "foundation/pooling/resources_pool.h"

#include "bench/bench_ratio.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using Kestrov::Utilities::ResourcesPool;

// A typical scratch record: 256 bytes, handed out zeroed.
struct Record {
    std::array<std::uint64_t, 32> words{};
};
static_assert(sizeof(Record) == 256);

ResourcesPool<std::unique_ptr<Record>>& RecordPool() {
    static ResourcesPool<std::unique_ptr<Record>> pool([] { return std::make_unique<Record>(); },
                                                       [](std::unique_ptr<Record> record) {
                                                           *record = Record{};
                                                           return record;
                                                       });
    return pool;
}

// A text builder with room for a typical line, handed out empty.
ResourcesPool<std::unique_ptr<std::string>>& BuilderPool() {
    static ResourcesPool<std::unique_ptr<std::string>> pool(
        [] {
            auto builder = std::make_unique<std::string>();
            builder->reserve(256);
            return builder;
        },
        [](std::unique_ptr<std::string> builder) {
            builder->clear();
            return builder;
        });
    return pool;
}

void BM_RecordNewDelete(benchmark::State& state) {
    for (auto _ : state) {
        auto record = std::make_unique<Record>();
        record->words[0] = 1;
        benchmark::DoNotOptimize(record.get());
    }
}

void BM_RecordPool(benchmark::State& state) {
    auto& pool = RecordPool();
    for (auto _ : state) {
        auto handle = pool.UsingInstance();
        handle.Resource()->words[0] = 1;
        benchmark::DoNotOptimize(handle.Resource().get());
    }
}

void BM_BuilderNewDelete(benchmark::State& state) {
    for (auto _ : state) {
        auto builder = std::make_unique<std::string>();
        builder->reserve(256);
        builder->append("total: 42 coins");
        benchmark::DoNotOptimize(builder->data());
    }
}

void BM_BuilderPool(benchmark::State& state) {
    auto& pool = BuilderPool();
    for (auto _ : state) {
        auto handle = pool.UsingInstance();
        handle.Resource()->append("total: 42 coins");
        benchmark::DoNotOptimize(handle.Resource()->data());
    }
}

// A builder that grows to about 1 KB, as a join of a long list does: a new builder reallocates as it
// grows, a pooled one keeps the capacity it reached last time.
void BM_GrowingBuilderNewDelete(benchmark::State& state) {
    for (auto _ : state) {
        auto builder = std::make_unique<std::string>();
        for (int i = 0; i < 64; ++i)
            builder->append("item 123, ", 10);
        benchmark::DoNotOptimize(builder->data());
    }
}

void BM_GrowingBuilderPool(benchmark::State& state) {
    auto& pool = BuilderPool();
    for (auto _ : state) {
        auto handle = pool.UsingInstance();
        for (int i = 0; i < 64; ++i)
            handle.Resource()->append("item 123, ", 10);
        benchmark::DoNotOptimize(handle.Resource()->data());
    }
}

// The goal side by side: a pooled record taken and given back against a new and deleted one, on one
// thread and on eight sharing the pool.
void BM_RecordPoolVsNewDelete(benchmark::State& state) {
    auto& pool = RecordPool();
    bench::CompareEachIteration(
        state, "new/delete",
        [&] {
            auto handle = pool.UsingInstance();
            handle.Resource()->words[0] = 1;
            benchmark::DoNotOptimize(handle.Resource().get());
        },
        [] {
            auto record = std::make_unique<Record>();
            record->words[0] = 1;
            benchmark::DoNotOptimize(record.get());
        },
        256);
}
BENCHMARK(BM_RecordPoolVsNewDelete);
BENCHMARK(BM_RecordPoolVsNewDelete)->Threads(8)->UseRealTime();

BENCHMARK(BM_RecordNewDelete);
BENCHMARK(BM_RecordPool);
BENCHMARK(BM_RecordNewDelete)->Threads(8)->UseRealTime();
BENCHMARK(BM_RecordPool)->Threads(8)->UseRealTime();
BENCHMARK(BM_BuilderNewDelete);
BENCHMARK(BM_BuilderPool);
BENCHMARK(BM_BuilderNewDelete)->Threads(8)->UseRealTime();
BENCHMARK(BM_BuilderPool)->Threads(8)->UseRealTime();
BENCHMARK(BM_GrowingBuilderNewDelete);
BENCHMARK(BM_GrowingBuilderPool);

} // namespace
