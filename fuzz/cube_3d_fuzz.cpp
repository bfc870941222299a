// Any bytes as a 3D .cube table (with or without a 1D shaper), read from an
// exact-size copy; stops at the reading. What an accepted table holds must
// be what a plain reading of its lines gives: as many entries as the sizes
// say, each number the C library's reading of its word, ranges with the
// maximum above the minimum; and the table written out again with every
// digit must read back to the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "curve_formats/cube_tables.h"
#include "fuzz/convert_fuzz_support.h"

namespace {

// The numbers of every line that starts with neither a letter nor '#',
// comments cut, read by strtod (the reader took only words from_chars reads
// whole, which strtod reads the same way in the C locale). Lines end in LF,
// CRLF or CR; a UTF-8 byte-order mark first is no part of the text.
FUZZ_MODEL std::vector<double> plain_entries(const char* text, std::size_t size) {
  std::string all(text, size);
  if (all.compare(0, 3, "\xEF\xBB\xBF") == 0) all.erase(0, 3);
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i] == '\r') all[i] = i + 1 < all.size() && all[i + 1] == '\n' ? ' ' : '\n';
  std::vector<double> v;
  std::size_t p = 0;
  while (p < all.size()) {
    std::size_t e = all.find('\n', p);
    if (e == std::string::npos) e = all.size();
    std::string line = all.substr(p, e - p);
    p = e + 1;
    line = line.substr(0, line.find('#'));
    std::size_t w = line.find_first_not_of(" \t\f\v");
    if (w == std::string::npos) continue;
    const char first = line[w];
    if ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) continue;
    const char* s = line.c_str();
    for (int k = 0; k < 3; ++k) {
      char* end = nullptr;
      v.push_back(std::strtod(s, &end));
      s = end;
    }
  }
  return v;
}

FUZZ_MODEL std::string written(const qiro::CubeTables& t) {
  std::string s;
  char line[128];
  auto range = [&](const char* key, const double* lo, const double* hi) {
    std::snprintf(line, sizeof line, "%s_MIN %.17g %.17g %.17g\n", key, lo[0], lo[1], lo[2]);
    s += line;
    std::snprintf(line, sizeof line, "%s_MAX %.17g %.17g %.17g\n", key, hi[0], hi[1], hi[2]);
    s += line;
  };
  if (t.size_1d) {
    range("DOMAIN", t.lo_1d, t.hi_1d);
    s += "LUT_1D_SIZE " + std::to_string(t.size_1d) + "\n";
  } else {
    range("DOMAIN", t.lo_3d, t.hi_3d);
  }
  s += "LUT_3D_SIZE " + std::to_string(t.size_3d) + "\n";
  if (t.size_1d) {
    // A range that is the same for all three channels, as the format holds it.
    std::snprintf(line, sizeof line, "LUT_3D_INPUT_RANGE %.17g %.17g\n", t.lo_3d[0], t.hi_3d[0]);
    s += line;
  }
  for (long i = 0; i < t.size_1d; ++i) {
    std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", t.table_1d[0][i], t.table_1d[1][i], t.table_1d[2][i]);
    s += line;
  }
  for (std::size_t i = 0; i < t.table_3d.size(); i += 3) {
    std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", t.table_3d[i], t.table_3d[i + 1], t.table_3d[i + 2]);
    s += line;
  }
  return s;
}

FUZZ_MODEL bool same(const qiro::CubeTables& a, const qiro::CubeTables& b) {
  if (a.size_1d != b.size_1d || a.size_3d != b.size_3d || a.table_3d != b.table_3d) return false;
  for (int k = 0; k < 3; ++k)
    if (a.table_1d[k] != b.table_1d[k] || a.lo_1d[k] != b.lo_1d[k] || a.hi_1d[k] != b.hi_1d[k] ||
        a.lo_3d[k] != b.lo_3d[k] || a.hi_3d[k] != b.hi_3d[k])
      return false;
  return true;
}

FUZZ_MODEL void check_tables(const char* text, std::size_t size, const qiro::CubeTables& t) {
  FUZZ_CHECK(t.size_3d >= 2 && t.size_3d <= qiro::kMaxCube3DSize, "3D size out of range");
  FUZZ_CHECK(t.size_1d == 0 || (t.size_1d >= 2 && t.size_1d <= qiro::kMaxCube1DSize), "shaper size out of range");
  const std::size_t n3 = static_cast<std::size_t>(t.size_3d * t.size_3d * t.size_3d);
  FUZZ_CHECK(t.table_3d.size() == n3 * 3, "3D entries other than the size gives");
  for (const auto& c : t.table_1d) FUZZ_CHECK(c.size() == static_cast<std::size_t>(t.size_1d), "shaper entries");
  for (int k = 0; k < 3; ++k)
    FUZZ_CHECK(t.hi_1d[k] > t.lo_1d[k] && t.hi_3d[k] > t.lo_3d[k], "a range whose maximum is not above its minimum");
  const std::vector<double> plain = plain_entries(text, size);
  FUZZ_CHECK(plain.size() == (static_cast<std::size_t>(t.size_1d) + n3) * 3, "entries other than the lines hold");
  std::size_t at = 0;
  for (long i = 0; i < t.size_1d; ++i)
    for (int k = 0; k < 3; ++k) FUZZ_CHECK(t.table_1d[k][i] == plain[at++], "a shaper entry read otherwise");
  for (double v : t.table_3d) FUZZ_CHECK(v == plain[at++], "a 3D entry read otherwise");
  // Behind a shaper only LUT_3D_INPUT_RANGE sets the 3D range, one for all.
  FUZZ_CHECK(t.size_1d == 0 || (t.lo_3d[0] == t.lo_3d[1] && t.lo_3d[0] == t.lo_3d[2] && t.hi_3d[0] == t.hi_3d[1] &&
                                t.hi_3d[0] == t.hi_3d[2]),
             "a shaper's 3D range differs between channels");
  const std::string again = written(t);
  qiro::CubeTables back;
  std::string error;
  FUZZ_CHECK(qiro::read_cube_tables(again.data(), again.size(), qiro::CubeWanted::three_d, &back, &error),
             "a written table is refused");
  FUZZ_CHECK(same(t, back), "a written table reads back otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto copy = qiro_fuzz::exact_copy(data, size);
  const char* text = reinterpret_cast<const char*>(copy.get());
  qiro::CubeTables t;
  std::string error;
  const bool ok = qiro::read_cube_tables(text, size, qiro::CubeWanted::three_d, &t, &error);
  FUZZ_CHECK(ok == error.empty(), "an error without a message, or a message with success");
  FUZZ_CHECK(error.find('\n') == std::string::npos, "an error of more than one line");
  if (ok) check_tables(text, size, t);
  return 0;
}
