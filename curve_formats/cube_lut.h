// 1D look-up tables in .cube text files, as grading tools exchange them:
// `#` comments, TITLE "...", LUT_1D_SIZE N (2 to 65536), DOMAIN_MIN r g b and
// DOMAIN_MAX r g b (0 and 1 unless given) or LUT_1D_INPUT_RANGE lo hi, then
// N lines of red, green and blue outputs for evenly spaced inputs over the
// domain (curve_formats/cube_tables.h reads them). Keywords are upper case;
// other keywords before the table are ignored; a 3D table is refused, naming
// --approximate. A UTF-8 byte-order mark is skipped, and lines may end in LF,
// CRLF or CR.
#ifndef QIRO_CURVE_FORMATS_CUBE_LUT_H
#define QIRO_CURVE_FORMATS_CUBE_LUT_H

#include <cmath>
#include <cstddef>
#include <span>
#include <string>

#include "curve_formats/curve256.h"

namespace qiro {

// The three channels' curves of a 1D table (see curve_from_entries). On
// failure returns false and sets `error` to one line naming the line (as
// read_cube_tables does) and what is wrong.
bool parse_cube(const char* text, std::size_t size, Curve256 rgb[3], std::string* error);

// One channel's curve from its table entries (at least two), evenly spaced
// over the inputs lo..hi (hi above lo): input level i is the value i/255,
// interpolated linearly between the entries as they are (they may leave
// 0..1) and held at the end entries outside lo..hi; only the result is
// clamped to 0..1, and level v*255 rounded by round_level (halves up).
// What parse_cube applies, for any reader that has a channel's entries:
// level_of(entry_at(entries, entry_position(i, lo, hi, n))) for each level i.
Curve256 curve_from_entries(std::span<const double> entries, double lo, double hi);

// Where input level i (the value i/255) lies among n entries spread evenly
// over lo..hi, as an entry index, not held to the entries.
double entry_position(int level, double lo, double hi, std::size_t n);
// Where the value v lies among n entries spread evenly over lo..hi, the same
// way: (v - lo) (n - 1) / (hi - lo).
double range_position(double v, double lo, double hi, std::size_t n);
// The entries linearly interpolated at index position t, held at the end
// entries outside them. Finite entries of any size give a finite value.
double entry_at(std::span<const double> entries, double t);
// a + (b - a) f for f in 0..1, finite for any finite a and b: where the
// difference of two values of opposite signs near the largest double
// overflows, each one's share cannot.
inline double between(double a, double b, double f) {
  const double d = b - a;
  return std::isfinite(d) ? a + d * f : a * (1.0 - f) + b * f;
}
// A value as a level: round_level(v * 255), so clamped to 0..1 and rounded
// half up.
std::uint8_t level_of(double v);

// A 256-entry 1D table of the three curves, with enough digits that
// parse_cube gives the same curves back. `title` goes into TITLE with any
// quote or control character replaced by '_'.
std::string write_cube(const Curve256 rgb[3], const std::string& title);

}  // namespace qiro

#endif
