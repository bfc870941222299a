#include "script/lua_numbers/lua_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

}  // namespace
}  // namespace qiro
