#include "curves/curve_mix.h"

#include <gtest/gtest.h>

#include <array>

namespace qiro {
namespace {

using Curve = std::array<std::uint8_t, CURVE_SIZE>;

// Every entry different, so a rotation by any amount is told apart.
Curve distinct() {
  Curve c;
  for (int i = 0; i < CURVE_SIZE; ++i) c[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return c;
}

TEST(CurveMix, RotationReadsShiftEntriesOnAndWraps) {
  const Curve in = distinct();
  for (unsigned shift : {0u, 1u, 128u, 255u, 256u, 300u, 0xFFFFFFFFu}) {
    Curve out;
    out.fill(0xAA);
    rotate_curve(in.data(), shift, out.data());
    for (int i = 0; i < CURVE_SIZE; ++i) ASSERT_EQ(out[i], in[(i + shift % 256) % 256]) << "shift " << shift;
  }
}

TEST(CurveMix, BlendWeighsAndRoundsDown) {
  struct Case { std::uint8_t a, b, weight, want; };
  const Case cases[] = {
      {10, 200, 0, 10},    {10, 200, 255, 200}, {255, 0, 128, 127}, {0, 255, 128, 128},
      {255, 255, 77, 255}, {1, 0, 254, 0},      {100, 101, 1, 100}, {0, 2, 128, 1},
  };
  for (const Case& c : cases) {
    Curve a, b, out;
    a.fill(c.a);
    b.fill(c.b);
    blend_curves(a.data(), b.data(), c.weight, out.data());
    EXPECT_EQ(out[0], c.want) << +c.a << " to " << +c.b << " at " << +c.weight;
    EXPECT_EQ(out[255], c.want);
  }
}

TEST(CurveMix, BlendMayWriteOverEitherInput) {
  const Curve a = distinct();
  Curve b;
  for (int i = 0; i < CURVE_SIZE; ++i) b[i] = static_cast<std::uint8_t>(255 - i);
  Curve want;
  blend_curves(a.data(), b.data(), 90, want.data());
  Curve over_a = a, over_b = b;
  blend_curves(over_a.data(), b.data(), 90, over_a.data());
  blend_curves(a.data(), over_b.data(), 90, over_b.data());
  EXPECT_EQ(over_a, want);
  EXPECT_EQ(over_b, want);
}

}  // namespace
}  // namespace qiro
