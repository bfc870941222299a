// Speed of the pixel kernel against OpenCV's cv::LUT and the memory floor
// (an in-place XOR pass at the widest vector width the CPU runs, and
// memcpy), on small and frame-sized buffers, with four curves and with
// alpha (byte 3) through the identity. Google Benchmark runs each case; at
// the end a table gives the medians in nanoseconds per pixel and the ratios.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_table.h"
#include "bench/xor_pass.h"
#include "tests/support/cpu_name.h"
#include "tests/support/random.h"
#include "tone_map/testing/tone_map_testing.h"

namespace {

using qiro::Kernel;
using qiro::PixelCurves;

struct Size {
  const char* name;
  int w, h;
  std::size_t pixels() const { return static_cast<std::size_t>(w) * h; }
};

const Size SIZES[] = {{"1", 1, 1},         {"16", 16, 1},          {"8x8", 8, 8},
                      {"1024", 1024, 1},   {"256x256", 256, 256},  {"1920x1080", 1920, 1080},
                      {"3840x2160", 3840, 2160}};

using qiro::test_support::Random;

// Permutations keep the pixel values spread however often a buffer is mapped.
struct Curves {
  std::uint8_t table[4][256];
  PixelCurves view() const { return {{table[0], table[1], table[2], table[3]}}; }
  explicit Curves(std::uint32_t seed, bool alpha_identity = false) {
    Random r{seed};
    for (auto& t : table) r.permutation(t);
    if (alpha_identity)
      for (int i = 0; i < 256; ++i) table[3][i] = static_cast<std::uint8_t>(i);
  }
};

struct AlignedFree {
  void operator()(std::uint8_t* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<std::uint8_t, AlignedFree>;

Buffer random_buffer(std::size_t bytes, std::uint32_t seed) {
  Buffer b(static_cast<std::uint8_t*>(std::aligned_alloc(64, (bytes + 63) / 64 * 64)));
  Random{seed}.fill(b.get(), bytes);
  return b;
}

const Curves& curves() {
  static const Curves c(0x9E3779B9u);
  return c;
}

// The same colour curves, alpha through the identity, as scripts pass it.
const Curves& alpha_identity_curves() {
  static const Curves c(0x9E3779B9u, true);
  return c;
}

cv::Mat lut_table() {
  cv::Mat lut(1, 256, CV_8UC4);
  for (int i = 0; i < 256; ++i)
    for (int k = 0; k < 4; ++k) lut.ptr<std::uint8_t>()[4 * i + k] = curves().table[k][i];
  return lut;
}

// A pass maps (or copies) the w*h pixels at `pixels` in place; `source` is a
// second buffer of the same size, for memcpy.
using Pass = std::function<void(std::uint8_t* pixels, const std::uint8_t* source, const Size& size)>;

struct Variant {
  std::string name;
  Pass pass;
  int cv_threads = 1;
  bool needs_source = false;
};

void run(benchmark::State& state, const Variant& v, const Size& size) {
  const std::size_t bytes = 4 * size.pixels();
  Buffer buf = random_buffer(bytes, 12345u);
  Buffer src = v.needs_source ? random_buffer(bytes, 99u) : nullptr;
  cv::setNumThreads(v.cv_threads);
  for (auto _ : state) {
    v.pass(buf.get(), src.get(), size);
    benchmark::ClobberMemory();
  }
}

// OpenCV's own result must be ours, or the comparison means nothing.
bool lut_agrees() {
  const int w = 613, h = 7;
  Buffer a = random_buffer(4 * w * h, 7u), b = random_buffer(4 * w * h, 7u);
  qiro::map_pixels_reference(a.get(), w * h, curves().view());
  cv::Mat img(h, w, CV_8UC4, b.get());
  cv::LUT(img, lut_table(), img);
  return std::memcmp(a.get(), b.get(), 4 * w * h) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int default_threads = cv::getNumThreads();
  if (!lut_agrees()) {
    std::fprintf(stderr, "cv::LUT disagrees with the reference loop\n");
    return 1;
  }
  const cv::Mat lut = lut_table();
  std::vector<Variant> variants;
  // Four curves, then the colour curves with alpha through the identity.
  for (const auto& [suffix, c] : {std::pair{"", &curves()}, std::pair{", alpha identity", &alpha_identity_curves()}}) {
    const PixelCurves pc = c->view();
    const std::string tail = suffix;
    variants.push_back({"reference" + tail, [pc](std::uint8_t* p, const std::uint8_t*, const Size& s) {
                          qiro::map_pixels_reference(p, s.pixels(), pc);
                        }});
    for (const Kernel* kernel : qiro::kernel_testing::runnable_kernels())
      variants.push_back({kernel->name + tail, [pc, kernel](std::uint8_t* p, const std::uint8_t*, const Size& s) {
                            qiro::kernel_testing::map_pixels_with_or_abort(*kernel, p, s.pixels(), pc);
                          }});
    variants.push_back({"dispatched" + tail, [pc](std::uint8_t* p, const std::uint8_t*, const Size& s) {
                          qiro::map_pixels(p, s.pixels(), pc);
                        }});
  }
  const Pass lut_pass = [lut](std::uint8_t* p, const std::uint8_t*, const Size& s) {
    cv::Mat img(s.h, s.w, CV_8UC4, p);
    cv::LUT(img, lut, img);
  };
  variants.push_back({"cv::LUT 1 thread", lut_pass});
  const std::string lut_all = "cv::LUT " + std::to_string(default_threads) + " threads";
  variants.push_back({lut_all, lut_pass, default_threads});
  variants.push_back({"memcpy", [](std::uint8_t* p, const std::uint8_t* src, const Size& s) {
                        std::memcpy(p, src, 4 * s.pixels());
                      }, 1, true});
  const qiro::bench::XorPass floor = qiro::bench::widest_xor_pass();
  variants.push_back({floor.name, [floor](std::uint8_t* p, const std::uint8_t*, const Size& s) {
                        floor.pass(p, 4 * s.pixels());
                      }});

  bench::Table table;
  for (const Variant& v : variants)
    for (const Size& s : SIZES) table.expect(v.name + "/" + s.name, v.name, s.name, s.pixels());
  // The thread pool runs last: its idle workers must not disturb the
  // single-threaded cases.
  std::stable_partition(variants.begin(), variants.end(), [](const Variant& v) { return v.cv_threads == 1; });
  for (const Variant& v : variants)
    for (const Size& s : SIZES)
      benchmark::RegisterBenchmark((v.name + "/" + s.name).c_str(),
                                   [v, s](benchmark::State& st) { run(st, v, s); })
          ->UseRealTime()
          ->Unit(benchmark::kMicrosecond);

  std::vector<char*> args(argv, argv + argc);
  // Medians of several short repetitions, unless the command line says otherwise.
  char reps[] = "--benchmark_repetitions=7", aggr[] = "--benchmark_report_aggregates_only=true",
       mint[] = "--benchmark_min_time=0.2";
  args.insert(args.begin() + 1, {reps, aggr, mint});
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  bench::TableReporter reporter(table);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nCPU: %s; dispatched kernel: %s; OpenCV %s, default threads %d\n",
              qiro::test_support::cpu_name().c_str(), qiro::kernel_testing::dispatched_kernel().name, CV_VERSION,
              default_threads);
  table.print(stdout, "cv::LUT 1 thread", floor.name);
  return 0;
}
