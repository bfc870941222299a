// The clock and the summary of the benchmarks that run under Wine: seconds
// from QueryPerformanceCounter, the median of a variant's rounds, and the
// median of two variants' ratios round by round.
#ifndef QIRO_BENCH_WINE_CLOCK_H
#define QIRO_BENCH_WINE_CLOCK_H

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace qiro::bench {

inline double seconds_now() {
  static const LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

inline double median(std::vector<double> t) {
  std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
  return t[t.size() / 2];
}

// The median of a[i] / b[i]: rounds timed side by side, so that a change in
// the machine's speed between rounds (another guest on the same core)
// touches both alike.
inline double median_ratio(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> r(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) r[i] = a[i] / b[i];
  return median(std::move(r));
}

}  // namespace qiro::bench

#endif
