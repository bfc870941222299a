// The clock and the summary of the benchmarks that run under Wine: seconds
// from QueryPerformanceCounter, and the median of a variant's rounds.
#ifndef QIRO_BENCH_WINE_CLOCK_H
#define QIRO_BENCH_WINE_CLOCK_H

#include <windows.h>

#include <algorithm>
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

}  // namespace qiro::bench

#endif
