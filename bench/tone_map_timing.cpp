// Times the 32-bit kernel under Wine: the reference loop against what
// map_pixels dispatches to, and each path on its own, at frame sizes.
// Median of several runs, QueryPerformanceCounter.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/support/random.h"
#include "tone_map/tone_map_paths.h"

namespace {

using qiro::MapPath;
using qiro::PixelCurves;

constexpr int RUNS = 31;

double seconds_now() {
  static LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

template <class Pass>
double median_ns_per_pixel(std::vector<std::uint8_t>& buf, Pass pass) {
  const std::uint32_t count = static_cast<std::uint32_t>(buf.size() / 4);
  std::vector<double> t;
  pass(buf.data(), count);  // warm the caches and the chosen path
  for (int i = 0; i < RUNS; ++i) {
    const double start = seconds_now();
    pass(buf.data(), count);
    t.push_back((seconds_now() - start) * 1e9 / count);
  }
  std::nth_element(t.begin(), t.begin() + RUNS / 2, t.end());
  return t[RUNS / 2];
}

}  // namespace

int main() {
  std::uint8_t table[4][256];
  qiro::test_support::Random random{0x9E3779B9u};
  for (auto& c : table) random.permutation(c);
  const PixelCurves curves{{table[0], table[1], table[2], table[3]}};

  std::printf("32-bit kernel, median of %d runs, ns per pixel; dispatched path: %s\n", RUNS,
              qiro::path_name(qiro::dispatched_path()));
  const struct {
    const char* name;
    int w, h;
  } sizes[] = {{"1920x1080", 1920, 1080}, {"3840x2160", 3840, 2160}};
  for (const auto& s : sizes) {
    std::vector<std::uint8_t> buf(4u * s.w * s.h);
    random.fill(buf.data(), buf.size());
    const double ref = median_ns_per_pixel(buf, [&](std::uint8_t* p, std::uint32_t n) {
      qiro::map_pixels_reference(p, n, curves);
    });
    std::printf("%-10s reference  %.3f\n", s.name, ref);
    for (MapPath path : qiro::available_paths()) {
      if (path == MapPath::reference) continue;
      const double t = median_ns_per_pixel(buf, [&](std::uint8_t* p, std::uint32_t n) {
        qiro::map_pixels_with(path, p, n, curves);
      });
      std::printf("%-10s %-10s %.3f  (%.2fx faster than reference)\n", s.name, qiro::path_name(path), t, ref / t);
    }
    const double d = median_ns_per_pixel(buf, [&](std::uint8_t* p, std::uint32_t n) {
      qiro::map_pixels(p, n, curves);
    });
    std::printf("%-10s dispatched %.3f  (%.2fx faster than reference)\n", s.name, d, ref / d);
  }
  return 0;
}
