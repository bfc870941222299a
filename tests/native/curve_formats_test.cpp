// The .acv spline and the 1D .cube table, in memory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "curve_formats/acv_curves.h"
#include "curve_formats/cube_lut.h"
#include "tests/support/curve_checks.h"
#include "tests/support/refusal.h"

namespace qiro {
namespace {

using test_support::curve_of;
using test_support::first_difference;

// ---- the spline on lines: exact bytes -------------------------------------

struct LineCase {
  const char* name;
  std::vector<CurvePoint> points;  // (input, output)
  int (*want)(int);
};

class SplineLine : public testing::TestWithParam<LineCase> {};

TEST_P(SplineLine, GivesTheLineExactly) {
  EXPECT_EQ(first_difference(spline_curve(GetParam().points), curve_of(GetParam().want)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Curves, SplineLine,
    testing::Values(
        LineCase{"identity", {{0, 0}, {255, 255}}, [](int i) { return i; }},
        LineCase{"inverse", {{0, 255}, {255, 0}}, [](int i) { return 255 - i; }},
        LineCase{"constant_through_three", {{0, 128}, {100, 128}, {255, 128}}, [](int) { return 128; }},
        // Half levels everywhere between the points: halves go up.
        LineCase{"half_slope_collinear",
                 {{0, 0}, {64, 32}, {128, 64}, {200, 100}, {254, 127}},
                 [](int i) { return i < 254 ? (i + 1) / 2 : 127; }},
        // Flat before the first point and after the last.
        LineCase{"flat_beyond_the_ends",
                 {{40, 10}, {70, 70}, {100, 130}, {160, 250}},
                 [](int i) { return i <= 40 ? 10 : i >= 160 ? 250 : 10 + 2 * (i - 40); }},
        LineCase{"uneven_spacing_of_nineteen",
                 {{0, 255}, {1, 254}, {3, 252}, {7, 248}, {15, 240}, {16, 239}, {30, 225}, {31, 224},
                  {60, 195}, {61, 194}, {90, 165}, {100, 155}, {130, 125}, {131, 124}, {170, 85},
                  {200, 55}, {230, 25}, {250, 5}, {255, 0}},
                 [](int i) { return 255 - i; }}),
    [](const testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

// ---- the spline on a curve with a closed form ------------------------------

// f(x) = x + 40 sin(2 pi x / 255) has f'' = 0 at both ends, as the natural
// spline has, so the spline through ten of its points (rounded) stays within
// a level of it; straight lines between them miss by up to 2.4 levels.
TEST(Spline, FollowsASmoothCurveWithinOneLevel) {
  const double pi = std::acos(-1.0);
  auto f = [&](double x) { return x + 40.0 * std::sin(2.0 * pi * x / 255.0); };
  std::vector<CurvePoint> p;
  for (int k = 0; k <= 9; ++k) {
    const int x = (k * 255 + 4) / 9;
    p.push_back({x, static_cast<int>(std::lround(f(x)))});
  }
  const Curve256 c = spline_curve(p);
  for (int i = 0; i < 256; ++i) {
    const long want = std::lround(std::fmin(255.0, std::fmax(0.0, f(i))));
    EXPECT_LE(std::labs(c[i] - want), 1) << "entry " << i;
  }
}

// Where the exact spline through integer points is k + 1/2, the level is
// k + 1, though double arithmetic lands a little below the half (worked
// out in exact fractions).
TEST(Spline, ExactHalvesGoUp) {
  struct Tie {
    std::vector<CurvePoint> points;
    int input, level;
  };
  const Tie ties[] = {{{{81, 91}, {135, 70}, {207, 132}}, 195, 118},
                      {{{84, 209}, {210, 83}, {220, 206}}, 108, 43},
                      {{{39, 45}, {114, 116}, {123, 178}}, 99, 45}};
  for (const Tie& t : ties) EXPECT_EQ(spline_curve(t.points)[t.input], t.level) << "input " << t.input;
}

// Points that make the spline swing far beyond 0..255 are clamped (with
// UBSan watching the conversions): above on both sides of the peak at 10,
// below just after the dip at 20, and above all along the long last span.
TEST(Spline, ClampsOvershoot) {
  const Curve256 c = spline_curve({{0, 0}, {10, 255}, {20, 0}, {30, 255}, {255, 0}});
  EXPECT_EQ(c[9], 255);
  EXPECT_EQ(c[10], 255);
  EXPECT_EQ(c[20], 0);
  EXPECT_EQ(c[21], 0);
  for (int i = 31; i <= 240; ++i) EXPECT_EQ(c[i], 255) << "entry " << i;
  EXPECT_EQ(c[255], 0);
}

// ---- .acv files -------------------------------------------------------------

struct Acv {
  std::vector<std::uint8_t> b;
  Acv& w(int v) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  // A curve: its point count, then (output, input) pairs.
  Acv& curve(const std::vector<CurvePoint>& p) {
    w(static_cast<int>(p.size()));
    for (const CurvePoint& q : p) w(q.output).w(q.input);
    return *this;
  }
};

const std::vector<CurvePoint> kInverse = {{0, 255}, {255, 0}};
const std::vector<CurvePoint> kIdentity = {{0, 0}, {255, 255}};

TEST(Acv, ReadsCompositeAndChannelsAndIgnoresWhatFollows) {
  Acv a;
  a.w(4).w(5).curve(kInverse).curve({{0, 0}, {128, 255}}).curve(kIdentity).curve({{0, 10}, {255, 10}});
  a.curve({{0, 1}, {1, 2}}).w(0xFFFF).w(7);  // a fifth curve and trailing words
  AcvLook look;
  std::string error;
  ASSERT_TRUE(parse_acv(a.b.data(), a.b.size(), &look, &error)) << error;
  EXPECT_EQ(first_difference(look.composite, curve_of([](int i) { return 255 - i; })), "");
  EXPECT_EQ(first_difference(look.channel[0], curve_of([](int i) { return i >= 128 ? 255 : (510 * i + 128) / 256; })),
            "");
  EXPECT_EQ(first_difference(look.channel[1], curve_of([](int i) { return i; })), "");
  EXPECT_EQ(first_difference(look.channel[2], curve_of([](int) { return 10; })), "");
  // The channel first, then the composite.
  EXPECT_EQ(compose(look.channel[2], look.composite)[0], 245);
  EXPECT_EQ(compose(look.channel[0], look.composite)[200], 0);
}

TEST(Acv, CompositeAloneLeavesTheChannelsIdentity) {
  Acv a;
  a.w(1).w(1).curve(kInverse);
  AcvLook look;
  std::string error;
  ASSERT_TRUE(parse_acv(a.b.data(), a.b.size(), &look, &error)) << error;
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(first_difference(compose(look.channel[k], look.composite), look.composite), "") << k;
}

struct BadAcv {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* says;
};

class AcvRefuses : public testing::TestWithParam<BadAcv> {};

TEST_P(AcvRefuses, WithOneLineSayingWhy) {
  AcvLook look;
  std::string error;
  const auto& b = GetParam().bytes;
  EXPECT_FALSE(parse_acv(b.data(), b.size(), &look, &error));
  EXPECT_TRUE(test_support::one_line_saying(error, GetParam().says));
}

INSTANTIATE_TEST_SUITE_P(
    Files, AcvRefuses,
    testing::Values(
        BadAcv{"empty", {}, "too short"},
        BadAcv{"version_only", Acv().w(4).b, "too short"},
        BadAcv{"version_2", Acv().w(2).w(1).curve(kIdentity).b, "version 2"},
        BadAcv{"text_file", {'h', 'e', 'l', 'l', 'o'}, "not an .acv"},
        BadAcv{"no_curves", Acv().w(4).w(0).b, "no curves"},
        BadAcv{"one_point", Acv().w(4).w(1).curve({{0, 0}}).b, "1 points"},
        BadAcv{"twenty_points", Acv().w(4).w(1).w(20).b, "20 points"},
        BadAcv{"count_beyond_the_data", Acv().w(4).w(4).curve(kIdentity).curve(kIdentity).b,
               "ends before the green curve"},
        BadAcv{"cut_inside_a_point", [] { auto b = Acv().w(1).w(1).curve(kIdentity).b; b.pop_back(); return b; }(),
               "ends inside the composite curve (point 2 of 2)"},
        BadAcv{"output_256", Acv().w(4).w(1).curve({{0, 0}, {255, 256}}).b, "outside 0..255"},
        BadAcv{"input_256", Acv().w(4).w(1).curve({{0, 0}, {256, 255}}).b, "outside 0..255"},
        BadAcv{"inputs_equal", Acv().w(4).w(2).curve(kIdentity).curve({{0, 0}, {9, 1}, {9, 2}}).b,
               "red curve point 3 has input 9, not above the previous 9"},
        BadAcv{"inputs_falling", Acv().w(4).w(1).curve({{100, 0}, {50, 255}}).b, "not above"}),
    [](const testing::TestParamInfo<BadAcv>& i) { return std::string(i.param.name); });

// ---- .cube tables -----------------------------------------------------------

bool cube(const std::string& text, Curve256 rgb[3], std::string* error) {
  return parse_cube(text.data(), text.size(), rgb, error);
}

TEST(Cube, TwoEntriesInterpolateLinearly) {
  Curve256 rgb[3];
  std::string error;
  ASSERT_TRUE(cube("# made by hand\nTITLE \"look 1.#INF, two # entries\"\nLUT_1D_SIZE 2\n"
                   "0 1 0.5\n1 0 0.5  # the end\n",
                   rgb, &error))
      << error;
  EXPECT_EQ(first_difference(rgb[0], curve_of([](int i) { return i; })), "");
  EXPECT_EQ(first_difference(rgb[1], curve_of([](int i) { return 255 - i; })), "");
  EXPECT_EQ(first_difference(rgb[2], curve_of([](int) { return 128; })), "");  // 127.5, halves up
}

TEST(Cube, ClampsOnlyTheInterpolatedValuesAndHoldsTheEndsOutsideTheDomain) {
  Curve256 rgb[3];
  std::string error;
  // Red over inputs 0.2..0.8 of 0..1; green 0..1; blue from 0.5 up.
  ASSERT_TRUE(cube("LUT_1D_SIZE 3\nDOMAIN_MIN 0.2 0 0.5\nDOMAIN_MAX 0.8 1 1\n"
                   "-0.1 1.0000001 0\n0.5 0.5 0.5\n1.0000001 -1e-9 1\n",
                   rgb, &error))
      << error;
  EXPECT_EQ(rgb[0][0], 0);
  EXPECT_EQ(rgb[0][51], 0);     // 0.2: the first entry, -0.1, clamped
  EXPECT_EQ(rgb[0][102], 77);   // a third of the way from -0.1 to 0.5: 0.3
  EXPECT_EQ(rgb[0][128], 128);  // 128.33, just past the middle entry
  EXPECT_EQ(rgb[0][204], 255);
  EXPECT_EQ(rgb[0][255], 255);
  EXPECT_EQ(rgb[1][0], 255);
  EXPECT_EQ(rgb[1][255], 0);
  EXPECT_EQ(rgb[2][100], 0);
  EXPECT_EQ(rgb[2][255], 255);
}

// What real files hold around the table: a byte-order mark, and lines that
// end in CR alone (old Mac files), CRLF or LF, mixed.
TEST(Cube, ReadsAByteOrderMarkAndEveryLineEnd) {
  for (const char* eol : {"\n", "\r\n", "\r"}) {
    const std::string e = eol;
    Curve256 rgb[3];
    std::string error;
    ASSERT_TRUE(cube("\xEF\xBB\xBFTITLE \"bom\"" + e + "LUT_1D_SIZE 2" + e + e + "0 1 0" + e + "1 0 1", rgb, &error))
        << error;
    EXPECT_EQ(first_difference(rgb[0], curve_of([](int i) { return i; })), "");
    EXPECT_EQ(first_difference(rgb[1], curve_of([](int i) { return 255 - i; })), "");
  }
  Curve256 rgb[3];
  std::string error;
  EXPECT_TRUE(cube("LUT_1D_SIZE 3\r\n0 0 0\r0.5 0.5 0.5\n1 1 1\r\n", rgb, &error)) << error;
}

// Entries are interpolated as written, outside 0..1 too, and only the
// result clamped; exact halves go up. Each case: a table and (input level,
// output level) pairs worked out from its decimals in exact fractions.
struct CubeLevels {
  const char* name;
  const char* text;
  std::vector<std::pair<int, int>> levels;
};

class CubeGives : public testing::TestWithParam<CubeLevels> {};

TEST_P(CubeGives, TheLevelsOfItsInterpolatedValues) {
  Curve256 rgb[3];
  std::string error;
  ASSERT_TRUE(cube(GetParam().text, rgb, &error)) << error;
  for (const auto& [in, out] : GetParam().levels)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(rgb[k][in], out) << "input " << in << ", channel " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CubeGives,
    testing::Values(
        // The identity over inputs 0..3 reaches 255 at input 1 (entries
        // clamped first gave 170 there).
        CubeLevels{"identity_over_0_to_3", "LUT_1D_INPUT_RANGE 0 3\nLUT_1D_SIZE 3\n0 0 0\n1.5 1.5 1.5\n3 3 3\n",
                   {{0, 0}, {85, 85}, {128, 128}, {170, 170}, {255, 255}}},
        // Up from 0.5 to an entry of 1.5, down to 0: above 1 in between.
        CubeLevels{"above_one_between_entries", "LUT_1D_SIZE 3\n0.5 0.5 0.5\n1.5 1.5 1.5\n0 0 0\n",
                   {{0, 128}, {51, 230}, {64, 255}, {128, 255}, {191, 192}, {255, 0}}},
        // A dip below 0, as film-emulation tables have, pulls its neighbours down.
        CubeLevels{"dip_below_zero", "LUT_1D_SIZE 4\n0.2 0.2 0.2\n-0.2 -0.2 -0.2\n0.5 0.5 0.5\n1 1 1\n",
                   {{0, 51}, {32, 13}, {42, 1}, {43, 0}, {85, 0}, {106, 0}, {128, 39}, {170, 128}, {255, 255}}},
        // Input 35 is exactly 31.5 (0.3 * 35 * 3 / 255 * 255), which double
        // arithmetic puts just below the half.
        CubeLevels{"exact_half_goes_up", "LUT_1D_SIZE 4\n0 0 0\n0.3 0.3 0.3\n0.6 0.6 0.6\n1 1 1\n",
                   {{1, 1}, {35, 32}, {85, 77}, {255, 255}}},
        // Neighbours of opposite signs near the largest double, whose
        // difference overflows: the line between them crosses 0..1 halfway.
        CubeLevels{"entries_near_the_largest_double",
                   "LUT_1D_SIZE 3\n-1.7e308 -1.7e308 -1.7e308\n1.7e308 1.7e308 1.7e308\n0.5 0.5 0.5\n",
                   {{0, 0}, {63, 0}, {64, 255}, {127, 255}, {128, 255}, {255, 128}}},
        // A domain so wide that its width overflows: every level lies at the
        // middle entry.
        CubeLevels{"domain_near_the_largest_double",
                   "DOMAIN_MIN -1e308 -1e308 -1e308\nDOMAIN_MAX 1e308 1e308 1e308\nLUT_1D_SIZE 3\n0 0 0\n0.5 0.5 0.5\n1 1 1\n",
                   {{0, 128}, {255, 128}}}),
    [](const testing::TestParamInfo<CubeLevels>& i) { return std::string(i.param.name); });

TEST(Cube, InputRangeAppliesToAllThree) {
  Curve256 rgb[3];
  std::string error;
  ASSERT_TRUE(cube("LUT_1D_INPUT_RANGE 0 0.5\nLUT_1D_SIZE 2\n0 0 0\n1 1 1\n", rgb, &error)) << error;
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(rgb[k][51], 102) << k;  // 0.2 of 0.5 is 0.4 of the way
    EXPECT_EQ(rgb[k][200], 255) << k;
  }
}

TEST(Cube, TwoHundredFiftySixEntriesGiveTheirLevels) {
  std::string text = "LUT_1D_SIZE 256\r\n";
  Curve256 want[3];
  for (int i = 0; i < 256; ++i) {
    want[0][i] = static_cast<std::uint8_t>((i * 91 + 17) & 255);
    want[1][i] = static_cast<std::uint8_t>(255 - i);
    want[2][i] = static_cast<std::uint8_t>(i / 3);
    char line[80];
    std::snprintf(line, sizeof line, "%.4f\t%.4f %.4f\r\n", want[0][i] / 255.0, want[1][i] / 255.0,
                  want[2][i] / 255.0);
    text += line;
  }
  Curve256 rgb[3];
  std::string error;
  ASSERT_TRUE(cube(text, rgb, &error)) << error;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(first_difference(rgb[k], want[k]), "") << k;
}

TEST(Cube, WrittenTablesReadBackToTheSameCurves) {
  const int steps[] = {1, 3, 91, 128, 255};
  for (int s : steps) {
    Curve256 c[3];
    for (int i = 0; i < 256; ++i) {
      c[0][i] = static_cast<std::uint8_t>((i * s + 17) & 255);
      c[1][i] = static_cast<std::uint8_t>(255 - ((i * s) & 255));
      c[2][i] = static_cast<std::uint8_t>(i & 1 ? 255 : 0);
    }
    Curve256 back[3];
    std::string error;
    ASSERT_TRUE(cube(write_cube(c, "look \"one\""), back, &error)) << error;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(first_difference(back[k], c[k]), "") << "step " << s << ", channel " << k;
  }
}

struct BadCube {
  const char* name;
  const char* text;
  const char* says;
};

class CubeRefuses : public testing::TestWithParam<BadCube> {};

TEST_P(CubeRefuses, WithOneLineSayingWhy) {
  Curve256 rgb[3];
  std::string error;
  EXPECT_FALSE(cube(GetParam().text, rgb, &error));
  EXPECT_TRUE(test_support::one_line_saying(error, GetParam().says));
}

INSTANTIATE_TEST_SUITE_P(
    Files, CubeRefuses,
    testing::Values(
        BadCube{"empty", "", "line 1: the file ends without a LUT_1D_SIZE line"},
        BadCube{"three_d", "TITLE \"x\"\nLUT_3D_SIZE 2\n0 0 0\n", "line 2: LUT_3D_SIZE: a 3D table"},
        BadCube{"size_1", "LUT_1D_SIZE 1\n0 0 0\n", "LUT_1D_SIZE needs"},
        BadCube{"size_65537", "LUT_1D_SIZE 65537\n", "LUT_1D_SIZE needs"},
        BadCube{"size_fraction", "LUT_1D_SIZE 2.5\n", "LUT_1D_SIZE needs"},
        BadCube{"size_word", "LUT_1D_SIZE two\n", "LUT_1D_SIZE needs"},
        BadCube{"table_first", "0 0 0\nLUT_1D_SIZE 2\n", "line 1: a table line before"},
        BadCube{"too_few", "LUT_1D_SIZE 3\n0 0 0\n1 1 1\n\n",
                "line 4: the file ends after 2 table entries; LUT_1D_SIZE (line 1) gives 3"},
        BadCube{"too_many", "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n1 1 1\n", "line 4: more than the 2 entries"},
        BadCube{"two_values", "LUT_1D_SIZE 2\n0 0\n1 1 1\n", "line 2: has 2 values"},
        BadCube{"four_values", "LUT_1D_SIZE 2\n0 0 0 0\n1 1 1\n", "has 4 values"},
        BadCube{"not_a_number", "LUT_1D_SIZE 2\n0 0 0\n1 1,0 1\n", "line 3: '1,0' is not a number"},
        BadCube{"trailing_letters", "LUT_1D_SIZE 2\n0 0 0x\n1 1 1\n", "'0x' is not a number"},
        BadCube{"infinity", "LUT_1D_SIZE 2\n0 0 0\n1 1 -inf\n", "'-inf' is not a finite number"},
        BadCube{"size_twice", "LUT_1D_SIZE 2\nTITLE \"x\"\nLUT_1D_SIZE 3\n0 0 0\n1 1 1\n",
                "LUT_1D_SIZE given twice, lines 1 and 3"},
        BadCube{"keyword_in_table", "LUT_1D_SIZE 2\n0 0 0\nDOMAIN_MAX 1 1 1\n1 1 1\n", "'DOMAIN_MAX' inside"},
        BadCube{"domain_word", "DOMAIN_MIN 0 zero 0\nLUT_1D_SIZE 2\n0 0 0\n1 1 1\n", "'zero' is not a number"},
        BadCube{"domain_two_numbers", "DOMAIN_MAX 1 1\nLUT_1D_SIZE 2\n0 0 0\n1 1 1\n", "needs three numbers"},
        BadCube{"domain_empty", "DOMAIN_MIN 0.5 0 0\nDOMAIN_MAX 0.5 1 1\nLUT_1D_SIZE 2\n0 0 0\n1 1 1\n",
                "line 2: the domain's maximum is not above"},
        // Keywords are upper case; a lower-case one is named as such, not
        // taken for a table line.
        BadCube{"lower_case_size", "# lower\nlut_1d_size 2\n0 0 0\n1 1 1\n",
                "line 2: 'lut_1d_size': keywords are upper case (LUT_1D_SIZE)"},
        BadCube{"mixed_case_title", "Title \"x\"\nLUT_1D_SIZE 2\n0 0 0\n1 1 1\n",
                "line 1: 'Title': keywords are upper case (TITLE)"},
        BadCube{"lower_case_word_in_table", "LUT_1D_SIZE 2\n0 0 0\none 1 1\n",
                "line 3: 'one' is neither a number nor a keyword"},
        BadCube{"lines_counted_across_cr_ends", "LUT_1D_SIZE 2\r0 0 0\r\r1 x 1\r", "line 4: 'x' is not a number"},
        BadCube{"range_one_number", "LUT_1D_INPUT_RANGE 1\nLUT_1D_SIZE 2\n0 0 0\n1 1 1\n",
                "LUT_1D_INPUT_RANGE needs two numbers"}),
    [](const testing::TestParamInfo<BadCube>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace qiro
