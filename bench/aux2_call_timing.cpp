// Times set_tonecurve through the 64-bit module as the host calls it: the
// module loaded and registered, its function called through a parameter
// object, against a plain mapping loop built by the same compiler, the XOR
// floor (bench/xor_pass.h) over the same buffer, and each kernel forced, at
// sizes from one pixel to 3840x2160, with four curves and with alpha through
// the identity. Other builds of the module given after
// the first (tools/run-prefetch-sweep.sh) are timed in the same rounds. The
// variants alternate round by round; each gets the median of its rounds,
// and each ratio is the median of the rounds' ratios.
//   aux2_call_timing.exe MODULE.aux2 [OTHER.aux2 ...]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/wine_clock.h"
#include "bench/xor_pass.h"
#include "files/console_text.h"
#include "files/load_library.h"
#include "files/paths.h"
#include "files/core/utf16.h"
#include "host2/sdk_records.h"
#include "tests/support/cpu_name.h"
#include "tests/support/random.h"
#include "tone_map/testing/tone_map_testing.h"

namespace {

using namespace qiro::host2;

using qiro::bench::median;
using qiro::bench::median_ratio;
using qiro::bench::seconds_now;

constexpr int ROUNDS = 101;
constexpr double SAMPLE_SECONDS = 0.002;  // at least this long a sample, by repeating calls

// The one call the parameter object answers: data, w, h and four curves.
struct CallArgs {
  void* data;
  double w, h;
  void* curves[4];
} args;
ScriptModuleTable* module_table = nullptr;

ScriptModuleParam make_param() {
  ScriptModuleParam p{};
  p.get_param_num = [] { return 7; };
  p.get_param_double = [](int i) { return i == 1 ? args.w : args.h; };
  p.get_param_data = [](int i) { return i == 0 ? args.data : args.curves[i - 3]; };
  p.get_param_type = [](int i) { return i == 1 || i == 2 ? PARAM_NUMBER : PARAM_LIGHTUSERDATA; };
  p.get_param_meta_table = [](int, MetaMethod*) -> void* { return nullptr; };
  p.push_result_data = [](void*) {};
  p.set_error = [](LPCSTR message) { std::fprintf(stderr, "set_tonecurve: %s\n", message); };
  return p;
}

// Loads and registers one build of the module: its set_tonecurve, or null.
ScriptFunction load_set_tonecurve(const std::string& path) {
  HMODULE module = qiro::load_library(path);
  // Through void*: FARPROC's own type is not the export's.
  auto* register_plugin = module ? reinterpret_cast<void (*)(HostAppTable*)>(
                                       reinterpret_cast<void*>(GetProcAddress(module, "RegisterPlugin")))
                                 : nullptr;
  if (!register_plugin) return nullptr;
  // Only the script module is asked for: no window, no project.
  HostAppTable host{};
  host.register_script_module_name = [](ScriptModuleTable* table, LPCWSTR) { module_table = table; };
  module_table = nullptr;
  register_plugin(&host);
  for (ScriptModuleFunction* f = module_table ? module_table->functions : nullptr; f && f->name; ++f)
    if (std::wcscmp(f->name, L"set_tonecurve") == 0) return f->func;
  return nullptr;
}

using Pass = std::function<void(std::uint8_t*, int, int)>;
struct Variant {
  std::string name;
  Pass pass;
  std::vector<double> seconds;
};

}  // namespace

int main() {
  // Wide arguments: a folder's name outside the ANSI code page survives.
  const std::vector<std::string> paths = qiro::utf8_arguments();
  if (paths.empty()) return std::fprintf(stderr, "usage: aux2_call_timing MODULE.aux2 [OTHER.aux2 ...]\n"), 2;
  std::vector<ScriptFunction> builds;
  for (const std::string& path : paths) {
    builds.push_back(load_set_tonecurve(path));
    if (!builds.back()) return qiro::write_text(qiro::StdStream::err, "no set_tonecurve in " + path + "\n"), 1;
  }

  // Four curves, then red, green and blue with alpha through the identity,
  // as scripts that grade colour call it: `current` holds the case's curves.
  std::uint8_t table[5][256];
  qiro::test_support::Random random{0x9E3779B9u};
  for (auto& c : table) random.permutation(c);
  for (int i = 0; i < 256; ++i) table[4][i] = static_cast<std::uint8_t>(i);
  const struct {
    const char* name;
    int curve[4];
  } cases[] = {{"four curves", {0, 1, 2, 3}}, {"alpha identity", {0, 1, 2, 4}}};
  const std::uint8_t* current[4] = {};
  ScriptModuleParam param = make_param();

  std::vector<Variant> variants;
  const auto call = [&](ScriptFunction set_tonecurve) {
    return [&, set_tonecurve](std::uint8_t* p, int w, int h) {
      args = {p, double(w), double(h), {}};
      for (int k = 0; k < 4; ++k) args.curves[k] = const_cast<std::uint8_t*>(current[k]);
      set_tonecurve(&param);
    };
  };
  variants.push_back({"set_tonecurve", call(builds[0]), {}});
  // The plain loop a caller would otherwise write: a word at a time, the
  // four bytes looked up, R, G, B, A in bytes 0..3.
  variants.push_back({"plain loop",
                      [&](std::uint8_t* p, int w, int h) {
                        const std::uint8_t *c0 = current[0], *c1 = current[1], *c2 = current[2], *c3 = current[3];
                        for (std::size_t i = 0, n = std::size_t(w) * std::size_t(h); i < n; ++i) {
                          std::uint32_t v;
                          std::memcpy(&v, p + 4 * i, 4);
                          v = std::uint32_t(c0[v & 255]) | std::uint32_t(c1[(v >> 8) & 255]) << 8 |
                              std::uint32_t(c2[(v >> 16) & 255]) << 16 | std::uint32_t(c3[v >> 24]) << 24;
                          std::memcpy(p + 4 * i, &v, 4);
                        }
                      },
                      {}});
  const qiro::bench::XorPass floor = qiro::bench::widest_xor_pass();
  variants.push_back(
      {floor.name, [floor](std::uint8_t* p, int w, int h) { floor.pass(p, 4 * std::size_t(w) * std::size_t(h)); }, {}});
  constexpr std::size_t SET = 0, PLAIN = 1, FLOOR = 2;
  for (const qiro::Kernel* kernel : qiro::kernel_testing::runnable_kernels())
    variants.push_back({std::string("kernel ") + kernel->name,
                        [&current, kernel](std::uint8_t* p, int w, int h) {
                          const std::uint32_t count = std::uint32_t(w) * std::uint32_t(h);
                          qiro::kernel_testing::map_pixels_with_or_abort(
                              *kernel, p, count, {{current[0], current[1], current[2], current[3]}});
                        },
                        {}});
  const std::size_t first_build = variants.size();
  for (std::size_t i = 1; i < paths.size(); ++i)
    variants.push_back({"set_tonecurve " + qiro::name_of(paths[i]), call(builds[i]), {}});

  std::printf("CPU: %s; 64-bit module, median of %d interleaved rounds; dispatched kernel: %s; floor: in-place %s\n",
              qiro::test_support::cpu_name().c_str(), ROUNDS, qiro::kernel_testing::dispatched_kernel().name,
              floor.name);
  const struct { const char* name; int w, h; } sizes[] = {
      {"1", 1, 1}, {"8x8", 8, 8}, {"256x256", 256, 256}, {"1920x1080", 1920, 1080}, {"3840x2160", 3840, 2160}};
  for (const auto& c : cases) {
    for (int k = 0; k < 4; ++k) current[k] = table[c.curve[k]];
    std::printf("\n## %s\n", c.name);
    for (const auto& s : sizes) {
      std::vector<std::uint8_t> buf(4u * std::size_t(s.w) * std::size_t(s.h));
      random.fill(buf.data(), buf.size());
      // Enough calls per sample for the clock to see them.
      const double one = [&] {
        const double t0 = seconds_now();
        variants[SET].pass(buf.data(), s.w, s.h);
        return seconds_now() - t0;
      }();
      const int calls = std::max(1, int(SAMPLE_SECONDS / std::max(one, 1e-9)));
      for (Variant& v : variants) v.seconds.clear();
      for (int round = 0; round < ROUNDS; ++round)
        for (Variant& v : variants) {
          const double t0 = seconds_now();
          for (int n = 0; n < calls; ++n) v.pass(buf.data(), s.w, s.h);
          v.seconds.push_back((seconds_now() - t0) / calls);
        }
      for (std::size_t i = 0; i < variants.size(); ++i) {
        const Variant& v = variants[i];
        const double t = median(v.seconds);
        const double pixels = double(s.w) * s.h;
        std::printf("%-10s %-34s %10.3f us per call  %7.3f ns per pixel  (%.2fx the plain loop, %.2fx the floor",
                    s.name, v.name.c_str(), t * 1e6, t * 1e9 / pixels, median_ratio(variants[PLAIN].seconds, v.seconds),
                    median_ratio(v.seconds, variants[FLOOR].seconds));
        // The other builds against the first, round by round.
        if (i >= first_build) std::printf(", %.3fx the first build", median_ratio(v.seconds, variants[SET].seconds));
        std::printf(")\n");
      }
    }
  }
  return 0;
}
