#include "curve_formats/cube_tables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace qiro {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

// The keywords of the format, all upper case.
const char* const kKeywords[] = {"TITLE", "LUT_1D_SIZE", "DOMAIN_MIN", "DOMAIN_MAX", "LUT_1D_INPUT_RANGE",
                                 "LUT_3D_SIZE", "LUT_3D_INPUT_RANGE"};

// The keyword a word is in other letter case, or "".
std::string keyword_in_other_case(std::string_view w) {
  std::string up(w);
  for (char& c : up)
    if (is_lower(c)) c = static_cast<char>(c - 'a' + 'A');
  if (up == w) return "";
  for (const char* k : kKeywords)
    if (up == k) return up;
  return "";
}

// The words of one line (comment removed); more than kMaxWords are counted,
// not kept, since no line of the format has that many.
constexpr int kMaxWords = 4;
struct Words {
  std::string_view w[kMaxWords];
  int count = 0;
};

Words words_of(const char* b, const char* e) {
  Words out;
  while (b < e) {
    while (b < e && is_space(*b)) ++b;
    const char* s = b;
    while (b < e && !is_space(*b)) ++b;
    if (b > s) {
      if (out.count < kMaxWords) out.w[out.count] = std::string_view(s, static_cast<std::size_t>(b - s));
      ++out.count;
    }
  }
  return out;
}

// A whole word as a finite number, with at most one sign; from_chars does
// not follow the locale.
bool number(std::string_view w, double* v) {
  const char* b = w.data();
  const char* e = b + w.size();
  if (b < e && *b == '+' && ++b < e && *b == '-') return false;
  if (b == e) return false;
  const auto r = std::from_chars(b, e, *v);
  return r.ec == std::errc() && r.ptr == e && std::isfinite(*v);
}

// A word that reads as a number, but not a finite one: nan, inf, infinity
// in any case and with a sign, as C libraries print them.
bool non_finite(std::string_view w) {
  const char* b = w.data();
  const char* e = b + w.size();
  if (b < e && *b == '+') ++b;
  double v;
  const auto r = std::from_chars(b, e, v);
  return r.ec == std::errc() && r.ptr == e && !std::isfinite(v);
}

// The word at the '#' at `hash`, when it is an old C library's printing of a
// value that is not finite: 1.#QNAN, -1.#IND, 1.#INF00 and the like. Else
// empty; the '#' then starts a comment as ever.
std::string_view printed_non_finite(const char* line, const char* hash, const char* eol) {
  const char* b = hash;
  while (b > line && !is_space(b[-1])) --b;
  const char* e = hash;
  while (e < eol && !is_space(*e)) ++e;
  const char* d = b + (b < hash && (*b == '-' || *b == '+'));
  const char* digits = d;
  while (d < hash && *d >= '0' && *d <= '9') ++d;
  if (d == digits || d + 1 != hash || *d != '.') return {};
  const std::string_view after(hash + 1, static_cast<std::size_t>(e - hash - 1));
  for (const char* name : {"QNAN", "SNAN", "IND", "INF"})
    if (after.substr(0, std::string_view(name).size()) == name) return {b, static_cast<std::size_t>(e - b)};
  return {};
}

// What is wrong with a word that should have been a number.
std::string not_a_number(std::string_view w) {
  std::string q = "'";
  q.append(w);
  q += non_finite(w) ? "' is not a finite number" : "' is not a number";
  return q;
}

// Digits alone (a '+' before them allowed), from 2 to max.
bool whole_size(const Words& w, long max, long* n) {
  if (w.count != 2) return false;
  const std::string_view word = w.w[1];
  const char* b = word.data() + (word[0] == '+');
  const char* e = word.data() + word.size();
  long v = 0;
  const auto r = std::from_chars(b, e, v);
  if (b == e || *b == '-' || r.ec != std::errc() || r.ptr != e || v < 2 || v > max) return false;
  *n = v;
  return true;
}

// Why a size line is refused.
std::string size_needs(const char* key, long max, const Words& w) {
  std::string why = std::string(key) + " needs one whole number from 2 to " + std::to_string(max);
  if (w.count == 2) {
    why += " (not '";
    why.append(w.w[1]);
    why += "')";
  }
  return why;
}

// A word in quotes for a message (appended, which keeps GCC 12's -Wrestrict
// quiet about a chain of + on a temporary).
std::string quoted(std::string_view w) {
  std::string q = "'";
  q.append(w);
  q += "'";
  return q;
}

// What shows a file to be UTF-16 text, or null: its byte-order mark, or a
// zero byte beside each of its first characters, which text in ASCII or
// UTF-8 never has.
const char* utf16_sign(const char* text, std::size_t size) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (size >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF)))
    return "its byte-order mark";
  const std::size_t pairs = std::min<std::size_t>(size / 2, 8);
  bool low_first = pairs > 0, high_first = pairs > 0;
  for (std::size_t i = 0; i < pairs; ++i) {
    low_first = low_first && byte(2 * i) != 0 && byte(2 * i + 1) == 0;
    high_first = high_first && byte(2 * i) == 0 && byte(2 * i + 1) != 0;
  }
  return low_first || high_first ? "zero bytes between its characters" : nullptr;
}

// The first byte that no text line holds, named, and its line (counted as
// the lines are read), or null. Looked for first, so that a file of another
// kind is named as such rather than for what its first line seems to be.
const char* control_byte(const char* b, const char* e, int* line) {
  const std::size_t size = static_cast<std::size_t>(e - b);
  const void* nul = std::memchr(b, '\0', size);
  const void* ctrl_z = std::memchr(b, '\x1A', size);
  if (!nul && !ctrl_z) return nullptr;
  const char* at = static_cast<const char*>(!nul ? ctrl_z : !ctrl_z ? nul : std::min(nul, ctrl_z));
  *line = 1;
  for (; b < at; ++b)
    if (*b == '\n' || (*b == '\r' && b[1] != '\n')) ++*line;
  return *at == '\0' ? "a NUL byte (zero), which no text holds"
                     : "a Ctrl-Z byte (0x1A, an old end-of-file mark), which no table line holds";
}

}  // namespace

bool read_cube_tables(const char* text, std::size_t size, CubeWanted wanted, CubeTables* out,
                      std::string* error) {
  CubeTables t;
  const bool three_d = wanted == CubeWanted::three_d;
  // DOMAIN_MIN/MAX belong to the first table, which is known only at the end.
  bool domain_given = false, range_1d_given = false, range_3d_given = false;
  double domain_lo[3] = {0, 0, 0}, domain_hi[3] = {1, 1, 1};
  double range_1d[2] = {0, 1};
  long entries = 0;  // table lines read so far
  // Where each size and range was given, for the messages at the end.
  int size_1d_line = 0, size_3d_line = 0, domain_line = 0, range_1d_line = 0, range_3d_line = 0;
  const char* p = text;
  const char* end = text + size;
  // A UTF-8 byte-order mark, as editors on Windows write.
  if (size >= 3 && static_cast<unsigned char>(p[0]) == 0xEF && static_cast<unsigned char>(p[1]) == 0xBB &&
      static_cast<unsigned char>(p[2]) == 0xBF)
    p += 3;
  int line_no = 0;
  auto fail_at = [&](int line, const std::string& what) {
    *error = "line " + std::to_string(line) + ": " + what;
    return false;
  };
  if (const char* how = utf16_sign(text, size))
    return fail_at(1, std::string("UTF-16 text (") + how + "); save the file as UTF-8 or ASCII");
  int control_line;
  if (const char* what = control_byte(p, end, &control_line)) return fail_at(control_line, what);
  auto fail = [&](const std::string& what) { return fail_at(line_no, what); };
  const char* size_key = three_d ? "LUT_3D_SIZE" : "LUT_1D_SIZE";
  while (p < end) {
    // Lines end in LF, CRLF or (old Mac files) CR alone.
    const char* eol = p;
    while (eol < end && *eol != '\n' && *eol != '\r') ++eol;
    ++line_no;
    const char* stop = p;
    while (stop < eol && *stop != '#') ++stop;
    const Words w = words_of(p, stop);
    if (stop < eol && !(w.count > 0 && w.w[0] == "TITLE")) {
      const std::string_view printed = printed_non_finite(p, stop, eol);
      if (!printed.empty()) return fail(quoted(printed) + " is not a finite number");
    }
    p = eol == end ? end : eol + (*eol == '\r' && eol + 1 < end && eol[1] == '\n' ? 2 : 1);
    if (w.count == 0) continue;
    const std::string_view key = w.w[0];
    // nan and inf start with a letter, where a keyword would.
    if ((is_upper(key[0]) || is_lower(key[0])) && non_finite(key)) return fail(not_a_number(key));
    const std::string other_case = keyword_in_other_case(key);
    if (!other_case.empty()) return fail(quoted(key) + ": keywords are upper case (" + other_case + ")");
    if (is_lower(key[0])) return fail(quoted(key) + " is neither a number nor a keyword (keywords are upper case)");
    if (!is_upper(key[0])) {
      const long n3 = t.size_3d * t.size_3d * t.size_3d;
      const long wanted_entries = three_d ? t.size_1d + n3 : t.size_1d;
      if ((three_d ? t.size_3d : t.size_1d) == 0) {
        if (three_d && t.size_1d != 0)
          return fail("a table line before LUT_3D_SIZE (a 1D table alone converts without --approximate)");
        return fail(std::string("a table line before ") + size_key);
      }
      if (w.count != 3) return fail("has " + std::to_string(w.count) + " values, expected 3 (red green blue)");
      if (entries == wanted_entries) {
        if (!three_d) return fail("more than the " + std::to_string(t.size_1d) + " entries LUT_1D_SIZE gives");
        return fail("more than the " + std::to_string(wanted_entries) + " entries the table sizes give");
      }
      double v[3];
      for (int k = 0; k < 3; ++k)
        if (!number(w.w[k], &v[k])) return fail(not_a_number(w.w[k]));
      if (entries < t.size_1d) {
        for (int k = 0; k < 3; ++k) t.table_1d[k].push_back(v[k]);
      } else {
        for (int k = 0; k < 3; ++k) t.table_3d.push_back(v[k]);
      }
      ++entries;
      continue;
    }
    // A size given again would silently change the table's shape.
    const int size_line = key == "LUT_3D_SIZE" ? size_3d_line : key == "LUT_1D_SIZE" ? size_1d_line : 0;
    if (size_line) {
      *error = std::string(key) + " given twice, lines " + std::to_string(size_line) + " and " + std::to_string(line_no);
      return false;
    }
    if (entries > 0) return fail(quoted(key) + " inside the table");
    if (key == "TITLE") continue;
    if (key == "LUT_3D_SIZE") {
      if (!three_d)
        return fail("LUT_3D_SIZE: a 3D table cannot be made into curves exactly (--approximate gives the nearest)");
      if (!whole_size(w, kMaxCube3DSize, &t.size_3d)) return fail(size_needs("LUT_3D_SIZE", kMaxCube3DSize, w));
      size_3d_line = line_no;
      continue;
    }
    if (key == "LUT_1D_SIZE") {
      if (!whole_size(w, kMaxCube1DSize, &t.size_1d)) return fail(size_needs("LUT_1D_SIZE", kMaxCube1DSize, w));
      size_1d_line = line_no;
      continue;
    }
    if (key == "DOMAIN_MIN" || key == "DOMAIN_MAX") {
      double* to = key == "DOMAIN_MIN" ? domain_lo : domain_hi;
      if (w.count != 4) return fail(std::string(key) + " needs three numbers");
      for (int k = 0; k < 3; ++k)
        if (!number(w.w[k + 1], &to[k])) return fail(std::string(key) + ": " + not_a_number(w.w[k + 1]));
      domain_given = true;
      domain_line = line_no;
      continue;
    }
    if (key == "LUT_1D_INPUT_RANGE" || key == "LUT_3D_INPUT_RANGE") {
      double ab[2];
      if (w.count != 3) return fail(std::string(key) + " needs two numbers");
      for (int k = 0; k < 2; ++k)
        if (!number(w.w[k + 1], &ab[k])) return fail(std::string(key) + " needs two numbers: " + not_a_number(w.w[k + 1]));
      const double a = ab[0], b = ab[1];
      if (key == "LUT_1D_INPUT_RANGE") {
        range_1d[0] = a, range_1d[1] = b, range_1d_given = true;
        range_1d_line = line_no;
      } else {
        for (int k = 0; k < 3; ++k) t.lo_3d[k] = a, t.hi_3d[k] = b;
        range_3d_given = true;
        range_3d_line = line_no;
      }
      continue;
    }
    // Keywords of other tools (LUT_IN_VIDEO_RANGE and the like) say nothing
    // the curves can use.
  }
  const int last_line = line_no ? line_no : 1;
  if ((three_d ? t.size_3d : t.size_1d) == 0)
    return fail_at(last_line, std::string("the file ends without a ") + size_key + " line");
  const long n3 = three_d ? t.size_3d * t.size_3d * t.size_3d : 0;
  if (entries != t.size_1d + n3) {
    std::string sizes = "LUT_1D_SIZE (line " + std::to_string(size_1d_line) + ") gives ";
    if (three_d) {
      sizes = "LUT_3D_SIZE (line " + std::to_string(size_3d_line) + ") gives ";
      if (t.size_1d)
        sizes = "LUT_1D_SIZE (line " + std::to_string(size_1d_line) + ") and LUT_3D_SIZE (line " +
                std::to_string(size_3d_line) + ") give ";
    }
    return fail_at(last_line, "the file ends after " + std::to_string(entries) + " table entries; " + sizes +
                                  std::to_string(t.size_1d + n3));
  }
  // A table's own input range wins over the file's domain.
  const bool first_is_1d = t.size_1d != 0;
  double* first_lo = first_is_1d ? t.lo_1d : t.lo_3d;
  double* first_hi = first_is_1d ? t.hi_1d : t.hi_3d;
  const bool own_range = first_is_1d ? range_1d_given : range_3d_given;
  for (int k = 0; k < 3; ++k) {
    if (domain_given && !own_range) first_lo[k] = domain_lo[k], first_hi[k] = domain_hi[k];
    if (range_1d_given && first_is_1d) t.lo_1d[k] = range_1d[0], t.hi_1d[k] = range_1d[1];
  }
  const int line_1d = range_1d_given ? range_1d_line : domain_line;
  const int line_3d = range_3d_given ? range_3d_line : domain_line;
  for (int k = 0; k < 3; ++k) {
    if (t.size_1d && !(t.hi_1d[k] > t.lo_1d[k])) return fail_at(line_1d, "the domain's maximum is not above its minimum");
    if (three_d && !(t.hi_3d[k] > t.lo_3d[k])) return fail_at(line_3d, "the domain's maximum is not above its minimum");
  }
  *out = std::move(t);
  return true;
}

}  // namespace qiro
