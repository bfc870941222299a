// The bank as a freshly loaded module holds it, before anything resets it.
// A program of its own, so that no other test can have touched the bank.
#include <gtest/gtest.h>

#include <cstddef>

#include "curves/curve_bank.h"

namespace qiro {
namespace {

TEST(FreshBank, ZeroFilledUntilFirstReset) {
  const auto* all = reinterpret_cast<const std::uint8_t*>(&curve_bank);
  for (std::size_t i = 0; i < sizeof(CurveBank); ++i) ASSERT_EQ(all[i], 0) << i;
  EXPECT_EQ(current_curve, 0);
}

}  // namespace
}  // namespace qiro
