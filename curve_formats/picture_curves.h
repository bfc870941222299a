// Curves from pictures: recovered from a picture and its graded version
// (fit), or making one picture's tones those of another (match). Pictures
// are 32-bit BGRA pixels, as the image library reads them; a pixel whose
// alpha is 0 counts in neither.
#ifndef QIRO_CURVE_FORMATS_PICTURE_CURVES_H
#define QIRO_CURVE_FORMATS_PICTURE_CURVES_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "curve_formats/curve256.h"

namespace qiro {

struct Pixels {
  const std::uint8_t* bgra = nullptr;
  std::size_t count = 0;  // pixels, 4 bytes each
};

// Per channel (red, green, blue), how well the fitted curves explain the
// after-picture.
struct FitFigures {
  int levels_held[3] = {0, 0, 0};    // input levels some pixel holds
  std::size_t pixels = 0;            // pixels used (opaque in both)
  double mean_residual[3] = {0, 0, 0};  // |curve(before) - after|, in levels
  int max_residual[3] = {0, 0, 0};
};

// For each channel and input level i, the median of the after-picture's
// channel over the pixels whose before-channel is i (the mean of the two
// middle values for an even count), rounded half up; levels no pixel holds
// lie on straight lines between the held ones and are flat beyond the ends.
// `before` and `after` have the same number of pixels. Returns false with
// `error` set when no pixel is opaque in both.
bool fit_curves(Pixels before, Pixels after, Curve256 rgb[3], FitFigures* figures, std::string* error);

// Per channel, the largest difference between the cumulative histograms of
// the reference and of the source (as a share, 0..1), before and after the
// curves are applied to the source.
struct MatchFigures {
  double before[3] = {0, 0, 0};
  double after[3] = {0, 0, 0};
};

// Histogram matching per channel. Each level's share of the pixels is
// taken at the middle of its pixels (the share below it plus half its own),
// so that a reference symmetric in its levels gives a symmetric curve. f(i)
// is the reference's level at the source's share of i, linear between the
// two held reference levels around it and flat beyond the first and the
// last, rounded half up; worked out in whole numbers, so the curves never
// fall. A non-decreasing curve g of a source holding every level comes back
// wherever g(i-1) < g(i) < g(i+1): there the reference's level g(i) holds
// exactly the pixels of source level i, at the same share. Returns false
// with `error` set when either picture has no opaque pixel or more than
// kMaxMatchPixels pixels.
constexpr std::size_t kMaxMatchPixels = std::size_t{1} << 26;  // shares stay below 2^54
bool match_curves(Pixels source, Pixels reference, Curve256 rgb[3], MatchFigures* figures, std::string* error);

}  // namespace qiro

#endif
