// The shipped preset files against values worked out here on their own, for
// the presets with closed forms, and the project block against the files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/preset_names.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string preset_path(const std::string& file) { return std::string(QIRO_PRESETS_DIR) + "/" + file; }

Bytes read_bytes(const std::string& file) {
  std::ifstream in(preset_path(file), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> preset_names() {
  std::ifstream formulas(preset_path("formulas.txt"));
  return qiro::test_support::preset_names(formulas);
}

using Formula = int (*)(int i);

struct ClosedForm {
  const char* name;
  Formula level;
};
void PrintTo(const ClosedForm& c, std::ostream* os) { *os << c.name; }

int gamma_level(int i, double exponent) {
  return static_cast<int>(std::floor(255.0 * std::pow(i / 255.0, exponent) + 0.5));
}

// Band floor(i·n/256) of n, then its level k·255/(n − 1) rounded half up, in integers.
template <int N>
int posterize(int i) {
  const int k = i * N / 256;
  return (2 * k * 255 + (N - 1)) / (2 * (N - 1));
}

const ClosedForm kClosedForms[] = {
    {"negative", [](int i) { return 255 - i; }},
    {"threshold", [](int i) { return i < 128 ? 0 : 255; }},
    {"posterize4", posterize<4>},
    {"posterize8", posterize<8>},
    {"brighten", [](int i) { return gamma_level(i, 1 / 1.5); }},
    {"brighter", [](int i) { return gamma_level(i, 1 / 2.2); }},
    {"darken", [](int i) { return gamma_level(i, 1.5); }},
    {"darker", [](int i) { return gamma_level(i, 2.2); }},
};

class ClosedFormPreset : public testing::TestWithParam<ClosedForm> {};

TEST_P(ClosedFormPreset, FileHoldsTheFormulasLevels) {
  const Bytes got = read_bytes(std::string(GetParam().name) + ".tcdata");
  ASSERT_EQ(got.size(), 256u);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(got[i], GetParam().level(i)) << "input level " << i;
}

INSTANTIATE_TEST_SUITE_P(Presets, ClosedFormPreset, testing::ValuesIn(kClosedForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PosterizeLevels, AreTheBandsEvenlySpread) {
  // The integer rounding above, checked once against its plain reading.
  EXPECT_EQ(posterize<4>(0), 0);
  EXPECT_EQ(posterize<4>(64), 85);
  EXPECT_EQ(posterize<4>(191), 170);
  EXPECT_EQ(posterize<4>(192), 255);
  EXPECT_EQ(posterize<8>(32), 36);   // 36.43
  EXPECT_EQ(posterize<8>(96), 109);  // 109.29
  EXPECT_EQ(posterize<8>(128), 146);  // 145.71
}

// Presets that must never fall from one level to the next, and span 0..255
// unless they are meant to squeeze the range.
struct Shape {
  const char* name;
  bool full_range;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

const Shape kRising[] = {
    {"contrast", true}, {"punch", true},      {"soften", true},     {"flatten", true},
    {"brighten", true}, {"brighter", true},   {"darken", true},     {"darker", true},
    {"posterize4", true}, {"posterize8", true}, {"threshold", true}, {"lift", true},
    {"crush", true},    {"fade", false},
};

class RisingPreset : public testing::TestWithParam<Shape> {};

TEST_P(RisingPreset, NeverFalls) {
  const Bytes c = read_bytes(std::string(GetParam().name) + ".tcdata");
  ASSERT_EQ(c.size(), 256u);
  for (int i = 1; i < 256; ++i) EXPECT_LE(c[i - 1], c[i]) << "input level " << i;
  if (GetParam().full_range) {
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(c[255], 255);
  } else {
    EXPECT_GT(c[0], 0);
    EXPECT_LT(c[255], 255);
  }
}

INSTANTIATE_TEST_SUITE_P(Presets, RisingPreset, testing::ValuesIn(kRising),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PresetFiles, EveryPresetIs256Bytes) {
  const auto names = preset_names();
  ASSERT_GE(names.size(), 16u);
  for (const auto& n : names) EXPECT_EQ(read_bytes(n + ".tcdata").size(), 256u) << n;
}

TEST(PresetFiles, SContrastCurvesBendTheRightWay) {
  // Contrast curves darken the quarter tone and brighten the three-quarter
  // tone; their inverses do the opposite; the strong ones bend further.
  const Bytes contrast = read_bytes("contrast.tcdata"), punch = read_bytes("punch.tcdata");
  const Bytes soften = read_bytes("soften.tcdata"), flatten = read_bytes("flatten.tcdata");
  EXPECT_LT(punch[64], contrast[64]);
  EXPECT_LT(contrast[64], 64);
  EXPECT_GT(contrast[192], 192);
  EXPECT_GT(punch[192], contrast[192]);
  EXPECT_GT(flatten[64], soften[64]);
  EXPECT_GT(soften[64], 64);
  EXPECT_LT(soften[192], 192);
  EXPECT_LT(flatten[192], soften[192]);
}

TEST(PresetBlock, HoldsThePresetsInOrderThenIdentity) {
  const Bytes block = read_bytes("presets.qiro_curves");
  ASSERT_EQ(block.size(), 12800u);
  const auto names = preset_names();
  ASSERT_LE(names.size(), 50u);
  for (std::size_t n = 0; n < names.size(); ++n)
    EXPECT_TRUE(Bytes(block.begin() + 256 * n, block.begin() + 256 * (n + 1)) == read_bytes(names[n] + ".tcdata"))
        << "curve " << n + 1 << " is not " << names[n];
  for (std::size_t n = names.size(); n < 50; ++n)
    for (int i = 0; i < 256; ++i) ASSERT_EQ(block[256 * n + i], i) << "curve " << n + 1;
}

}  // namespace
