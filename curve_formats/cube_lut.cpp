#include "curve_formats/cube_lut.h"

#include <cmath>
#include <cstdio>

#include "curve_formats/cube_tables.h"

namespace qiro {

bool parse_cube(const char* text, std::size_t size, Curve256 rgb[3], std::string* error) {
  CubeTables t;
  if (!read_cube_tables(text, size, CubeWanted::one_d, &t, error)) return false;
  for (int k = 0; k < 3; ++k) rgb[k] = curve_from_entries(t.table_1d[k], t.lo_1d[k], t.hi_1d[k]);
  return true;
}

namespace {

// (v - lo) / (hi - lo) * (n - 1) in halves, which no finite v, lo and hi
// overflow on the way (only a position beyond any double does).
double position_in_halves(double v, double lo, double hi, std::size_t n) {
  return (v / 2 - lo / 2) / (hi / 2 - lo / 2) * static_cast<double>(n - 1);
}

}  // namespace

double entry_position(int level, double lo, double hi, std::size_t n) {
  // (i/255 - lo)/(hi - lo)*(n - 1), arranged so that the usual domain 0..1
  // gives exact entry positions.
  const double p = (level - 255.0 * lo) * static_cast<double>(n - 1) / (255.0 * (hi - lo));
  return std::isfinite(p) ? p : position_in_halves(level / 255.0, lo, hi, n);
}

double range_position(double v, double lo, double hi, std::size_t n) {
  const double p = (v - lo) * static_cast<double>(n - 1) / (hi - lo);
  return std::isfinite(p) ? p : position_in_halves(v, lo, hi, n);
}

double entry_at(std::span<const double> s, double t) {
  if (!(t > 0.0)) return s.front();
  if (t >= static_cast<double>(s.size() - 1)) return s.back();
  const std::size_t j = static_cast<std::size_t>(t);
  const double f = t - static_cast<double>(j);
  return f == 0.0 ? s[j] : between(s[j], s[j + 1], f);
}

std::uint8_t level_of(double v) { return round_level(v * 255.0); }

Curve256 curve_from_entries(std::span<const double> s, double lo, double hi) {
  Curve256 c;
  for (int i = 0; i < 256; ++i) c[i] = level_of(entry_at(s, entry_position(i, lo, hi, s.size())));
  return c;
}

std::string write_cube(const Curve256 rgb[3], const std::string& title) {
  std::string t = title;
  for (char& c : t)
    if (c == '"' || static_cast<unsigned char>(c) < 0x20) c = '_';
  std::string out = "TITLE \"" + t + "\"\nLUT_1D_SIZE 256\nDOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 1 1\n";
  char line[64];
  for (int i = 0; i < 256; ++i) {
    // Six digits put level/255 within 5e-7 of its value, far inside the
    // half level that rounding back allows.
    std::snprintf(line, sizeof line, "%.6f %.6f %.6f\n", rgb[0][i] / 255.0, rgb[1][i] / 255.0, rgb[2][i] / 255.0);
    out += line;
  }
  return out;
}

}  // namespace qiro
