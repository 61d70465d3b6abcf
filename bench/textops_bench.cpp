// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// Micro-benchmarks of the host address of the route numbers, and of the text and number
// operations the rest of the run is written in.
#include <benchmark/benchmark.h>

#include "generator/steps.h"
#include "textops/textops.h"

namespace tarvelin {
namespace {

void BM_HostAddressTextOfRouteNumbers(benchmark::State& state) {
    for (auto _ : state) {
        for (std::int32_t n = 1; n <= kMaxRouteCount; ++n) {
            benchmark::DoNotOptimize(HostAddressText(n));
        }
    }
    state.SetItemsProcessed(state.iterations() * kMaxRouteCount);
}
BENCHMARK(BM_HostAddressTextOfRouteNumbers);

void BM_NumericValueOfHexPair(benchmark::State& state) {
    const Text pair = "&h3E";
    for (auto _ : state) {
        benchmark::DoNotOptimize(NumericValue(pair));
    }
}
BENCHMARK(BM_NumericValueOfHexPair);

void BM_DecimalTextOfRouteNumbers(benchmark::State& state) {
    for (auto _ : state) {
        for (int n = 0; n <= 1000; ++n) {
            benchmark::DoNotOptimize(DecimalText(ToExtended(n), 15));
        }
    }
    state.SetItemsProcessed(state.iterations() * 1001);
}
BENCHMARK(BM_DecimalTextOfRouteNumbers);

void BM_ConcatenateRouteLine(benchmark::State& state) {
    const Text address = "10.0.3.232";
    const Text interfaceName = "LAN";
    for (auto _ : state) {
        benchmark::DoNotOptimize(Concatenate(Concatenate(Concatenate("ROUTE ", address), "/32 THROUGH="), interfaceName));
    }
}
BENCHMARK(BM_ConcatenateRouteLine);

// The slow path, for comparison: a reading that needs the big integer.
void BM_NumericValueOfLongDecimal(benchmark::State& state) {
    const Text text = "1.2345678901234567890123E-300";
    for (auto _ : state) {
        benchmark::DoNotOptimize(NumericValue(text));
    }
}
BENCHMARK(BM_NumericValueOfLongDecimal);

}  // namespace
}  // namespace tarvelin
