// The tables of a .cube text file as written: a 1D table (alone, or as the
// shaper in front of a 3D table) and a 3D table, with their input ranges.
//
// Lines (ending in LF, CRLF or CR; a UTF-8 byte-order mark first is
// skipped): `#` comments, TITLE "...", LUT_1D_SIZE N (2 to 65536),
// LUT_3D_SIZE N (2 to 129), DOMAIN_MIN r g b and DOMAIN_MAX r g b (the input
// range of the file's first table), LUT_1D_INPUT_RANGE lo hi and
// LUT_3D_INPUT_RANGE lo hi (0 and 1 unless given); keywords are upper case,
// other keywords are ignored; a size given twice is refused. Then the
// entries, three finite numbers a line: the 1D table's first, then the 3D
// table's with the red index changing fastest. UTF-16 text, NUL and Ctrl-Z
// bytes are refused as such.
#ifndef QIRO_CURVE_FORMATS_CUBE_TABLES_H
#define QIRO_CURVE_FORMATS_CUBE_TABLES_H

#include <cstddef>
#include <string>
#include <vector>

namespace qiro {

constexpr long kMaxCube1DSize = 65536;
constexpr long kMaxCube3DSize = 129;

struct CubeTables {
  long size_1d = 0;  // 0: no 1D table
  double lo_1d[3] = {0, 0, 0}, hi_1d[3] = {1, 1, 1};
  std::vector<double> table_1d[3];  // per channel, as written (not clamped)
  long size_3d = 0;  // 0: no 3D table
  double lo_3d[3] = {0, 0, 0}, hi_3d[3] = {1, 1, 1};
  std::vector<double> table_3d;  // (r + n g + n^2 b) * 3 + channel, as written
};

enum class CubeWanted {
  one_d,    // a 1D table; a 3D table is refused at its LUT_3D_SIZE line
  three_d,  // a 3D table, with or without a 1D shaper before it
};

// Reads the tables. On failure returns false and sets `error` to what is
// wrong: one line, "line N: " and what, or naming the lines themselves.
bool read_cube_tables(const char* text, std::size_t size, CubeWanted wanted, CubeTables* out,
                      std::string* error);

}  // namespace qiro

#endif
