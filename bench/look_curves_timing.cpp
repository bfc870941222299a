// The 32-bit converter's work on a 65^3 table under Wine: reading the text,
// the nearest curves and the figures over all 256^3 colours, apart and
// together; medians of several runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/look_table.h"
#include "curve_formats/cube_tables.h"
#include "curve_formats/nearest_curves.h"

namespace {

// Odd, so that the sorted times have a true middle: t[4] of 9.
constexpr int kRuns = 9;

template <class Work>
double median_ms(Work work) {
  std::vector<double> t;
  for (int i = 0; i < kRuns; ++i) {
    // A steady clock is not moved by changes to the system time, which could distort a run.
    const auto start = std::chrono::steady_clock::now();
    work();
    t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(t.begin(), t.end());
  return t[kRuns / 2];
}

}  // namespace

int main() {
  // Built once before any timing, so making the text is in none of the figures.
  const std::string text = qiro_bench::mixing_look_cube(65);
  qiro::CubeTables t;
  qiro::Curve256 rgb[3];
  qiro::LookCloseness near;
  // Fills the shared `t`, so it has to be timed first: the curves are computed from `t`, and the
  // figures from `t` and `rgb`.
  auto read = [&] {
    std::string error;
    if (!qiro::read_cube_tables(text.data(), text.size(), qiro::CubeWanted::three_d, &t, &error)) std::abort();
  };
  const double read_ms = median_ms(read);
  const double curves_ms = median_ms([&] { qiro::nearest_curves(t, rgb); });
  const double figures_ms = median_ms([&] { near = qiro::look_closeness(t, rgb); });
  // Repeats all three stages in one run, so this is a measured median and not the sum of the three
  // above.
  const double whole_ms = median_ms([&] {
    read();
    qiro::nearest_curves(t, rgb);
    near = qiro::look_closeness(t, rgb);
  });
  std::printf("65^3 table, 32-bit, median of %d runs (ms)\n", kRuns);
  std::printf("  read                        %8.1f\n", read_ms);
  std::printf("  nearest curves              %8.1f\n", curves_ms);
  std::printf("  figures over 256^3 colours  %8.1f\n", figures_ms);
  std::printf("  all three                   %8.1f\n", whole_ms);
  // Printing the figures also puts the result of the timed work to use.
  std::printf("  (figures: mean %.2f, largest %.2f levels)\n", near.mean_all, near.max_all);
  return 0;
}
