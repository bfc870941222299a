// Times the 32-bit (or 64-bit) kernel under Wine: each kernel this CPU runs, forced, and
// what map_pixels dispatches to, against the reference and the scalar loop,
// at frame sizes. The variants alternate pass by pass, so that a change in
// the machine's load or clock touches them all alike; each gets the median
// of its passes (QueryPerformanceCounter).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/cpu_name.h"
#include "tests/support/random.h"
#include "tone_map/tone_map_paths.h"

namespace {

using qiro::Kernel;
using qiro::PixelCurves;

constexpr int ROUNDS = 101;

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

using Pass = std::function<void(std::uint8_t*, std::uint32_t)>;

struct Variant {
  std::string name;
  Pass pass;
  std::vector<double> ns_per_pixel;
};

double median(std::vector<double> t) {
  std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
  return t[t.size() / 2];
}

}  // namespace

int main() {
  std::uint8_t table[4][256];
  qiro::test_support::Random random{0x9E3779B9u};
  for (auto& c : table) random.permutation(c);
  const PixelCurves curves{{table[0], table[1], table[2], table[3]}};

  std::printf("CPU: %s; %d-bit kernel, median of %d interleaved rounds, ns per pixel; dispatched kernel: %s\n",
              qiro::test_support::cpu_name().c_str(), int(8 * sizeof(void*)), ROUNDS, qiro::dispatched_kernel().name);
  std::vector<Variant> variants;
  variants.push_back({"reference", [&](std::uint8_t* p, std::uint32_t n) { qiro::map_pixels_reference(p, n, curves); },
                      {}});
  for (const Kernel* kernel : qiro::runnable_kernels())
    variants.push_back({kernel->name,
                        [&curves, kernel](std::uint8_t* p, std::uint32_t n) {
                          qiro::map_pixels_with(*kernel, p, n, curves);
                        },
                        {}});
  variants.push_back({"dispatched", [&](std::uint8_t* p, std::uint32_t n) { qiro::map_pixels(p, n, curves); }, {}});
  // The first kernel is the plain loop (pointers in locals, a word at a
  // time) that a caller would otherwise write.
  const std::size_t reference = 0, plain = 1;

  const struct {
    const char* name;
    int w, h;
  } sizes[] = {{"1920x1080", 1920, 1080}, {"3840x2160", 3840, 2160}};
  for (const auto& s : sizes) {
    std::vector<std::uint8_t> buf(4u * s.w * s.h);
    random.fill(buf.data(), buf.size());
    const std::uint32_t count = static_cast<std::uint32_t>(s.w) * static_cast<std::uint32_t>(s.h);
    for (Variant& v : variants) {
      v.ns_per_pixel.clear();
      v.pass(buf.data(), count);  // warm the caches and the chosen kernel
    }
    for (int round = 0; round < ROUNDS; ++round)
      for (Variant& v : variants) {
        const double start = seconds_now();
        v.pass(buf.data(), count);
        v.ns_per_pixel.push_back((seconds_now() - start) * 1e9 / count);
      }
    const double ref = median(variants[reference].ns_per_pixel), scalar = median(variants[plain].ns_per_pixel);
    for (const Variant& v : variants) {
      const double t = median(v.ns_per_pixel);
      std::printf("%-10s %-12s %.3f  (%.2fx the reference, %.2fx the scalar loop)\n", s.name, v.name.c_str(), t,
                  ref / t, scalar / t);
    }
  }
  return 0;
}
