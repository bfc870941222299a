// Times the 32-bit (or 64-bit) kernel under Wine: each kernel this CPU runs, forced, and
// what map_pixels dispatches to, against the reference and the scalar loop,
// at frame sizes, with four curves and with alpha through the identity. The
// variants alternate pass by pass, so that a change in the machine's load
// or clock touches them all alike; each gets the median of its passes
// (QueryPerformanceCounter), and each ratio is the median of the passes'
// ratios, taken within a round.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "bench/wine_clock.h"
#include "tests/support/cpu_name.h"
#include "tests/support/random.h"
#include "tone_map/testing/tone_map_testing.h"

namespace {

using qiro::Kernel;
using qiro::PixelCurves;

using qiro::bench::median;
using qiro::bench::median_ratio;
using qiro::bench::seconds_now;

constexpr int ROUNDS = 101;

using Pass = std::function<void(std::uint8_t*, std::uint32_t)>;

struct Variant {
  std::string name;
  Pass pass;
  std::vector<double> ns_per_pixel;
};

}  // namespace

int main() {
  std::uint8_t table[5][256];
  qiro::test_support::Random random{0x9E3779B9u};
  for (auto& c : table) random.permutation(c);
  for (int i = 0; i < 256; ++i) table[4][i] = static_cast<std::uint8_t>(i);
  const PixelCurves four{{table[0], table[1], table[2], table[3]}};
  const PixelCurves alpha_identity{{table[0], table[1], table[2], table[4]}};

  std::printf("CPU: %s; %d-bit kernel, median of %d interleaved rounds, ns per pixel; dispatched kernel: %s\n",
              qiro::test_support::cpu_name().c_str(), int(8 * sizeof(void*)), ROUNDS,
              qiro::kernel_testing::dispatched_kernel().name);
  std::vector<Variant> variants;
  for (const auto& [suffix, c] : {std::pair{"", &four}, std::pair{" a=id", &alpha_identity}}) {
    const PixelCurves curves = *c;
    const std::string tail = suffix;
    variants.push_back({"reference" + tail,
                        [curves](std::uint8_t* p, std::uint32_t n) { qiro::map_pixels_reference(p, n, curves); },
                        {}});
    for (const Kernel* kernel : qiro::kernel_testing::runnable_kernels())
      variants.push_back({kernel->name + tail,
                          [curves, kernel](std::uint8_t* p, std::uint32_t n) {
                            qiro::kernel_testing::map_pixels_with_or_abort(*kernel, p, n, curves);
                          },
                          {}});
    variants.push_back(
        {"dispatched" + tail, [curves](std::uint8_t* p, std::uint32_t n) { qiro::map_pixels(p, n, curves); }, {}});
  }
  // Each case's times against its own reference and plain loop: the first
  // kernel is the plain loop (pointers in locals, a word at a time) that a
  // caller would otherwise write. The plain loop looks every curve up.
  const std::size_t per_case = variants.size() / 2;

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
    for (std::size_t i = 0; i < variants.size(); ++i) {
      const std::size_t first = i / per_case * per_case;
      const auto& t = variants[i].ns_per_pixel;
      std::printf("%-10s %-17s %.3f  (%.2fx the reference, %.2fx the scalar loop)\n", s.name,
                  variants[i].name.c_str(), median(t), median_ratio(variants[first].ns_per_pixel, t),
                  median_ratio(variants[first + 1].ns_per_pixel, t));
    }
  }
  return 0;
}
