// One curve as a value: entry i is the output level for input level i.
#ifndef QIRO_CURVE_FORMATS_CURVE256_H
#define QIRO_CURVE_FORMATS_CURVE256_H

#include <array>
#include <cmath>
#include <cstdint>

#include "curves/curve_sizes.h"

namespace qiro {

using Curve256 = std::array<std::uint8_t, CURVE_SIZE>;

// A level worked out in floating point, rounded to the nearest whole level
// (halves up) and clamped to 0..255. A value within 1e-9 of k + 1/2 is taken
// for that half: the inputs (decimals of a file, integer points) give exact
// halves that double arithmetic lands a few 1e-14 below, and no value that
// close to a half but off it comes from a file's decimals of fewer than
// twelve digits. The clamp comes first, as the conversion is undefined out
// of range (and for NaN, which goes to 0).
inline std::uint8_t round_level(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 255.0) return 255;
  return static_cast<std::uint8_t>(std::floor(v + (0.5 + 1e-9)));
}

}  // namespace qiro

#endif
