#include "curves/curve_mix.h"

#include <cstring>

namespace qiro {

void rotate_curve(const std::uint8_t* in, unsigned shift, std::uint8_t* out) {
  const unsigned s = shift % CURVE_SIZE;
  std::memcpy(out, in + s, CURVE_SIZE - s);
  std::memcpy(out + (CURVE_SIZE - s), in, s);
}

void blend_curves(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t weight, std::uint8_t* out) {
  const unsigned t = weight;
  for (int i = 0; i < CURVE_SIZE; ++i) out[i] = static_cast<std::uint8_t>((a[i] * (255u - t) + b[i] * t) / 255u);
}

}  // namespace qiro
