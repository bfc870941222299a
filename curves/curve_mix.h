// New curves made from the bank's: a rotation and a weighted blend. The Lua
// library, the 64-bit face's script functions and its filter effects all
// make them here, so every face gives the same bytes. Each curve is
// CURVE_SIZE bytes.
#ifndef QIRO_CURVES_CURVE_MIX_H
#define QIRO_CURVES_CURVE_MIX_H

#include <cstdint>

#include "curves/curve_sizes.h"

namespace qiro {

// out[i] = in[(i + shift) % CURVE_SIZE]: the curve read `shift` entries on,
// wrapping at the end. `out` must not overlap `in`.
void rotate_curve(const std::uint8_t* in, unsigned shift, std::uint8_t* out);

// out[i] = (a[i] * (255 - weight) + b[i] * weight) / 255, rounded down:
// weight 0 is `a`, 255 is `b`. `out` may be `a` or `b`.
void blend_curves(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t weight, std::uint8_t* out);

}  // namespace qiro

#endif
