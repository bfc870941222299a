#include "curve_formats/cube_lut.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace qiro {

namespace {

constexpr long kMaxSize = 65536;

// The keywords a 1D table may hold before its entries, and those that mark
// a 3D table; all of them are upper case.
const char* const kKeywords[] = {"TITLE", "LUT_1D_SIZE", "DOMAIN_MIN", "DOMAIN_MAX", "LUT_1D_INPUT_RANGE",
                                 "LUT_3D_SIZE", "LUT_3D_INPUT_RANGE"};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

std::string upper(std::string s) {
  for (char& c : s)
    if (is_lower(c)) c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Splits one line (comment removed) into words.
std::vector<std::string> words_of(const char* b, const char* e) {
  std::vector<std::string> w;
  while (b < e) {
    while (b < e && is_space(*b)) ++b;
    const char* s = b;
    while (b < e && !is_space(*b)) ++b;
    if (b > s) w.emplace_back(s, b);
  }
  return w;
}

// A whole word as a finite number; from_chars does not follow the locale.
bool number(const std::string& w, double* v) {
  const char* b = w.data();
  const char* e = b + w.size();
  if (b < e && *b == '+') ++b;
  if (b == e) return false;
  const auto r = std::from_chars(b, e, *v);
  return r.ec == std::errc() && r.ptr == e && std::isfinite(*v);
}

// A keyword written with lower-case letters (not part of the format), or
// else "".
std::string keyword_in_wrong_case(const std::string& key) {
  const std::string up = upper(key);
  if (up == key) return "";
  for (const char* k : kKeywords)
    if (up == k) return "'" + key + "': keywords are upper case (" + up + ")";
  return "";
}

}  // namespace

bool parse_cube(const char* text, std::size_t size, Curve256 rgb[3], std::string* error) {
  long n = 0;
  int size_line = 0, domain_line = 0;
  double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
  std::vector<double> entries[3];
  const char* p = text;
  const char* end = text + size;
  // A UTF-8 byte-order mark, as editors on Windows write.
  if (size >= 3 && static_cast<unsigned char>(p[0]) == 0xEF && static_cast<unsigned char>(p[1]) == 0xBB &&
      static_cast<unsigned char>(p[2]) == 0xBF)
    p += 3;
  int line_no = 0;
  auto fail = [&](int line, const std::string& what) {
    *error = "line " + std::to_string(line) + ": " + what;
    return false;
  };
  while (p < end) {
    // Lines end in LF, CRLF or (old Mac files) CR alone.
    const char* eol = p;
    while (eol < end && *eol != '\n' && *eol != '\r') ++eol;
    ++line_no;
    const char* stop = p;
    while (stop < eol && *stop != '#') ++stop;
    const std::vector<std::string> w = words_of(p, stop);
    p = eol == end ? end : eol + (*eol == '\r' && eol + 1 < end && eol[1] == '\n' ? 2 : 1);
    if (w.empty()) continue;
    const std::string& key = w[0];
    const std::string wrong_case = keyword_in_wrong_case(key);
    if (!wrong_case.empty()) return fail(line_no, wrong_case);
    if (is_lower(key[0]))
      return fail(line_no, "'" + key + "' is neither a number nor a keyword (keywords are upper case)");
    if (!is_upper(key[0])) {
      if (n == 0) return fail(line_no, "a table line before LUT_1D_SIZE");
      if (w.size() != 3) return fail(line_no, "has " + std::to_string(w.size()) + " values, expected 3 (red green blue)");
      if (static_cast<long>(entries[0].size()) == n)
        return fail(line_no, "more than the " + std::to_string(n) + " entries LUT_1D_SIZE gives");
      for (int k = 0; k < 3; ++k) {
        double v;
        if (!number(w[k], &v)) return fail(line_no, "'" + w[k] + "' is not a number");
        entries[k].push_back(v);  // as written: entries may leave 0..1
      }
      continue;
    }
    if (!entries[0].empty()) return fail(line_no, "'" + key + "' inside the table");
    if (key == "LUT_3D_SIZE") return fail(line_no, "LUT_3D_SIZE: a 3D table cannot be made into curves");
    if (key == "TITLE") continue;
    if (key == "LUT_1D_SIZE") {
      double v;
      if (w.size() != 2 || !number(w[1], &v) || v != std::floor(v) || v < 2 || v > kMaxSize)
        return fail(line_no, "LUT_1D_SIZE needs one whole number from 2 to " + std::to_string(kMaxSize));
      n = static_cast<long>(v);
      size_line = line_no;
      continue;
    }
    if (key == "DOMAIN_MIN" || key == "DOMAIN_MAX") {
      double* to = key == "DOMAIN_MIN" ? lo : hi;
      if (w.size() != 4) return fail(line_no, key + " needs three numbers");
      for (int k = 0; k < 3; ++k)
        if (!number(w[k + 1], &to[k])) return fail(line_no, key + ": '" + w[k + 1] + "' is not a number");
      domain_line = line_no;
      continue;
    }
    if (key == "LUT_1D_INPUT_RANGE") {
      double a, b;
      if (w.size() != 3 || !number(w[1], &a) || !number(w[2], &b))
        return fail(line_no, "LUT_1D_INPUT_RANGE needs two numbers");
      for (int k = 0; k < 3; ++k) lo[k] = a, hi[k] = b;
      domain_line = line_no;
      continue;
    }
    // Keywords of other tools (LUT_IN_VIDEO_RANGE and the like) say nothing
    // the curves can use.
  }
  if (n == 0) return fail(line_no ? line_no : 1, "the file ends without a LUT_1D_SIZE line");
  if (static_cast<long>(entries[0].size()) != n)
    return fail(line_no, "the file ends after " + std::to_string(entries[0].size()) + " table entries; LUT_1D_SIZE (line " +
                             std::to_string(size_line) + ") gives " + std::to_string(n));
  for (int k = 0; k < 3; ++k)
    if (!(hi[k] > lo[k])) return fail(domain_line, "the domain's maximum is not above its minimum");
  for (int k = 0; k < 3; ++k) rgb[k] = curve_from_entries(entries[k], lo[k], hi[k]);
  return true;
}

Curve256 curve_from_entries(std::span<const double> s, double lo, double hi) {
  Curve256 c;
  const std::size_t n = s.size();
  // Position of input i among the entries: (i/255 - lo)/(hi - lo)*(n - 1),
  // arranged so that the usual domain 0..1 gives exact entry positions.
  const double span = 255.0 * (hi - lo);
  for (int i = 0; i < 256; ++i) {
    const double t = (i - 255.0 * lo) * static_cast<double>(n - 1) / span;
    double v;
    if (!(t > 0.0)) {
      v = s.front();
    } else if (t >= static_cast<double>(n - 1)) {
      v = s.back();
    } else {
      const std::size_t j = static_cast<std::size_t>(t);
      const double f = t - static_cast<double>(j);
      v = f == 0.0 ? s[j] : s[j] + (s[j + 1] - s[j]) * f;
    }
    c[i] = round_level(v * 255.0);
  }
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
