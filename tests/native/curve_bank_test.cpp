/*
 * Checks the operations on the global bank of 51 curves of 256 bytes each: reset, flips, drawing
 * and the project blob. Drawing goes to whichever curve `current_curve` selects, while the other
 * edits take an index. Both variables are global, so the fixture clears the bank and selects curve
 * 7 before each test. Many tests fill memory with a marker first and then check the bytes that
 * should not have changed as well as those that should. Heights count downwards, so height 0 is
 * level 255.
 */
#include "curves/curve_bank.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace qiro {
namespace {

// Every test starts from an all-zero bank, whatever ran before it in this
// process; the bank as the module loads it is fresh_bank_test's.
class CurveBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&curve_bank, 0, sizeof curve_bank);
    current_curve = 7;
  }
  std::uint8_t* c7() { return curve_data(7); }
  void fill(std::int32_t index, std::uint8_t v) { std::memset(curve_data(index), v, CURVE_SIZE); }
};

// 51 curves of 256 bytes make 13056 with no padding. The tests that clear or scan the bank as
// plain bytes rely on this.
TEST_F(CurveBankTest, LayoutIsOneBlock) {
  const auto* all = reinterpret_cast<const std::uint8_t*>(&curve_bank);
  EXPECT_EQ(sizeof(CurveBank), 13056u);
  EXPECT_EQ(curve_data(0), all);
  EXPECT_EQ(curve_data(3), all + 3 * 256);
}

TEST_F(CurveBankTest, ResetAllGivesIdentityEverywhere) {
  reset_all_curves();
  for (int n = 0; n < CURVE_COUNT; ++n)
    for (int i = 0; i < CURVE_SIZE; ++i) ASSERT_EQ(curve_data(n)[i], i);
}

// 51 is the first index past the end. A reset or an inversion that landed anywhere in the zeroed
// bank would leave bytes other than zero.
TEST_F(CurveBankTest, OutOfRangeIndexesChangeNothing) {
  for (std::int32_t bad : {51, -1, INT32_MIN, INT32_MAX, 1000}) {
    reset_curve(bad);
    reverse_curve(bad);
    invert_curve(bad);
    EXPECT_EQ(curve_data(bad), nullptr) << bad;
  }
  const auto* all = reinterpret_cast<const std::uint8_t*>(&curve_bank);
  for (std::size_t i = 0; i < sizeof(CurveBank); ++i) ASSERT_EQ(all[i], 0) << i;
}

TEST_F(CurveBankTest, FlipsAreInvolutions) {
  // 37 is odd, so this gives every level once in scrambled order, and neither flip can leave the
  // curve looking unchanged.
  for (int i = 0; i < 256; ++i) c7()[i] = static_cast<std::uint8_t>(i * 37 + 11);
  std::array<std::uint8_t, 256> orig;
  std::memcpy(orig.data(), c7(), 256);
  reverse_curve(7);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(c7()[i], orig[255 - i]);
  reverse_curve(7);
  EXPECT_EQ(std::memcmp(c7(), orig.data(), 256), 0);
  invert_curve(7);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(c7()[i], 255 - orig[i]);
  invert_curve(7);
  EXPECT_EQ(std::memcmp(c7(), orig.data(), 256), 0);
  reset_curve(8);
  invert_curve(8);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(curve_data(8)[i], 255 - i);
}

// The level is 255 - y held to 0 to 255, so 55 gives 200. At INT32_MIN that subtraction would
// overflow 32 bits, so the limits have to be applied before it.
TEST_F(CurveBankTest, LevelOfHeightClamps) {
  struct { std::int32_t y; int level; } cases[] = {
      {INT32_MIN, 255}, {-5, 255}, {0, 255}, {1, 254}, {55, 200}, {254, 1}, {255, 0}, {300, 0}, {INT32_MAX, 0}};
  for (auto c : cases) EXPECT_EQ(level_of_height(c.y), c.level) << c.y;
}

TEST_F(CurveBankTest, SetPointWritesCurrentCurveOnly) {
  set_point(7, -5);
  set_point(8, 300);
  set_point(9, 55);
  set_point(256, 0);
  set_point(-1, 0);
  EXPECT_EQ(c7()[7], 255);
  EXPECT_EQ(c7()[8], 0);
  EXPECT_EQ(c7()[9], 200);
  for (int i = 0; i < 256; ++i) {
    // Column 8 needs no exception: height 300 gives level 0, the same as the cleared bank.
    if (i == 7 || i == 9) continue;
    ASSERT_EQ(c7()[i], 0) << i;
  }
  // Curves lie end to end, so column -1 would land on the last byte of curve 6 and column 256 on
  // the first of curve 8. Height 0 would write 255 there.
  for (int n = 0; n < CURVE_COUNT; ++n) {
    if (n == 7) continue;
    for (int i = 0; i < 256; ++i) ASSERT_EQ(curve_data(n)[i], 0);
  }
}

struct LineCase {
  std::int32_t x1, y1, x2, y2;
  int first;                       // first column expected written
  std::vector<int> entries;        // expected entries first, first+1, ...
};

class DrawLineTest : public CurveBankTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(DrawLineTest, WritesExactlyTheSegment) {
  const LineCase& c = GetParam();
  fill(7, 0x5A);  // a value no case writes outside its columns
  draw_line(c.x1, c.y1, c.x2, c.y2);
  for (int x = 0; x < 256; ++x) {
    int k = x - c.first;
    if (k >= 0 && k < static_cast<int>(c.entries.size())) {
      EXPECT_EQ(c7()[x], c.entries[k]) << "column " << x;
    } else {
      EXPECT_EQ(c7()[x], 0x5A) << "column " << x << " should be untouched";
    }
  }
}

// Heights are cut towards zero from the left point. From (0, 0) to (3, 10) they are 0, 3, 6 and
// 10, giving 255, 252, 249 and 245; swapping the ends changes nothing. Going down from 10, the
// steps of -3.33 and -6.67 become -3 and -6, so the heights are 7 and 4. In a single column the
// second point wins: 255 - 50 = 205.
INSTANTIATE_TEST_SUITE_P(WorkedValues, DrawLineTest, ::testing::Values(
    LineCase{0, 0, 3, 10, 0, {255, 252, 249, 245}},
    LineCase{3, 10, 0, 0, 0, {255, 252, 249, 245}},
    LineCase{0, 10, 3, 0, 0, {245, 248, 251, 255}},
    LineCase{10, 100, 10, 50, 10, {205}},
    LineCase{-10, 0, 5, 0, 0, {255, 255, 255, 255, 255, 255}},
    LineCase{250, 0, 300, 100, 250, {255, 253, 251, 249, 247, 245}},
    LineCase{300, 0, 400, 0, 0, {}},
    LineCase{-400, 0, -300, 0, 0, {}}));

TEST_F(CurveBankTest, DrawLineDiagonalIsIdentity) {
  draw_line(0, 255, 255, 0);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(c7()[i], i);
}

// Reference: trunc(k*dy/dx) with no shortcut, valid for 16-bit points.
TEST_F(CurveBankTest, DrawLineExtremePointsFollowTheTrueLine) {
  // Points must be listed left to right with different x, because the reference below neither
  // swaps them nor guards its division.
  const std::int32_t pts[][4] = {{-32768, -32768, 32767, 32767}, {-32768, 32767, 32767, -32768},
                                 {-32768, 0, 255, 32767}, {0, -32768, 32767, 32767},
                                 {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                                 {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN},
                                 {INT32_MIN, 0, 100, INT32_MAX}};
  for (const auto& p : pts) {
    fill(7, 0x5A);
    draw_line(p[0], p[1], p[2], p[3]);
    std::int64_t xl = p[0], yl = p[1], xh = p[2], yh = p[3];
    long double dx = static_cast<long double>(xh - xl), dy = static_cast<long double>(yh - yl);
    for (std::int64_t x = 0; x < 256; ++x) {
      if (x < xl || x > xh) { ASSERT_EQ(c7()[x], 0x5A); continue; }
      // The product can pass 2^63 at the widest points, too much for 64-bit integers, hence the
      // long double. The right end takes its own height, free of rounding.
      std::int64_t v = (x == xh) ? yh : yl + static_cast<std::int64_t>((x - xl) * dy / dx);
      ASSERT_EQ(c7()[x], level_of_height(static_cast<std::int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v)))
          << "column " << x << " of " << p[0] << "," << p[1] << " - " << p[2] << "," << p[3];
    }
  }
}

TEST_F(CurveBankTest, ProjectRoundTripSkipsCurveZero) {
  reset_all_curves();
  std::vector<std::uint8_t> blob(PROJECT_BLOB_SIZE, 0xEE);
  export_project(blob.data());
  for (int i = 0; i < PROJECT_BLOB_SIZE; ++i) ASSERT_EQ(blob[i], i % 256) << i;

  // Adding the curve's number i / 256 makes each block differ, so a curve imported into the wrong
  // slot would show.
  for (int i = 0; i < PROJECT_BLOB_SIZE; ++i) blob[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  fill(0, 0x11);
  import_project(blob.data(), PROJECT_BLOB_SIZE);
  EXPECT_EQ(std::memcmp(curve_data(1), blob.data(), PROJECT_BLOB_SIZE), 0);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(curve_data(0)[i], 0x11);
}

TEST_F(CurveBankTest, ImportProjectSizeRules) {
  struct { std::int32_t size; int copied; } cases[] = {
      {0, 0}, {256, 256}, {10, 10}, {12800, 12800}, {20000, 12800}, {-1, 12800}, {INT32_MIN, 12800}};
  // As long as the largest size tried, so that the 20000 case describes a real buffer.
  std::vector<std::uint8_t> src(20000, 0xAB);
  for (auto c : cases) {
    std::memset(&curve_bank, 0, sizeof curve_bank);
    import_project(src.data(), c.size);
    const auto* all = reinterpret_cast<const std::uint8_t*>(&curve_bank);
    for (int i = 0; i < static_cast<int>(sizeof(CurveBank)); ++i) {
      // Copying starts at byte 256, after curve 0. A negative size means the whole blob, a larger
      // one is cut to 12800, and a size of 10 changes just bytes 256 to 265.
      bool copied = i >= 256 && i < 256 + c.copied;
      ASSERT_EQ(all[i], copied ? 0xAB : 0) << "size " << c.size << " byte " << i;
    }
  }
}

TEST_F(CurveBankTest, NullProjectBuffersLeaveTheBankAlone) {
  auto* all = reinterpret_cast<std::uint8_t*>(&curve_bank);
  // A varied pattern, so that clearing or filling any stretch of the bank would be noticed.
  for (int i = 0; i < static_cast<int>(sizeof(CurveBank)); ++i) all[i] = static_cast<std::uint8_t>(i * 5 + 1);
  std::vector<std::uint8_t> before(all, all + sizeof(CurveBank));
  import_project(nullptr, 100);
  import_project(nullptr, PROJECT_BLOB_SIZE);
  export_project(nullptr);
  EXPECT_EQ(std::memcmp(all, before.data(), sizeof(CurveBank)), 0);
}

}  // namespace
}  // namespace qiro
