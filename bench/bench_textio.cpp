// Number texts and print lines as the detailed output and the multiplier
// files produce them.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/textio.h"

static void BM_SingleToCharsArea(benchmark::State& state) {
    char buf[textio::kNumberTextMax];
    // The value steps by 1.7 from 0.123456, so each text needs fractional digits, and it wraps
    // back to the start once it passes 1e9.
    float v = 0.123456f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(textio::SingleToChars(buf, v));
        v += 1.7f;
        if (v > 1e9f) v = 0.123456f;
    }
}
BENCHMARK(BM_SingleToCharsArea);

static void BM_SingleToCharsWhole(benchmark::State& state) {
    char buf[textio::kNumberTextMax];
    float v = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(textio::SingleToChars(buf, v));
        // Whole numbers from 0 to 1e6, then back to 0.
        v = v < 1e6f ? v + 1 : 0;
    }
}
BENCHMARK(BM_SingleToCharsWhole);

static void BM_DoubleToChars(benchmark::State& state) {
    char buf[textio::kNumberTextMax];
    double v = 1.0 / 3.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(textio::DoubleToChars(buf, v));
        // The value grows by 0.01% per iteration, so its digits differ on every call.
        v *= 1.0001;
    }
}
BENCHMARK(BM_DoubleToChars);

// One short "ClassesDetailed.csv" row.
static void BM_CsvRow(benchmark::State& state) {
    textio::TextWriter w;
    int i = 0;
    for (auto _ : state) {
        w.RawInt(1).Raw(',').RawInt(i % 1000).Raw(',').Quoted("1001").Raw(',').RawInt(i % 400)
            .Raw(',').RawSingle(2.5f + float(i % 7)).Raw(',').EndLine();
        // Take is called every 4,096 rows, so the timing stays on the row formatting rather than
        // on one growing text.
        if (++i % 4096 == 0) w.Take();
    }
}
BENCHMARK(BM_CsvRow);

static void BM_Val(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(textio::Val(" 1.234567E+07 "));
}
BENCHMARK(BM_Val);

// The per-cell area of "ClassesDetailed.csv" is the same on every row.
static void BM_SingleToCharsRepeated(benchmark::State& state) {
    char buf[textio::kNumberTextMax];
    // The same value on every call, as in a file where each row repeats it.
    for (auto _ : state) benchmark::DoNotOptimize(textio::SingleToChars(buf, 0.0123f));
}
BENCHMARK(BM_SingleToCharsRepeated);
