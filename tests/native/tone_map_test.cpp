#include "tone_map/tone_map_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "curves/curve_bank.h"
#include "tests/support/random.h"
#include "tests/support/tone_map_checks/tone_map_checks.h"
#include "tone_map/testing/tone_map_testing.h"

namespace qiro {

// Test names and messages show the kernel's name.
void PrintTo(const Kernel* kernel, std::ostream* os) { *os << (kernel ? kernel->name : "dispatched"); }

namespace {

using kernel_testing::Forced;
using kernel_testing::kernel_runs_here;
using kernel_testing::kernel_table;
using kernel_testing::map_pixels_with;

// A forced kernel (map_pixels_with looks for identity curves at any count),
// or map_pixels itself (nullptr), which looks only from the kernel's
// skip_min_count on.
test_support::MapFn path(const Kernel* kernel) {
  if (kernel == nullptr) return map_pixels;
  return [kernel](std::uint8_t* p, std::uint32_t n, const PixelCurves& c) {
    ASSERT_EQ(map_pixels_with(*kernel, p, n, c), Forced::mapped) << kernel->name;
  };
}

// Every kernel of the table, so that one this CPU lacks shows as skipped,
// with the reason, rather than not at all; then the dispatch (nullptr).
std::vector<const Kernel*> kernels_and_dispatch() {
  std::vector<const Kernel*> paths;
  for (const Kernel& k : kernel_table()) paths.push_back(&k);
  paths.push_back(nullptr);
  return paths;
}

std::string path_name(const Kernel* kernel) { return kernel ? kernel->name : "dispatched"; }

// Why a path cannot be tested here; empty where it can (the dispatch runs
// anywhere).
std::string cannot_run(const Kernel* kernel) {
  if (kernel == nullptr || kernel_runs_here(*kernel)) return "";
  return std::string("this CPU lacks ") + kernel_testing::missing_features(*kernel) + " for the " + kernel->name +
         " kernel";
}

// Every kernel forced, and map_pixels (what set_tonecurve calls: the
// thresholds and the overlap rule on top), against the reference.
class PathTest : public ::testing::TestWithParam<const Kernel*> {
 protected:
  void SetUp() override {
    if (const std::string why = cannot_run(GetParam()); !why.empty()) GTEST_SKIP() << why;
  }
};

TEST_P(PathTest, RandomBuffersAtAnyCountAndOffset) { EXPECT_EQ(test_support::random_buffers(path(GetParam())), ""); }
TEST_P(PathTest, EveryValueThroughBothHalvesOfEachCurve) {
  EXPECT_EQ(test_support::every_value(path(GetParam())), "");
}
TEST_P(PathTest, CurvesInsideThePixelsFollowTheReferenceOrder) {
  EXPECT_EQ(test_support::curves_in_pixels(path(GetParam())), "");
}

INSTANTIATE_TEST_SUITE_P(Paths, PathTest, ::testing::ValuesIn(kernels_and_dispatch()),
                         [](const auto& info) { return path_name(info.param); });

// Every subset of the four curves the identity (bit k: curve k), so that
// each kernel leaves out every combination of planes.
class IdentityCurvesTest : public ::testing::TestWithParam<std::tuple<const Kernel*, unsigned>> {};

TEST_P(IdentityCurvesTest, GiveTheReferenceBytes) {
  const auto [kernel, identity_curves] = GetParam();
  if (const std::string why = cannot_run(kernel); !why.empty()) GTEST_SKIP() << why;
  EXPECT_EQ(test_support::random_buffers(path(kernel), identity_curves), "");
}

INSTANTIATE_TEST_SUITE_P(Subsets, IdentityCurvesTest,
                         ::testing::Combine(::testing::ValuesIn(kernels_and_dispatch()), ::testing::Range(0u, 16u)),
                         [](const auto& info) {
                           return path_name(std::get<0>(info.param)) + "_identity_" +
                                  std::to_string(std::get<1>(info.param));
                         });

// Curve 0 of the bank, which set_tonecurve takes for every curve not given:
// all zeros until the filter first resets the bank, then the identity, and
// whatever an edit makes of it. Told by content, never by which entry it is.
class CurveZeroTest : public PathTest {
 protected:
  void SetUp() override {
    PathTest::SetUp();
    std::memset(&curve_bank, 0, sizeof curve_bank);  // as loaded, never reset
  }
  void TearDown() override { reset_all_curves(); }

  // Frame-sized, so that map_pixels looks for identity curves too.
  std::string map_and_compare() const {
    const std::uint8_t* zero = curve_data(0);
    const PixelCurves curves{{zero, zero, zero, zero}};
    const std::uint32_t count = 4096 + 3;
    std::vector<std::uint8_t> got(4 * count);
    for (std::size_t i = 0; i < got.size(); ++i) got[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    std::vector<std::uint8_t> want = got;
    path(GetParam())(got.data(), count, curves);
    map_pixels_reference(want.data(), count, curves);
    for (std::size_t i = 0; i < got.size(); ++i)
      if (got[i] != want[i])
        return "byte " + std::to_string(i) + ": got " + std::to_string(got[i]) + ", want " + std::to_string(want[i]);
    return "";
  }
};

TEST_P(CurveZeroTest, NeverResetResetAndEdited) {
  EXPECT_EQ(map_and_compare(), "") << "never reset: every byte becomes 0";
  reset_all_curves();
  EXPECT_EQ(map_and_compare(), "") << "the identity";
  curve_data(0)[200] = 7;
  EXPECT_EQ(map_and_compare(), "") << "one entry edited";
}

INSTANTIATE_TEST_SUITE_P(Paths, CurveZeroTest, ::testing::ValuesIn(kernels_and_dispatch()),
                         [](const auto& info) { return path_name(info.param); });

TEST(PlanesToMap, EveryCurveButTheIdentityByContent) {
  std::uint8_t identity[256], other_identity[256], zero[256] = {}, first_edited[256], last_edited[256];
  for (int i = 0; i < 256; ++i) identity[i] = other_identity[i] = first_edited[i] = last_edited[i] = i;
  first_edited[0] = 1;
  last_edited[255] = 254;
  EXPECT_EQ(planes_to_map({{identity, other_identity, identity, identity}}), 0u);
  EXPECT_EQ(planes_to_map({{zero, identity, first_edited, other_identity}}), 0x5u);
  EXPECT_EQ(planes_to_map({{identity, last_edited, zero, zero}}), 0xEu);
  EXPECT_EQ(planes_to_map({{identity, identity, identity, last_edited}}), 0x8u);
}

TEST(MapPixels, OverlapMeansAnyCurveByteAmongThePixelBytes) {
  alignas(4) static std::uint8_t region[2048];
  std::uint8_t* pixels = region + 512;
  const std::uint32_t count = 10;  // 40 bytes
  const std::uint8_t* outside = region + 1024;
  const struct {
    int start;  // of the tested curve, relative to the first pixel byte
    std::uint32_t count;
    bool overlaps;
  } cases[] = {{-256, count, false}, {-255, count, true}, {0, count, true},   {39, count, true},
               {40, count, false},   {-100, 0, false},    {0, 0, false},      {-256, 1, false},
               {-253, 1, true},      {3, 1, true},        {4, 1, false}};
  for (const auto& c : cases)
    for (unsigned k = 0; k < 4; ++k) {
      PixelCurves curves{{outside, outside, outside, outside}};
      curves.curve[k] = pixels + c.start;
      EXPECT_EQ(curves_overlap_pixels(pixels, c.count, curves), c.overlaps)
          << "curve " << k << " at " << c.start << ", count " << c.count;
    }
}

// Whether /proc/cpuinfo lists every flag; Linux lists only what it enabled.
bool cpuinfo_has(const std::vector<std::string>& flags) {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("flags", 0) != 0) continue;
    std::istringstream words(line.substr(line.find(':') + 1));
    std::vector<std::string> have{std::istream_iterator<std::string>(words), {}};
    return std::all_of(flags.begin(), flags.end(), [&](const std::string& f) {
      return std::find(have.begin(), have.end(), f) != have.end();
    });
  }
  return false;
}

// Every kernel of the table is listed exactly when the features it needs
// are among those Linux reports for this CPU.
TEST(Dispatch, ListsEachKernelTheCpuRuns) {
  const int reported = FEATURES_KNOWN | (cpuinfo_has({"sse"}) ? FEATURE_SSE : 0) |
                       (cpuinfo_has({"avx", "avx2"}) ? FEATURE_AVX2 : 0) |
                       (cpuinfo_has({"avx512f", "avx512bw", "avx512vbmi"}) ? FEATURE_AVX512VBMI : 0);
  const std::vector<const Kernel*> listed = kernel_testing::runnable_kernels();
  for (const Kernel& k : kernel_testing::kernel_table())
    EXPECT_EQ(std::count(listed.begin(), listed.end(), &k), (k.needs & reported) == k.needs ? 1 : 0) << k.name;
  EXPECT_EQ(&kernel_testing::dispatched_kernel(), listed.back()) << "the fastest kernel this CPU runs";
}

// A forced kernel the CPU cannot run maps nothing and says so, on this CPU
// and on lesser ones pretended: a test that forces it can then fail, where
// a quiet fallback to the reference would pass. A pretended feature this
// CPU lacks never counts.
TEST(MapPixelsWith, RefusesAKernelTheCpuCannotRun) {
  const struct {
    const char* cpu;
    int features;
    std::vector<std::string> refused;  // besides those this CPU lacks
  } cases[] = {
      {"no features", FEATURES_KNOWN, {"avx2", "avx2_hybrid", "avx512vbmi"}},
      {"AVX2, no AVX-512", FEATURES_KNOWN | FEATURE_SSE | FEATURE_AVX2, {"avx512vbmi"}},
      {"every feature", FEATURES_KNOWN | FEATURE_SSE | FEATURE_AVX2 | FEATURE_AVX512VBMI, {}},
  };
  const std::uint32_t count = 5000;
  std::vector<std::uint8_t> before(4 * count);
  test_support::Random random{77u};
  random.fill(before.data(), before.size());
  std::uint8_t table[4][256];
  for (auto& t : table) random.permutation(t);
  const PixelCurves curves{{table[0], table[1], table[2], table[3]}};
  std::vector<std::uint8_t> mapped = before;
  map_pixels_reference(mapped.data(), count, curves);

  for (const auto& c : cases)
    for (const Kernel& k : kernel_table()) {
      const bool refused = !kernel_runs_here(k) || std::count(c.refused.begin(), c.refused.end(), k.name) != 0;
      std::vector<std::uint8_t> got = before;
      EXPECT_EQ(map_pixels_with(k, got.data(), count, curves, c.features),
                refused ? Forced::cpu_lacks_kernel : Forced::mapped)
          << k.name << " on " << c.cpu;
      EXPECT_TRUE(got == (refused ? before : mapped)) << k.name << " on " << c.cpu;
    }
}

// CPUID and XGETBV answers, injected: one machine shows one CPU.
constexpr std::uint32_t OSXSAVE = 1u << 27, AVX = 1u << 28, SSE = 1u << 25;
constexpr std::uint32_t AVX2 = 1u << 5, AVX512F = 1u << 16, AVX512BW = 1u << 30, VBMI = 1u << 1;
constexpr std::uint32_t YMM_STATE = 0x07, ZMM_STATE = 0xE7;

// The kernel chosen for a frame; for 256 pixels, too few for the tables
// and the hybrid; for 20, too few for AVX2 as well, enough for AVX-512.
struct CpuCase {
  const char* name;
  CpuidAnswers answers;
  const char* frame_kernel;
  const char* mid_kernel;
  const char* small_kernel;
};

void PrintTo(const CpuCase& c, std::ostream* os) { *os << c.name; }

class ChooseKernelTest : public ::testing::TestWithParam<CpuCase> {};

TEST_P(ChooseKernelTest, TakesTheFastestKernelTheCpuOsAndCountAllow) {
  const int features = feature_bits(decode_cpu_features(GetParam().answers));
  EXPECT_STREQ(choose_kernel(features, 1920 * 1080).name, GetParam().frame_kernel);
  EXPECT_STREQ(choose_kernel(features, 256).name, GetParam().mid_kernel);
  EXPECT_STREQ(choose_kernel(features, 20).name, GetParam().small_kernel);
  EXPECT_STREQ(choose_kernel(features, 0).name, "scalar");
}

const CpuCase CPU_CASES[] = {
    {"no_cpuid", {false, 0, 0, 0, 0, 0, 0}, "portable", "scalar", "scalar"},
    {"sse_only", {true, 1, 0, SSE, 0, 0, 0}, "portable", "scalar", "scalar"},
    {"avx2", {true, 7, OSXSAVE | AVX, SSE, AVX2, 0, YMM_STATE}, "avx2_hybrid", "avx2", "scalar"},
    {"avx2_without_osxsave", {true, 7, AVX, SSE, AVX2, 0, 0}, "portable", "scalar", "scalar"},
    {"avx2_os_saves_xmm_only", {true, 7, OSXSAVE | AVX, SSE, AVX2, 0, 0x03}, "portable", "scalar", "scalar"},
    {"avx2_os_saves_ymm_only", {true, 7, OSXSAVE | AVX, SSE, AVX2, 0, 0x05}, "portable", "scalar", "scalar"},
    {"avx2_without_avx_bit", {true, 7, OSXSAVE, SSE, AVX2, 0, YMM_STATE}, "portable", "scalar", "scalar"},
    {"avx_without_avx2", {true, 7, OSXSAVE | AVX, SSE, 0, 0, YMM_STATE}, "portable", "scalar", "scalar"},
    {"avx2_bit_but_no_leaf_7", {true, 6, OSXSAVE | AVX, SSE, AVX2, 0, YMM_STATE}, "portable", "scalar", "scalar"},
    {"vbmi",
     {true, 7, OSXSAVE | AVX, SSE, AVX2 | AVX512F | AVX512BW, VBMI, ZMM_STATE},
     "avx512vbmi",
     "avx512vbmi",
     "avx512vbmi"},
    {"vbmi_os_saves_ymm_only",
     {true, 7, OSXSAVE | AVX, SSE, AVX2 | AVX512F | AVX512BW, VBMI, YMM_STATE},
     "avx2_hybrid",
     "avx2",
     "scalar"},
    {"avx512_without_vbmi",
     {true, 7, OSXSAVE | AVX, SSE, AVX2 | AVX512F | AVX512BW, 0, ZMM_STATE},
     "avx2_hybrid",
     "avx2",
     "scalar"},
    {"vbmi_without_bw",
     {true, 7, OSXSAVE | AVX, SSE, AVX2 | AVX512F, VBMI, ZMM_STATE},
     "avx2_hybrid",
     "avx2",
     "scalar"},
};

INSTANTIATE_TEST_SUITE_P(Cpus, ChooseKernelTest, ::testing::ValuesIn(CPU_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The hybrid serves frames with four planes or with alpha kept; with fewer
// planes the kernel before it does, and the rest of the rule stays.
TEST(ChooseKernel, TheHybridServesFourPlanesOrAlphaKept) {
  const int avx2 = feature_bits(decode_cpu_features({true, 7, OSXSAVE | AVX, SSE, AVX2, 0, YMM_STATE}));
  const int vbmi =
      feature_bits(decode_cpu_features({true, 7, OSXSAVE | AVX, SSE, AVX2 | AVX512F | AVX512BW, VBMI, ZMM_STATE}));
  const int sse = feature_bits(decode_cpu_features({true, 1, 0, SSE, 0, 0, 0}));
  const std::uint32_t frame = 1920 * 1080;
  const struct {
    int features;
    std::uint32_t count;
    unsigned planes;
    const char* kernel;
  } cases[] = {
      {avx2, frame, ALL_PLANES, "avx2_hybrid"}, {avx2, frame, ALPHA_KEPT, "avx2_hybrid"},
      {avx2, frame, 0x1u, "avx2"},              {avx2, frame, 0xEu, "avx2"},
      {avx2, frame, 0x3u, "avx2"},              {avx2, 256, ALPHA_KEPT, "avx2"},
      {vbmi, frame, ALPHA_KEPT, "avx512vbmi"},  {vbmi, frame, 0x1u, "avx512vbmi"},
      {sse, frame, ALPHA_KEPT, "portable"},     {sse, frame, 0x1u, "portable"},
      {sse, 100, ALPHA_KEPT, "scalar"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(choose_kernel(c.features, c.count, c.planes).name, c.kernel) << c.count << " pixels, planes " << c.planes;
}

TEST(CpuFeatures, SseOnlyFromLeafOne) {
  EXPECT_TRUE(decode_cpu_features({true, 1, 0, SSE, 0, 0, 0}).sse);
  EXPECT_FALSE(decode_cpu_features({true, 7, OSXSAVE | AVX, 0, AVX2, 0, YMM_STATE}).sse);
}

}  // namespace
}  // namespace qiro
