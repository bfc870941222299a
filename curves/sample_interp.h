// TEMPORARY: stands in for the 1D interpolation exposed by cube_lut.h.
#ifndef QIRO_CURVES_SAMPLE_INTERP_H
#define QIRO_CURVES_SAMPLE_INTERP_H

#include <cmath>
#include <cstdint>

#include "curves/curve256.h"

namespace qiro {

// Position of input level i (the value i/255) among n samples spread evenly
// over lo..hi, as a sample index; arranged so that the usual domain 0..1
// gives exact sample positions. Not held to the samples.
inline double level_position(int level, double lo, double hi, long n) {
  return (level - 255.0 * lo) * static_cast<double>(n - 1) / (255.0 * (hi - lo));
}

// Linear interpolation between samples at index position t, held at the end
// samples outside them.
inline double sample_at(const double* s, long n, double t) {
  if (!(t > 0.0)) return s[0];
  if (t >= static_cast<double>(n - 1)) return s[n - 1];
  const long j = static_cast<long>(t);
  const double f = t - static_cast<double>(j);
  return f == 0.0 ? s[j] : s[j] + (s[j + 1] - s[j]) * f;
}

// Level v*255, v clamped to 0..1, halves up.
inline std::uint8_t level_of(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 1.0) return 255;
  return static_cast<std::uint8_t>(std::floor(v * 255.0 + 0.5));
}

inline Curve256 curve_of_samples(const double* s, long n, double lo, double hi) {
  Curve256 c;
  for (int i = 0; i < 256; ++i) c[i] = level_of(sample_at(s, n, level_position(i, lo, hi, n)));
  return c;
}

}  // namespace qiro

#endif
