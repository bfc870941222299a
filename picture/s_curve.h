// The S that the demos draw with the mouse: a logistic curve through the
// middle, full range at both ends (input level 0..255 to output level).
#ifndef QIRO_PICTURE_S_CURVE_H
#define QIRO_PICTURE_S_CURVE_H

#include <cmath>

namespace qiro {

inline int s_curve_level(int x) {
  const double t = 1.0 / (1.0 + std::exp(-(x - 128) / 28.0));
  const double lo = 1.0 / (1.0 + std::exp(128 / 28.0)), hi = 1.0 / (1.0 + std::exp(-127 / 28.0));
  return static_cast<int>(std::lround(255.0 * (t - lo) / (hi - lo)));
}

}  // namespace qiro

#endif
