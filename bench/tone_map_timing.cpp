// Times the 32-bit kernel under Wine: each kernel this CPU runs, forced, and
// what map_pixels dispatches to, against the reference and the scalar loop,
// at frame sizes.
// Median of several runs, QueryPerformanceCounter.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/support/random.h"
#include "tone_map/tone_map_paths.h"

namespace {

using qiro::Kernel;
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
  pass(buf.data(), count);  // warm the caches and the chosen kernel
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

  std::printf("32-bit kernel, median of %d runs, ns per pixel; dispatched kernel: %s\n", RUNS,
              qiro::dispatched_kernel().name);
  const struct {
    const char* name;
    int w, h;
  } sizes[] = {{"1920x1080", 1920, 1080}, {"3840x2160", 3840, 2160}};
  for (const auto& s : sizes) {
    std::vector<std::uint8_t> buf(4u * s.w * s.h);
    random.fill(buf.data(), buf.size());
    auto time_kernel = [&](const Kernel& kernel) {
      return median_ns_per_pixel(
          buf, [&](std::uint8_t* p, std::uint32_t n) { qiro::map_pixels_with(kernel, p, n, curves); });
    };
    const double ref = median_ns_per_pixel(
        buf, [&](std::uint8_t* p, std::uint32_t n) { qiro::map_pixels_reference(p, n, curves); });
    // The first kernel is the plain loop (pointers in locals, a word at a
    // time) that a caller would otherwise write.
    const std::vector<const Kernel*> kernels = qiro::runnable_kernels();
    const double plain = time_kernel(*kernels.front());
    auto print = [&](const char* name, double t) {
      std::printf("%-10s %-10s %.3f  (%.2fx the reference, %.2fx the scalar loop)\n", s.name, name, t, ref / t,
                  plain / t);
    };
    print("reference", ref);
    for (const Kernel* kernel : kernels) print(kernel->name, kernel == kernels.front() ? plain : time_kernel(*kernel));
    print("dispatched",
          median_ns_per_pixel(buf, [&](std::uint8_t* p, std::uint32_t n) { qiro::map_pixels(p, n, curves); }));
  }
  return 0;
}
