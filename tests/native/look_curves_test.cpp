// 3D .cube tables read in memory, and the curves nearest to them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "curve_formats/cube_lut.h"
#include "curve_formats/cube_tables.h"
#include "curve_formats/nearest_curves.h"
#include "tests/support/curve_checks.h"
#include "tests/support/refusal.h"

namespace qiro {
namespace {

using test_support::first_difference;

using Output = std::function<void(long r, long g, long b, double out[3])>;

// A 3D table's text: LUT_3D_SIZE n, the `head` lines, then the entries
// with red changing fastest, printed with all their digits.
std::string table_3d(long n, const std::string& head, const Output& out) {
  std::string s = head + "LUT_3D_SIZE " + std::to_string(n) + "\n";
  char line[96];
  for (long b = 0; b < n; ++b)
    for (long g = 0; g < n; ++g)
      for (long r = 0; r < n; ++r) {
        double v[3];
        out(r, g, b, v);
        std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", v[0], v[1], v[2]);
        s += line;
      }
  return s;
}

CubeTables read_3d(const std::string& text) {
  CubeTables t;
  std::string error;
  EXPECT_TRUE(read_cube_tables(text.data(), text.size(), CubeWanted::three_d, &t, &error)) << error;
  return t;
}

// ---- reading ------------------------------------------------------------------

TEST(Cube3D, ReadsEntriesRedFastestWithRangesAndShaper) {
  // Entry (r, g, b) holds r, 10 g, 100 b.
  const Output index = [](long r, long g, long b, double o[3]) { o[0] = r, o[1] = 10.0 * g, o[2] = 100.0 * b; };
  CubeTables t = read_3d(table_3d(3, "# a look\nTITLE \"x\"\nDOMAIN_MIN 0 0.5 0\nDOMAIN_MAX 2 1 1\n", index));
  ASSERT_EQ(t.size_3d, 3);
  EXPECT_EQ(t.size_1d, 0);
  ASSERT_EQ(t.table_3d.size(), 81u);
  EXPECT_EQ(t.table_3d[(2 + 3 * 1 + 9 * 2) * 3 + 0], 2.0);
  EXPECT_EQ(t.table_3d[(2 + 3 * 1 + 9 * 2) * 3 + 1], 10.0);
  EXPECT_EQ(t.table_3d[(2 + 3 * 1 + 9 * 2) * 3 + 2], 200.0);
  EXPECT_EQ(t.lo_3d[1], 0.5);
  EXPECT_EQ(t.hi_3d[0], 2.0);

  // With a shaper, the domain is the shaper's, and the 3D table's own range
  // is LUT_3D_INPUT_RANGE.
  const std::string with_shaper = [] {
    std::string s = "DOMAIN_MIN -1 -1 -1\nLUT_1D_SIZE 2\nLUT_3D_INPUT_RANGE 0.25 0.75\nLUT_3D_SIZE 2\n";
    s += "0.25 0.25 0.25\n0.75 0.75 0.5\n";
    for (int k = 0; k < 8; ++k) s += "0 0 0\n";
    return s;
  }();
  t = read_3d(with_shaper);
  ASSERT_EQ(t.size_1d, 2);
  EXPECT_EQ(t.table_1d[2][1], 0.5);
  EXPECT_EQ(t.lo_1d[0], -1.0);
  EXPECT_EQ(t.hi_1d[0], 1.0);
  EXPECT_EQ(t.lo_3d[2], 0.25);
  EXPECT_EQ(t.hi_3d[2], 0.75);
  EXPECT_EQ(t.table_3d.size(), 24u);
}

struct BadTable {
  const char* name;
  std::string text;
  const char* says;
};

class Cube3DRefuses : public testing::TestWithParam<BadTable> {};

TEST_P(Cube3DRefuses, WithOneLineSayingWhy) {
  CubeTables t;
  std::string error;
  EXPECT_FALSE(read_cube_tables(GetParam().text.data(), GetParam().text.size(), CubeWanted::three_d, &t, &error));
  EXPECT_TRUE(test_support::one_line_saying(error, GetParam().says));
}

std::string entries(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "0.5 0.5 0.5\n";
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Files, Cube3DRefuses,
    testing::Values(
        BadTable{"empty", "", "line 1: the file ends without a LUT_3D_SIZE line"},
        BadTable{"one_d_only", "LUT_1D_SIZE 2\n" + entries(2), "line 2: a table line before LUT_3D_SIZE (a 1D table"},
        BadTable{"size_1", "LUT_3D_SIZE 1\n" + entries(1), "line 1: LUT_3D_SIZE needs one whole number from 2 to 129"},
        BadTable{"size_130", "LUT_3D_SIZE 130\n", "LUT_3D_SIZE needs"},
        BadTable{"size_fraction", "LUT_3D_SIZE 2.5\n", "LUT_3D_SIZE needs"},
        BadTable{"too_few", "LUT_3D_SIZE 2\n" + entries(7), "line 8: the file ends after 7 table entries; LUT_3D_SIZE (line 1) gives 8"},
        BadTable{"too_many", "LUT_3D_SIZE 2\n" + entries(9), "line 10: more than the 8 entries"},
        BadTable{"shaper_short", "LUT_1D_SIZE 3\nLUT_3D_SIZE 2\n" + entries(10),
                 "the file ends after 10 table entries; LUT_1D_SIZE (line 1) and LUT_3D_SIZE (line 2) give 11"},
        BadTable{"lower_case_size", "lut_3d_size 2\n", "line 1: 'lut_3d_size': keywords are upper case (LUT_3D_SIZE)"},
        BadTable{"range_in_other_case", "Lut_3D_Input_Range 0 1\n", "keywords are upper case (LUT_3D_INPUT_RANGE)"},
        BadTable{"table_first", "0 0 0\nLUT_3D_SIZE 2\n", "line 1: a table line before LUT_3D_SIZE"},
        BadTable{"shaper_before_3d_size", "LUT_1D_SIZE 2\n0 0 0\nLUT_3D_SIZE 2\n", "line 2: a table line before"},
        BadTable{"two_values", "LUT_3D_SIZE 2\n0 0\n", "line 2: has 2 values"},
        BadTable{"five_values", "LUT_3D_SIZE 2\n0 0 0 0 0\n", "has 5 values"},
        BadTable{"not_a_number", "LUT_3D_SIZE 2\n" + entries(3) + "0 x 0\n", "line 5: 'x' is not a number"},
        // A size given again, which used to win silently.
        BadTable{"size_twice", "LUT_3D_SIZE 2\n# a second look\nLUT_3D_SIZE 13\n" + entries(8),
                 "LUT_3D_SIZE given twice, lines 1 and 3"},
        BadTable{"shaper_size_twice", "LUT_1D_SIZE 2\nLUT_3D_SIZE 2\nLUT_1D_SIZE 2\n" + entries(10),
                 "LUT_1D_SIZE given twice, lines 1 and 3"},
        BadTable{"size_in_the_table_again", "LUT_3D_SIZE 2\n" + entries(2) + "LUT_3D_SIZE 2\n",
                 "LUT_3D_SIZE given twice, lines 1 and 4"},
        BadTable{"size_with_a_point", "LUT_3D_SIZE 13.0\n", "line 1: LUT_3D_SIZE needs one whole number from 2 to 129 (not '13.0')"},
        BadTable{"size_with_an_exponent", "LUT_3D_SIZE 1.3e1\n", "(not '1.3e1')"},
        // Values that are not finite, as C libraries print them: in any case,
        // first on a line (where a letter would start a keyword) or not, and
        // in the old form whose '#' would otherwise start a comment.
        BadTable{"nan_first", "LUT_3D_SIZE 2\n" + entries(3) + "nan 0 0\n", "line 5: 'nan' is not a finite number"},
        BadTable{"upper_case_inf_first", "LUT_3D_SIZE 2\nINF 0 0\n", "line 2: 'INF' is not a finite number"},
        BadTable{"infinity_last", "LUT_3D_SIZE 2\n0 0 -Infinity\n", "line 2: '-Infinity' is not a finite number"},
        BadTable{"printed_quiet_nan", "LUT_3D_SIZE 2\n" + entries(7) + "1.#QNAN 0 0\n",
                 "line 9: '1.#QNAN' is not a finite number"},
        BadTable{"printed_indefinite", "LUT_3D_SIZE 2\n0 -1.#IND00 0\n", "line 2: '-1.#IND00' is not a finite number"},
        BadTable{"domain_inf", "DOMAIN_MIN 0 inf 0\n", "line 1: DOMAIN_MIN: 'inf' is not a finite number"},
        BadTable{"range_nan", "LUT_3D_INPUT_RANGE nan 1\n", "LUT_3D_INPUT_RANGE needs two numbers: 'nan' is not a finite"},
        // Bytes that are not text of one byte a character.
        BadTable{"utf16_with_its_mark", std::string("\xFF\xFEL\0U\0T\0_\0", 10),
                 "line 1: UTF-16 text (its byte-order mark); save the file as UTF-8 or ASCII"},
        BadTable{"utf16_big_endian_unmarked", std::string("\0L\0U\0T\0_\0""3\0D", 12),
                 "line 1: UTF-16 text (zero bytes between its characters); save the file as UTF-8 or ASCII"},
        BadTable{"nul_at_the_end", "LUT_3D_SIZE 2\n" + entries(8) + std::string(1, '\0'), "line 10: a NUL byte"},
        BadTable{"ctrl_z_at_the_end", "LUT_3D_SIZE 2\r\n" + entries(8) + "\x1A", "line 10: a Ctrl-Z byte"},
        BadTable{"a_picture", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "line 2: a Ctrl-Z byte"},
        BadTable{"keyword_in_table", "LUT_3D_SIZE 2\n" + entries(1) + "TITLE \"late\"\n", "'TITLE' inside the table"},
        BadTable{"range_empty", "LUT_3D_INPUT_RANGE 1 1\nLUT_3D_SIZE 2\n" + entries(8), "line 1: the domain's maximum is not above"},
        BadTable{"domain_inverted", "DOMAIN_MIN 0 1 0\nDOMAIN_MAX 1 0 1\nLUT_3D_SIZE 2\n" + entries(8),
                 "maximum is not above"},
        BadTable{"shaper_range_word", "LUT_1D_INPUT_RANGE 0 one\n", "LUT_1D_INPUT_RANGE needs two numbers"}),
    [](const testing::TestParamInfo<BadTable>& i) { return std::string(i.param.name); });

TEST(Cube3D, WithoutTheOptionATableIsRefusedNamingIt) {
  const std::string text = table_3d(2, "", [](long r, long g, long b, double o[3]) { o[0] = r, o[1] = g, o[2] = b; });
  Curve256 rgb[3];
  std::string error;
  EXPECT_FALSE(parse_cube(text.data(), text.size(), rgb, &error));
  EXPECT_NE(error.find("line 1: LUT_3D_SIZE"), std::string::npos) << error;
  EXPECT_NE(error.find("--approximate"), std::string::npos) << error;
}

// ---- nearest curves: a table of curves gives those curves -------------------

struct Separable {
  const char* name;
  long size;
  std::string head_1d, head_3d;  // the input range as each table gives it
  unsigned seed;
};

class SeparableTable : public testing::TestWithParam<Separable> {};

// Each output channel a function of its own input only: the bytes equal
// those of the same samples read as a 1D table, whatever the size, the
// domain and the digits.
TEST_P(SeparableTable, GivesTheCurvesOfItsSamplesAsA1DTable) {
  const Separable& p = GetParam();
  std::mt19937 random(p.seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> s[3];
  for (auto& c : s)
    for (long i = 0; i < p.size; ++i) c.push_back(unit(random));
  std::string one_d = p.head_1d + "LUT_1D_SIZE " + std::to_string(p.size) + "\n";
  char line[96];
  for (long i = 0; i < p.size; ++i) {
    std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", s[0][i], s[1][i], s[2][i]);
    one_d += line;
  }
  Curve256 want[3];
  std::string error;
  ASSERT_TRUE(parse_cube(one_d.data(), one_d.size(), want, &error)) << error;

  const CubeTables t = read_3d(table_3d(p.size, p.head_3d, [&](long r, long g, long b, double o[3]) {
    o[0] = s[0][r], o[1] = s[1][g], o[2] = s[2][b];
  }));
  Curve256 got[3];
  nearest_curves(t, got);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(first_difference(got[c], want[c]), "") << "channel " << c;

  // Only the rounding to whole levels stands between curves and table.
  const LookCloseness near = look_closeness(t, got);
  EXPECT_LE(near.max_all, 0.5 + 1e-9);
  EXPECT_LE(near.max_grey, 0.5 + 1e-9);
  EXPECT_GT(near.mean_all, 0.1);
  EXPECT_LT(near.mean_all, 0.4);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, SeparableTable,
    testing::Values(Separable{"size_2", 2, "", "", 1}, Separable{"size_17", 17, "", "", 2},
                    Separable{"size_33", 33, "", "", 3},
                    Separable{"size_65_domain", 65, "DOMAIN_MIN 0.1 0 -0.5\nDOMAIN_MAX 0.9 2 1\n",
                              "DOMAIN_MIN 0.1 0 -0.5\nDOMAIN_MAX 0.9 2 1\n", 4},
                    Separable{"size_5_range", 5, "LUT_1D_INPUT_RANGE 0.2 0.7\n", "LUT_3D_INPUT_RANGE 0.2 0.7\n", 5}),
    [](const testing::TestParamInfo<Separable>& i) { return std::string(i.param.name); });

// Red and green swapped, blue kept: red's curve is the mean of green over all
// colours, 0.5, so flat at 128; the figures are those of |128 - g| over the
// levels g, worked out here level by level.
TEST(NearestCurves, ASwapOfChannelsGivesFlatCurvesAndItsFigures) {
  const CubeTables t = read_3d(table_3d(2, "", [](long r, long g, long b, double o[3]) { o[0] = g, o[1] = r, o[2] = b; }));
  Curve256 rgb[3];
  nearest_curves(t, rgb);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(rgb[0][i], 128) << i;
    ASSERT_EQ(rgb[1][i], 128) << i;
    ASSERT_EQ(rgb[2][i], i) << i;
  }
  double swapped = 0.0;
  for (int g = 0; g < 256; ++g) swapped += std::fabs(128.0 - g);
  const LookCloseness near = look_closeness(t, rgb);
  EXPECT_NEAR(near.mean_all, 2.0 * swapped / 256.0 / 3.0, 1e-9);
  EXPECT_NEAR(near.max_all, 128.0, 1e-9);
  // On the grey axis, r = g: the swap changes nothing, the flat curves do.
  EXPECT_NEAR(near.mean_grey, near.mean_all, 1e-9);
  EXPECT_NEAR(near.max_grey, 128.0, 1e-9);
}

// Outputs beyond 0..1 are averaged as they are and clamped afterwards: red
// is 1.5 on the dark green half of the table and 0.5 on the bright, so its
// mean at input 255 is 1.0, where clamping first would give 0.75.
TEST(NearestCurves, AveragesBeforeClamping) {
  const CubeTables t = read_3d(table_3d(2, "", [](long r, long g, long, double o[3]) {
    o[0] = r == 0 ? 0.0 : g == 0 ? 1.5 : 0.5, o[1] = g, o[2] = 0.0;
  }));
  Curve256 rgb[3];
  nearest_curves(t, rgb);
  EXPECT_EQ(rgb[0][255], 255);
  EXPECT_EQ(rgb[0][128], 128);  // 128/255 of the way to 1.0
  EXPECT_EQ(rgb[2][200], 0);
}

// Entries far beyond float's range and whose differences overflow double's:
// the curves go to the ends and the figures stay finite.
TEST(NearestCurves, HugeEntriesGiveDefinedCurvesAndFigures) {
  const CubeTables t = read_3d(table_3d(2, "", [](long r, long g, long b, double o[3]) {
    o[0] = r ? 1e300 : -1e300, o[1] = g ? 1.7e308 : -1.7e308, o[2] = b;
  }));
  Curve256 rgb[3];
  nearest_curves(t, rgb);
  EXPECT_EQ(rgb[0][0], 0);
  EXPECT_EQ(rgb[0][255], 255);
  EXPECT_EQ(rgb[2][128], 128);
  const LookCloseness near = look_closeness(t, rgb);
  EXPECT_TRUE(std::isfinite(near.mean_all) && std::isfinite(near.mean_grey)) << near.mean_all;
  EXPECT_LE(near.max_all, 255.0);
}

// A 33^3 look that mixes the channels a little, as real tables do, with one
// red output replaced by a huge one at a node on the table's dark red face.
struct HugeEntry {
  const char* name;
  double value;
  long g, b;  // the node (0, g, b)
};

class HugeRedEntry : public testing::TestWithParam<HugeEntry> {};

// The red mean at node 0 is then that entry times its weight (a 1/64 share
// on each of the other axes, or less), far beyond 0..1 on its side, so red
// levels 0 to 7 (between nodes 0 and 1) go to the end on that side; every
// other level and channel is as without it. Sums of such entries used to
// overflow to infinity and give levels of the wrong end.
TEST_P(HugeRedEntry, TakesRedsDarkLevelsToItsEndAndChangesNothingElse) {
  const Output look = [](long r, long g, long b, double o[3]) {
    const double x = r / 32.0, y = g / 32.0, z = b / 32.0;
    o[0] = 0.9 * x * x + 0.1 * y, o[1] = 0.95 * std::sqrt(y) + 0.05 * z, o[2] = z * (0.8 + 0.2 * x);
  };
  Curve256 want[3];
  nearest_curves(read_3d(table_3d(33, "", look)), want);
  const HugeEntry& p = GetParam();
  const CubeTables t = read_3d(table_3d(33, "", [&](long r, long g, long b, double o[3]) {
    look(r, g, b, o);
    if (r == 0 && g == p.g && b == p.b) o[0] = p.value;
  }));
  for (int i = 0; i < 8; ++i) want[0][i] = p.value > 0 ? 255 : 0;
  Curve256 got[3];
  nearest_curves(t, got);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(first_difference(got[c], want[c]), "") << "channel " << c;
  const LookCloseness near = look_closeness(t, got);
  EXPECT_TRUE(std::isfinite(near.mean_all) && std::isfinite(near.mean_grey)) << near.mean_all;
  EXPECT_GT(near.mean_all, 0.0);
  EXPECT_LE(near.max_all, 255.0);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, HugeRedEntry,
    testing::Values(HugeEntry{"plus_5e298_first", 5e298, 0, 0}, HugeEntry{"minus_1e300_first", -1e300, 0, 0},
                    HugeEntry{"plus_1e308_first", 1e308, 0, 0}, HugeEntry{"plus_1e290_first", 1e290, 0, 0},
                    HugeEntry{"largest_inside", 1.7976931348623157e308, 16, 16},
                    HugeEntry{"largest_at_the_far_corner", 1.7976931348623157e308, 32, 32}),
    [](const testing::TestParamInfo<HugeEntry>& i) { return std::string(i.param.name); });

// A shaper squaring the input before a 3D table that passes it through: the
// curves are the squares.
TEST(NearestCurves, AppliesTheShaperFirst) {
  std::string text = "LUT_1D_SIZE 256\nLUT_3D_SIZE 2\n";
  char line[96];
  for (int i = 0; i < 256; ++i) {
    const double x = i / 255.0;
    std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", x * x, x * x, 1.0 - x);
    text += line;
  }
  for (int b = 0; b < 2; ++b)
    for (int g = 0; g < 2; ++g)
      for (int r = 0; r < 2; ++r) text += std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + "\n";
  const CubeTables t = read_3d(text);
  Curve256 rgb[3];
  nearest_curves(t, rgb);
  for (int i = 0; i < 256; ++i) {
    const int square = static_cast<int>(std::floor(i * i / 255.0 + 0.5));
    ASSERT_EQ(rgb[0][i], square) << i;
    ASSERT_EQ(rgb[1][i], square) << i;
    ASSERT_EQ(rgb[2][i], 255 - i) << i;
  }
  EXPECT_LE(look_closeness(t, rgb).max_all, 0.5 + 1e-9);
}

}  // namespace
}  // namespace qiro
