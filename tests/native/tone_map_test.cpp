#include "tone_map/tone_map_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/tone_map_checks.h"

namespace qiro {

// Test names and messages show the path's name.
void PrintTo(MapPath path, std::ostream* os) { *os << path_name(path); }

namespace {

// Every path this CPU can run, forced, against the reference.
class MapPathTest : public ::testing::TestWithParam<MapPath> {
 protected:
  checks::MapFn forced() const {
    const MapPath path = GetParam();
    return [path](std::uint8_t* p, std::uint32_t n, const PixelCurves& c) { map_pixels_with(path, p, n, c); };
  }
};

TEST_P(MapPathTest, RandomBuffersAtAnyCountAndOffset) { EXPECT_EQ(checks::random_buffers(forced()), ""); }
TEST_P(MapPathTest, EveryValueThroughBothHalvesOfEachCurve) { EXPECT_EQ(checks::every_value(forced()), ""); }
TEST_P(MapPathTest, CurvesInsideThePixelsFollowTheReferenceOrder) {
  EXPECT_EQ(checks::curves_in_pixels(forced()), "");
}

INSTANTIATE_TEST_SUITE_P(Paths, MapPathTest, ::testing::ValuesIn(available_paths()),
                         [](const auto& info) { return std::string(path_name(info.param)); });

// What set_tonecurve calls: the thresholds and the overlap rule on top.
TEST(MapPixels, MatchesTheReference) {
  const checks::MapFn dispatched = map_pixels;
  EXPECT_EQ(checks::random_buffers(dispatched), "");
  EXPECT_EQ(checks::every_value(dispatched), "");
  EXPECT_EQ(checks::curves_in_pixels(dispatched), "");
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

TEST(Dispatch, FindsWhatTheKernelReports) {
  const std::vector<MapPath> paths = available_paths();
  const bool vbmi = std::find(paths.begin(), paths.end(), MapPath::avx512vbmi) != paths.end();
  EXPECT_EQ(vbmi, cpuinfo_has({"avx512f", "avx512bw", "avx512vbmi"}));
  EXPECT_EQ(paths.front(), MapPath::reference);
  EXPECT_EQ(dispatched_path(), paths.back()) << "the fastest path this CPU runs";
}

}  // namespace
}  // namespace qiro
