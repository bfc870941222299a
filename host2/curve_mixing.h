// Where the filter effects reach rotation and blend: the script functions'
// own, so that a filter and get_tonecurve can never disagree. Only this
// header names them; pointing it at another home moves every filter along.
#ifndef QIRO_HOST2_CURVE_MIXING_H
#define QIRO_HOST2_CURVE_MIXING_H

#include <cstdint>

#include "host2/script_functions.h"

namespace qiro::host2::mixing {

inline unsigned shift_of(double x) { return rotation_shift(x); }
inline void rotate(const std::uint8_t* curve, unsigned shift, std::uint8_t* out) { rotate_curve(curve, shift, out); }
inline void blend(const std::uint8_t* a, const std::uint8_t* b, unsigned t, std::uint8_t* out) {
  blend_curves(a, b, t, out);
}

}  // namespace qiro::host2::mixing

#endif
