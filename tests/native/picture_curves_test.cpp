// Curves fitted to a picture and its graded version, and histogram matching,
// on pixel buffers built here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "curve_formats/picture_curves.h"
#include "tests/support/curve_checks.h"

namespace qiro {
namespace {

using test_support::curve_of;
using test_support::first_difference;

struct Picture {
  std::vector<std::uint8_t> bgra;
  void add(int r, int g, int b, int a = 255) {
    bgra.insert(bgra.end(), {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r),
                             static_cast<std::uint8_t>(a)});
  }
  Pixels pixels() const { return {bgra.data(), bgra.size() / 4}; }
};

// 1024 pixels in which every channel holds every level, each four times, in
// a different order per channel.
Picture every_level() {
  Picture p;
  for (int i = 0; i < 1024; ++i) p.add(i & 255, (i * 37 + 11) & 255, (i * 101 + 200) & 255);
  return p;
}

Picture through(const Picture& in, const Curve256 rgb[3]) {
  Picture out = in;
  for (std::size_t i = 0; i < out.bgra.size(); i += 4)
    for (int c = 0; c < 3; ++c) out.bgra[i + 2 - c] = rgb[c][in.bgra[i + 2 - c]];
  return out;
}

// ---- fit ----------------------------------------------------------------------

// After = curves(before), before holding every level: the curves come back
// exactly, with nothing left over; pixels transparent in either picture,
// whatever they hold, change nothing.
TEST(Fit, RecoversTheCurvesOfAGradedPicture) {
  const Curve256 want[3] = {curve_of([](int i) { return (i * i * 7 + 3) & 255; }), curve_of([](int i) { return 255 - i; }),
                            curve_of([](int i) { return i < 128 ? 0 : 255; })};
  Picture before = every_level();
  Picture after = through(before, want);
  before.add(10, 20, 30, 0), after.add(200, 200, 200);
  before.add(10, 20, 30), after.add(90, 90, 90, 0);
  Curve256 got[3];
  FitFigures fig;
  std::string error;
  ASSERT_TRUE(fit_curves(before.pixels(), after.pixels(), got, &fig, &error)) << error;
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(first_difference(got[c], want[c]), "") << "channel " << c;
    EXPECT_EQ(fig.levels_held[c], 256);
    EXPECT_EQ(fig.mean_residual[c], 0.0);
    EXPECT_EQ(fig.max_residual[c], 0);
  }
  EXPECT_EQ(fig.pixels, 1024u);
}

// Medians of odd and even counts, the gaps between held levels on straight
// lines rounded once (half up), flat beyond the ends, and the residuals.
TEST(Fit, TakesMediansAndFillsTheGaps) {
  Picture before, after;
  auto pair = [&](int in, int out) { before.add(in, 0, 0), after.add(out, 0, 0); };
  pair(10, 1), pair(10, 9), pair(10, 5);                   // median 5
  pair(20, 2), pair(20, 7);                                // 4.5
  pair(40, 100), pair(40, 0), pair(40, 50), pair(40, 51);  // 50.5
  Curve256 rgb[3];
  FitFigures fig;
  std::string error;
  ASSERT_TRUE(fit_curves(before.pixels(), after.pixels(), rgb, &fig, &error)) << error;
  EXPECT_EQ(rgb[0][0], 5);
  EXPECT_EQ(rgb[0][10], 5);
  EXPECT_EQ(rgb[0][15], 5);   // 4.75
  EXPECT_EQ(rgb[0][20], 5);   // 4.5 goes up
  EXPECT_EQ(rgb[0][30], 28);  // 27.5 from the unrounded 4.5 and 50.5
  EXPECT_EQ(rgb[0][21], 7);   // 4.5 + 46/20 = 6.8
  EXPECT_EQ(rgb[0][40], 51);
  EXPECT_EQ(rgb[0][255], 51);
  EXPECT_EQ(rgb[1][255], 0);
  EXPECT_EQ(fig.levels_held[0], 3);
  EXPECT_EQ(fig.levels_held[1], 1);
  EXPECT_EQ(fig.pixels, 9u);
  EXPECT_DOUBLE_EQ(fig.mean_residual[0], (8.0 + 5.0 + 101.0) / 9.0);
  EXPECT_EQ(fig.max_residual[0], 51);
  EXPECT_EQ(fig.max_residual[2], 0);
}

TEST(Fit, RefusesPicturesWithNoPixelOpaqueInBoth) {
  Picture before, after;
  before.add(1, 2, 3, 0), after.add(1, 2, 3);
  before.add(1, 2, 3), after.add(1, 2, 3, 0);
  Curve256 rgb[3];
  FitFigures fig;
  std::string error;
  EXPECT_FALSE(fit_curves(before.pixels(), after.pixels(), rgb, &fig, &error));
  EXPECT_NE(error.find("no pixel is opaque in both"), std::string::npos) << error;
}

// ---- match --------------------------------------------------------------------

class MatchCopies : public testing::TestWithParam<int> {};

// A reference that is a non-decreasing curve g of the source (here in as
// many copies as the parameter, so the counts differ): g comes back at
// every level where it rises on both sides. Where g is flat, one reference
// level holds the pixels of several source levels at one share, so the
// curve rises through them between the reference levels around the run.
TEST_P(MatchCopies, RecoversANonDecreasingCurveWhereItRises) {
  const Curve256 want[3] = {curve_of([](int i) { return i < 128 ? 2 * i : 255; }),
                            curve_of([](int i) { return i < 100 ? 30 : 30 + (i - 100) * 225 / 155; }),
                            curve_of([](int i) { return static_cast<int>(std::floor(std::sqrt(i / 255.0) * 255 + 0.5)); })};
  Picture source = every_level();
  const Picture graded = through(source, want);
  Picture reference;
  for (int k = 0; k < GetParam(); ++k) reference.bgra.insert(reference.bgra.end(), graded.bgra.begin(), graded.bgra.end());
  source.add(255, 255, 255, 0);  // left out
  Curve256 got[3];
  MatchFigures fig;
  std::string error;
  ASSERT_TRUE(match_curves(source.pixels(), reference.pixels(), got, &fig, &error)) << error;
  for (int c = 0; c < 3; ++c) {
    const Curve256& g = want[c];
    int exact = 0;
    for (int i = 0; i < 256; ++i) {
      if ((i == 0 || g[i - 1] < g[i]) && (i == 255 || g[i] < g[i + 1])) {
        EXPECT_EQ(got[c][i], g[i]) << "channel " << c << " level " << i;
        ++exact;
        continue;
      }
      int a = i, b = i;
      while (a > 0 && g[a - 1] == g[i]) --a;
      while (b < 255 && g[b + 1] == g[i]) ++b;
      EXPECT_GE(got[c][i], a > 0 ? g[a - 1] : g[i]) << "channel " << c << " level " << i;
      EXPECT_LE(got[c][i], b < 255 ? g[b + 1] : g[i]) << "channel " << c << " level " << i;
    }
    EXPECT_GT(exact, 60) << "channel " << c;
    EXPECT_GT(fig.before[c], 0.1);
    EXPECT_LT(fig.after[c], fig.before[c]);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, MatchCopies, testing::Values(1, 3));

// Pictures of different sizes and shapes of histogram: each level goes to
// the reference's level at its own share (at the middle of its pixels),
// linear between held levels, worked out here in floating point.
TEST(Match, TakesTheReferenceLevelAtEachShareBetweenHeldLevels) {
  std::mt19937 random(7);
  std::normal_distribution<double> dark(60, 30), bright(190, 20);
  auto level = [](double v) { return static_cast<int>(std::fmin(255, std::fmax(0, std::floor(v)))); };
  Picture source, reference;
  for (int i = 0; i < 1000; ++i) source.add(level(dark(random)), level(bright(random)), i % 7 * 30);
  for (int i = 0; i < 777; ++i) reference.add(level(bright(random)), level(dark(random)), 255 - i % 5 * 40);
  Curve256 rgb[3];
  MatchFigures fig;
  std::string error;
  ASSERT_TRUE(match_curves(source.pixels(), reference.pixels(), rgb, &fig, &error)) << error;
  for (int c = 0; c < 3; ++c) {
    std::vector<double> hs(256), hr(256);
    for (std::size_t p = 0; p < 1000; ++p) hs[source.bgra[p * 4 + 2 - c]] += 1.0 / 1000;
    for (std::size_t p = 0; p < 777; ++p) hr[reference.bgra[p * 4 + 2 - c]] += 1.0 / 777;
    std::vector<std::pair<double, int>> held;  // (middle share, level)
    double below = 0.0;
    for (int j = 0; j < 256; ++j)
      if (hr[j] > 0) held.push_back({below + hr[j] / 2, j}), below += hr[j];
    below = 0.0;
    for (int i = 0; i < 256; ++i) {
      const double share = below + hs[i] / 2;
      below += hs[i];
      std::size_t k = 0;
      while (k + 1 < held.size() && held[k + 1].first <= share) ++k;
      double want = held[k].second;
      if (share > held[k].first && k + 1 < held.size())
        want += (held[k + 1].second - held[k].second) * (share - held[k].first) / (held[k + 1].first - held[k].first);
      EXPECT_LE(std::fabs(rgb[c][i] - want), 0.5 + 1e-9) << "channel " << c << " level " << i;
      if (i > 0) {
        EXPECT_GE(rgb[c][i], rgb[c][i - 1]);
      }
    }
    EXPECT_LT(fig.after[c], fig.before[c]);
  }
}

// One pixel per level.
Picture ramp() {
  Picture p;
  for (int i = 0; i < 256; ++i) p.add(i, i, i);
  return p;
}

// A reference of a few wide steps, 64 pixels each at 0, 85, 170 and 255:
// a smooth ramp stays smooth (taking the smallest level that reaches each
// share made every step 85 levels). Shares at the middle of each level's
// pixels keep a reference half black and half white at a mean of 127.5
// (shares at or below each level put it near 64).
TEST(Match, ARampMatchedToFewLevelsRisesInSmallSteps) {
  Picture four;
  for (int level : {0, 85, 170, 255})
    for (int k = 0; k < 64; ++k) four.add(level, level, level);
  four.add(128, 128, 128, 0);  // left out
  Curve256 rgb[3];
  MatchFigures fig;
  std::string error;
  ASSERT_TRUE(match_curves(ramp().pixels(), four.pixels(), rgb, &fig, &error)) << error;
  const Curve256& f = rgb[0];
  for (int i = 1; i < 256; ++i) ASSERT_LE(f[i] - f[i - 1], 2) << i;
  for (int i = 1; i < 256; ++i) ASSERT_GE(f[i], f[i - 1]) << i;
  EXPECT_EQ(f[31], 0);     // below the first level's middle share, 32/256
  EXPECT_EQ(f[64], 43);    // 85 (64.5 - 32) / 64 = 43.16
  EXPECT_EQ(f[128], 128);  // 85 + 85 (128.5 - 96) / 64 = 128.16
  EXPECT_EQ(f[224], 255);
  EXPECT_EQ(first_difference(rgb[1], f), "");

  Picture halves;
  for (int k = 0; k < 128; ++k) halves.add(0, 0, 0), halves.add(255, 255, 255);
  ASSERT_TRUE(match_curves(ramp().pixels(), halves.pixels(), rgb, &fig, &error)) << error;
  double sum = 0.0;
  for (int i = 0; i < 256; ++i) {
    sum += rgb[2][i];
    EXPECT_GE(rgb[2][i] + rgb[2][255 - i], 255) << i;  // symmetric but for ties, which go up
    EXPECT_LE(rgb[2][i] + rgb[2][255 - i], 256) << i;
  }
  EXPECT_NEAR(sum / 256.0, 127.5, 0.5);
}

TEST(Match, RefusesAPictureWithNoOpaquePixel) {
  Picture opaque, clear;
  opaque.add(1, 2, 3), clear.add(1, 2, 3, 0);
  Curve256 rgb[3];
  MatchFigures fig;
  std::string error;
  EXPECT_FALSE(match_curves(clear.pixels(), opaque.pixels(), rgb, &fig, &error));
  EXPECT_NE(error.find("the source has no pixel"), std::string::npos) << error;
  EXPECT_FALSE(match_curves(opaque.pixels(), clear.pixels(), rgb, &fig, &error));
  EXPECT_NE(error.find("the reference has no pixel"), std::string::npos) << error;
}

}  // namespace
}  // namespace qiro
