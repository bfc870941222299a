// Curves files of the .acv kind that other image tools save: big-endian
// 16-bit words, a version (1 or 4), a curve count, then per curve a point
// count (2 to 19) and that many (output, input) pairs in 0..255 with inputs
// strictly increasing. The first curve is the composite; red, green and blue
// follow in an RGB file; anything after them is ignored.
#ifndef QIRO_CURVE_FORMATS_ACV_CURVES_H
#define QIRO_CURVE_FORMATS_ACV_CURVES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "curve_formats/curve256.h"

namespace qiro {

struct CurvePoint {
  int input;
  int output;
};

// The natural cubic spline through `points` (inputs strictly increasing, at
// least two), flat beyond the first and the last point, each level rounded
// to the nearest integer (halves up) and clamped to 0..255. Collinear points
// give their line exactly.
Curve256 spline_curve(const std::vector<CurvePoint>& points);

// A look read from an .acv file: the composite and each channel's own curve
// (a channel the file leaves out is the identity).
struct AcvLook {
  Curve256 composite;
  Curve256 channel[3];  // red, green, blue
};

// Reads `size` bytes of an .acv file. On failure returns false and sets
// `error` to what is wrong (one line, without the file's name).
bool parse_acv(const std::uint8_t* data, std::size_t size, AcvLook* look, std::string* error);

// A channel followed by the composite: out[i] = composite[channel[i]].
Curve256 compose(const Curve256& channel, const Curve256& composite);

}  // namespace qiro

#endif
