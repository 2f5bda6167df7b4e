// Composite formatting against std::snprintf of comparable text, and the number formats the game uses most.
#include "engine/base/culture.h"
#include "engine/base/format.h"
#include "engine/base/number_format.h"
#include "engine/base/number_parse.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// The benchmarks come in pairs where snprintf can do similar work: a FormatWith call, then an
// snprintf call on the same values. The others time one number format per run, chosen by the
// benchmark's argument, or the parsing of a grouped number. Cultures are passed explicitly, so the
// results do not depend on the machine's locale.
const engine::Culture& Invariant() {
    return engine::Culture::Invariant();
}

void BM_FormatThreeNumbers(benchmark::State& state) {
    double price = 1234.5678;
    int count = 42;
    float ratio = 0.375f;
    for (auto _ : state) {
        std::string text =
            engine::FormatWith(Invariant(), "Price {0:F2}, count {1}, ratio {2:0.##}", price, count, ratio);
        // Without this the compiler could drop a string that nobody reads, and the formatting with
        // it.
        benchmark::DoNotOptimize(text);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FormatThreeNumbers);

void BM_SnprintfThreeNumbers(benchmark::State& state) {
    double price = 1234.5678;
    int count = 42;
    float ratio = 0.375f;
    for (auto _ : state) {
        char buffer[96];
        // %.2g keeps two significant digits, so 0.375 prints as 0.38. The price is rounded to
        // 1234.57.
        int n = std::snprintf(buffer, sizeof buffer, "Price %.2f, count %d, ratio %.2g", price, count,
                              static_cast<double>(ratio));
        // The copy into a string is deliberate work: FormatWith also ends in a std::string, so
        // both sides pay for building one. `n` excludes the terminating zero.
        std::string text(buffer, static_cast<std::size_t>(n));
        benchmark::DoNotOptimize(text);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SnprintfThreeNumbers);

void BM_FormatGroupedAndDefault(benchmark::State& state) {
    double money = 1234567.891;
    double third = 1.0 / 3;
    long long big = 9876543210LL;
    for (auto _ : state) {
        std::string text =
            engine::FormatWith(Invariant(), "{0:#,##0.00} {1} {2:N0}", money, third, static_cast<std::int64_t>(big));
        benchmark::DoNotOptimize(text);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FormatGroupedAndDefault);

void BM_SnprintfGroupedAndDefault(benchmark::State& state) {
    // snprintf has no grouping in the C locale; %'f would need a locale. The closest comparable work.
    double money = 1234567.891;
    double third = 1.0 / 3;
    long long big = 9876543210LL;
    for (auto _ : state) {
        char buffer[96];
        // Gives 1234567.89 without separators, then a third with 15 significant digits, then the
        // integer.
        int n = std::snprintf(buffer, sizeof buffer, "%.2f %.15g %lld", money, third, big);
        std::string text(buffer, static_cast<std::size_t>(n));
        benchmark::DoNotOptimize(text);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SnprintfGroupedAndDefault);

void BM_FormatNumberCustom(benchmark::State& state) {
    // The benchmark's argument is an index into this table. DenseRange below includes both ends,
    // so a new entry needs a higher upper bound, and a bound past the last entry would read
    // outside the array.
    const char* formats[] = {"0.#", "0.##", "00", "#,##0.00", "0.0E+0"};
    const char* format = formats[state.range(0)];
    double value = 1534.256;
    for (auto _ : state) {
        std::string text = engine::FormatNumber(value, format, Invariant());
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(format);
}
BENCHMARK(BM_FormatNumberCustom)->DenseRange(0, 4);

void BM_FormatNumberStandard(benchmark::State& state) {
    // Six entries, matching the range 0 to 5 in the registration below.
    const char* formats[] = {"", "F1", "N0", "P1", "R", "E3"};
    const char* format = formats[state.range(0)];
    double value = 1534.256;
    for (auto _ : state) {
        std::string text = engine::FormatNumber(value, format, Invariant());
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(*format ? format : "G (default)");
}
BENCHMARK(BM_FormatNumberStandard)->DenseRange(0, 5);

void BM_ParseDoubleGrouped(benchmark::State& state) {
    // German text groups with dots and has a decimal comma, so the input stands for 1234567.891.
    // The culture is fetched before the loop to keep the lookup out of the timing.
    const engine::Culture& de = engine::Culture::Get("de-DE");
    for (auto _ : state) {
        double value = 0;
        bool ok = engine::TryParseDouble("1.234.567,891", de, value);
        // Both the success flag and the value are marked as used, so neither part of the parse can
        // be optimised away.
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ParseDoubleGrouped);

} // namespace
