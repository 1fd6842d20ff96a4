/*
 * Measures and prints the unit before the benchmarks run; MeasureUnit keeps the value, so the
 * "units" columns share it.
 */
#include <benchmark/benchmark.h>

#include <cstdio>

#include "unit.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("One unit (a scalar sine and exponential) is %.1f ns here.\n", gado::MeasureUnit() * 1e9);
  std::printf("The column \"units\" is a pure number; disregard the \"s\" after it.\n");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
