#include "script/lua_numbers/lua_numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace qiro {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(LuaNumbers, ToIndex) {
  struct { double x; std::int32_t want; } cases[] = {
      {0, 0}, {3.99, 3}, {50.9, 50}, {51, 0}, {-1, 0}, {-0.9, 0}, {4294967299.0, 3},
      {4294967296.0 + 5, 5}, {kNaN, 0}, {kInf, 0}, {-kInf, 0}, {9223372036854775808.0, 0},
      {-9223372036854775808.0, 0}, {-4294967296.0 + 7, 7}, {1e300, 0}};
  for (auto c : cases) EXPECT_EQ(to_index(c.x), c.want) << c.x;
}

TEST(LuaNumbers, ToInt) {
  struct { double x; std::int32_t want; } cases[] = {
      {2.9, 2}, {-2.9, -2}, {4294967298.0, 2}, {2147483648.0, INT32_MIN}, {4294967295.0, -1},
      {-2147483649.0, 2147483647}, {kNaN, 0}, {kInf, 0}, {-kInf, 0}, {1e19, 0}};
  for (auto c : cases) EXPECT_EQ(to_int(c.x), c.want) << c.x;
}

TEST(LuaNumbers, ToWeight) {
  struct { double x; int want; } cases[] = {
      {255, 255}, {256, 0}, {-1, 255}, {300, 44}, {4294967301.0, 0}, {128.9, 128},
      {2147483647.0, 255}, {2147483648.0, 0}, {-2147483648.0, 0}, {-2147483648.5, 0},
      {-2147483649.0, 0}, {kNaN, 0}, {kInf, 0}, {-kInf, 0}};
  for (auto c : cases) EXPECT_EQ(to_weight(c.x), c.want) << c.x;
}

TEST(LuaNumbers, WrappedProduct) {
  struct { std::int32_t w, h, want; } cases[] = {
      {2, 3, 6}, {-2, -3, 6}, {-2, 3, -6}, {65536, 65536, 0}, {65536, 32768, INT32_MIN},
      {INT32_MIN, -1, INT32_MIN}, {INT32_MAX, 2, -2}, {0, INT32_MIN, 0}};
  for (auto c : cases) EXPECT_EQ(wrapped_product(c.w, c.h), c.want) << c.w << "*" << c.h;
}

// Strings as LuaJIT's lua_tonumber reads them; none is the nil of a string
// that is no number.
struct StringCase {
  std::string_view text;
  std::optional<double> value;
};

void PrintTo(const StringCase& c, std::ostream* os) {
  *os << '"';
  for (char ch : c.text) *os << (ch == '\0' ? std::string_view("\\0") : std::string_view(&ch, 1));
  *os << '"';
}

class LuaStringNumber : public ::testing::TestWithParam<StringCase> {};

// Bit for bit, so that -0 is not 0; any NaN is NaN.
TEST_P(LuaStringNumber, ReadsAsLuaJitDoes) {
  const StringCase& c = GetParam();
  const std::optional<double> got = lua_string_number(c.text);
  ASSERT_EQ(got.has_value(), c.value.has_value()) << (got ? *got : 0.0);
  if (!got) return;
  if (std::isnan(*c.value)) {
    EXPECT_TRUE(std::isnan(*got)) << *got;
  } else {
    EXPECT_EQ(std::memcmp(&*got, &*c.value, sizeof(double)), 0) << *got << " for " << *c.value;
  }
}

using namespace std::string_view_literals;

INSTANTIATE_TEST_SUITE_P(Decimal, LuaStringNumber, ::testing::Values(
    StringCase{"10", 10}, StringCase{" 10 ", 10}, StringCase{"\t\n\v\f\r-7\r\n", -7}, StringCase{"+2.5", 2.5},
    StringCase{"1.", 1}, StringCase{".5", 0.5}, StringCase{"-0", -0.0}, StringCase{"007.50", 7.5},
    StringCase{"1e2", 100}, StringCase{"1E+2", 100}, StringCase{"25e-1", 2.5}, StringCase{"1e0000000000000000000005", 1e5},
    StringCase{"4.9e-324", std::numeric_limits<double>::denorm_min()}, StringCase{"1e-400", 0.0},
    StringCase{"1e400", kInf}, StringCase{"-1e400", -kInf}, StringCase{"1e1048575", kInf},
    StringCase{"0.1", 0.1}, StringCase{"9007199254740993", 9007199254740992.0}));

INSTANTIATE_TEST_SUITE_P(HexAndBinary, LuaStringNumber, ::testing::Values(
    StringCase{"0x1.8", 1.5}, StringCase{"0x1p4", 16}, StringCase{"0x1P-2", 0.25}, StringCase{"0X.8", 0.5},
    StringCase{" 0x0A ", 10}, StringCase{"-0x10", -16}, StringCase{"-0x0", -0.0}, StringCase{"0xfFp0", 255},
    StringCase{"0x1.fffffffffffff8p0", 2.0},  // a tie: to even
    StringCase{"0x10000000000000001", 18446744073709551616.0}, StringCase{"0x1p1024", kInf},
    StringCase{"0x1p-1075", 0.0}, StringCase{"0b101", 5}, StringCase{"-0B11", -3}));

INSTANTIATE_TEST_SUITE_P(Named, LuaStringNumber, ::testing::Values(
    StringCase{"inf", kInf}, StringCase{"-Infinity", -kInf}, StringCase{" INF ", kInf}, StringCase{"nan", kNaN},
    StringCase{"-NaN\t", kNaN}, StringCase{"infinit", std::nullopt}, StringCase{"nan(1)", std::nullopt},
    StringCase{"in", std::nullopt}, StringCase{"nan0", std::nullopt}, StringCase{"-inf 5", std::nullopt}));

INSTANTIATE_TEST_SUITE_P(NoNumber, LuaStringNumber, ::testing::Values(
    StringCase{"", std::nullopt}, StringCase{" ", std::nullopt}, StringCase{"0x", std::nullopt},
    StringCase{"0x.", std::nullopt}, StringCase{"0xG", std::nullopt}, StringCase{"1e", std::nullopt},
    StringCase{"1e+", std::nullopt}, StringCase{"0x1p", std::nullopt}, StringCase{".", std::nullopt},
    StringCase{"1..2", std::nullopt}, StringCase{"1.2.3", std::nullopt}, StringCase{"10x", std::nullopt},
    StringCase{"1 2", std::nullopt}, StringCase{"1,5", std::nullopt}, StringCase{"--5", std::nullopt}, StringCase{"- 5", std::nullopt},
    StringCase{"1.5e3abc", std::nullopt}, StringCase{"5LL", std::nullopt}, StringCase{"5u", std::nullopt},
    StringCase{"1i", std::nullopt}, StringCase{"0b", std::nullopt}, StringCase{"0b102", std::nullopt},
    StringCase{"0b1.0", std::nullopt}, StringCase{"0b1e1", std::nullopt}, StringCase{"1e1048576", std::nullopt},
    StringCase{"0e1048576", std::nullopt}, StringCase{"10\0"sv, std::nullopt}, StringCase{"1\0 2"sv, std::nullopt},
    StringCase{"\0"sv, std::nullopt}, StringCase{"inf\0"sv, std::nullopt}, StringCase{"\xEF\xBC\x91", std::nullopt}));

// The binary form takes 64 digits from the first 1 and no more.
// The C library reads numbers with the locale's decimal point, which anything
// in the host's process may set: a locale that writes a comma must change
// nothing of what reads as a number.
TEST(LuaStringNumberLimits, ReadsTheSameUnderADecimalComma) {
  const std::string was = std::setlocale(LC_NUMERIC, nullptr);
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no locale with a decimal comma here";
  const std::optional<double> point = lua_string_number("2.5"), comma = lua_string_number("2,5"),
                              hex = lua_string_number("0x1.8");
  std::setlocale(LC_NUMERIC, was.c_str());
  EXPECT_EQ(point, 2.5);
  EXPECT_EQ(comma, std::nullopt);
  EXPECT_EQ(hex, 1.5);
}

TEST(LuaStringNumberLimits, SixtyFourBinaryDigits) {
  const std::string ones(64, '1');
  EXPECT_EQ(lua_string_number("0b" + ones), 18446744073709551616.0);
  EXPECT_EQ(lua_string_number("0b000" + ones), 18446744073709551616.0);
  EXPECT_EQ(lua_string_number("0b1" + ones), std::nullopt);
}

// Beyond a double's range the leading digit's place decides, not the
// exponent's sign: a long mantissa can outweigh it.
TEST(LuaStringNumberLimits, OutOfRangeGoesByTheLeadingDigit) {
  const std::string zeros(400, '0');
  EXPECT_EQ(lua_string_number("1" + zeros + "e-1"), kInf);
  EXPECT_EQ(lua_string_number("-1" + zeros + "e-80"), -kInf);
  EXPECT_EQ(lua_string_number("0." + zeros + "1e5"), 0.0);
  EXPECT_EQ(lua_string_number("0x1" + zeros + "p-500"), kInf);
  EXPECT_EQ(lua_string_number("0x." + zeros + "1p500"), 0.0);
}

}  // namespace
}  // namespace qiro
