// The nearest curves to a 65^3 table: reading the text, the curves, and the
// figures over all 256^3 colours, apart and together (Google Benchmark).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/look_table.h"
#include "curve_formats/cube_tables.h"
#include "curve_formats/nearest_curves.h"

namespace {

const std::string& text() {
  // Built on the first call and then shared; the table has 65^3 = 274,625 colour lines.
  static const std::string t = qiro_bench::mixing_look_cube(65);
  return t;
}

qiro::CubeTables read() {
  qiro::CubeTables t;
  std::string error;
  // Aborts because times taken on a table that failed to load would mean nothing.
  if (!qiro::read_cube_tables(text().data(), text().size(), qiro::CubeWanted::three_d, &t, &error)) std::abort();
  return t;
}

void BM_Read(benchmark::State& state) {
  // DoNotOptimize keeps the compiler from dropping a result that nobody uses.
  for (auto _ : state) benchmark::DoNotOptimize(read());
}

void BM_Curves(benchmark::State& state) {
  // Read outside the loop, so that parsing is not part of the time.
  const qiro::CubeTables t = read();
  qiro::Curve256 rgb[3];
  for (auto _ : state) {
    qiro::nearest_curves(t, rgb);
    benchmark::DoNotOptimize(rgb);
  }
}

void BM_Figures(benchmark::State& state) {
  const qiro::CubeTables t = read();
  qiro::Curve256 rgb[3];
  // The figures need finished curves, which are computed once here and not timed.
  qiro::nearest_curves(t, rgb);
  for (auto _ : state) benchmark::DoNotOptimize(qiro::look_closeness(t, rgb));
}

void BM_Whole(benchmark::State& state) {
  qiro::Curve256 rgb[3];
  for (auto _ : state) {
    // Here the read belongs inside the loop, so each iteration pays for all three stages.
    const qiro::CubeTables t = read();
    qiro::nearest_curves(t, rgb);
    benchmark::DoNotOptimize(qiro::look_closeness(t, rgb));
  }
}

BENCHMARK(BM_Read)->Name("65^3 table/read")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Curves)->Name("65^3 table/nearest curves")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Figures)->Name("65^3 table/figures over 256^3 colours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Whole)->Name("65^3 table/all three")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
