#include "script/lua_numbers/lua_numbers.h"

#include <clocale>
#include <limits>
#include <cstdlib>
#include <string>

namespace qiro {

namespace {

// The text being read; past its end every character reads as NUL, which no
// rule accepts, so a NUL inside and the end are refused alike.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}
  char peek(std::size_t k = 0) const { return k < static_cast<std::size_t>(end_ - p_) ? p_[k] : '\0'; }
  // Letters only: folds upper case onto lower case as LuaJIT compares them.
  char folded(std::size_t k = 0) const { return static_cast<char>(peek(k) | 0x20); }
  const char* at() const { return p_; }
  void skip(std::size_t n = 1) { p_ += n; }
  void skip_space() {
    while (peek() == ' ' || (peek() >= '\t' && peek() <= '\r')) skip();
  }
  bool only_space_left() {
    skip_space();
    return p_ == end_;
  }
  bool take(std::string_view word) {
    for (std::size_t k = 0; k < word.size(); ++k)
      if (folded(k) != word[k]) return false;
    skip(word.size());
    return true;
  }

 private:
  const char* p_;
  const char* end_;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex_digit(char c) { return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

constexpr unsigned EXPONENT_LIMIT = 1u << 20;  // LuaJIT refuses exponents from here on

std::optional<double> named_number(Cursor& in) {
  double value;
  if (in.take("inf")) {
    in.take("inity");
    value = std::numeric_limits<double>::infinity();
  } else if (in.take("nan")) {
    value = std::numeric_limits<double>::quiet_NaN();
  } else {
    return std::nullopt;
  }
  if (!in.only_space_left()) return std::nullopt;
  return value;
}

// What the digits before the exponent hold, as far as the rules ask.
struct Mantissa {
  bool any_digit = false;
  bool dot = false;
  std::int64_t significant = 0;         // digits from the first that is not 0
  std::int64_t whole_significant = 0;   // of those, before the point
  std::int64_t zeros_after_point = 0;   // 0s after the point before the first significant digit
  std::int64_t fraction = 0;            // digits after the point
  std::int64_t trailing_zeros = 0;      // 0s ending the fraction
};

bool read_mantissa(Cursor& in, int base, Mantissa& m) {
  for (;; in.skip()) {
    const char c = in.peek();
    if (c == '.') {
      if (m.dot) return false;
      m.dot = true;
      continue;
    }
    if (!(base == 16 ? is_hex_digit(c) : base == 2 ? (c == '0' || c == '1') : is_digit(c))) break;
    m.any_digit = true;
    if (c != '0' || m.significant > 0) ++m.significant;
    if (m.dot) {
      ++m.fraction;
      m.trailing_zeros = c == '0' ? m.trailing_zeros + 1 : 0;
      if (m.significant == 0) ++m.zeros_after_point;
    } else if (m.significant > 0) {
      ++m.whole_significant;
    }
  }
  return m.any_digit;
}

// The exponent after e (decimal) or p (hexadecimal), if there is one.
bool read_exponent(Cursor& in, int base, std::int64_t& exponent) {
  if (base == 2 || in.folded() != (base == 16 ? 'p' : 'e')) return true;
  in.skip();
  const bool negative = in.peek() == '-';
  if (in.peek() == '-' || in.peek() == '+') in.skip();
  if (!is_digit(in.peek())) return false;
  unsigned value = static_cast<unsigned>(in.peek() - '0');
  for (in.skip(); is_digit(in.peek()); in.skip()) {
    value = value * 10 + static_cast<unsigned>(in.peek() - '0');
    if (value >= EXPONENT_LIMIT) return false;
  }
  exponent = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
  return true;
}

// At most 64 digits from the first 1, so nothing is shifted out.
double binary_value(const char* first, const char* last) {
  std::uint64_t x = 0;
  for (const char* p = first; p < last; ++p) x = (x << 1) | static_cast<unsigned>(*p - '0');
  return static_cast<double>(x);
}

// strtod as Lua calls it, on a text already checked to be a whole number
// (correctly rounded, hexadecimal included; HUGE_VAL out of range, the
// nearest subnormal or 0 below it). It reads the C runtime's decimal point,
// which anything in the process may set, so the text takes that point in
// place of '.', as Lua's own lexer does. Not from_chars: libstdc++ builds it
// with exceptions, which a module must not link.
double checked_strtod(std::string text) {
  const char point = std::localeconv()->decimal_point[0];
  if (point != '.' && point != '\0')
    for (char& c : text)
      if (c == '.') c = point;
  return std::strtod(text.c_str(), nullptr);
}

// Everything but the names, after the sign.
std::optional<double> digits_number(Cursor& in) {
  int base = 10;
  if (in.peek() == '0' && in.folded(1) == 'x') base = 16;
  if (in.peek() == '0' && in.folded(1) == 'b') base = 2;
  if (base != 10) in.skip(2);
  const char* first = in.at();
  Mantissa m;
  std::int64_t exponent = 0;
  if (!read_mantissa(in, base, m)) return std::nullopt;
  if (base == 2 && (m.dot || m.significant > 64)) return std::nullopt;
  if (m.significant > 0 && m.fraction - m.trailing_zeros >= std::int64_t{EXPONENT_LIMIT}) return std::nullopt;
  if (!read_exponent(in, base, exponent)) return std::nullopt;
  const char* last = in.at();
  if (!in.only_space_left()) return std::nullopt;
  if (base == 2) return binary_value(first, last);
  if (m.significant == 0) return 0.0;
  return checked_strtod((base == 16 ? "0x" : "") + std::string(first, last));
}

}  // namespace

std::optional<double> lua_string_number(std::string_view text) {
  Cursor in(text);
  in.skip_space();
  const bool negative = in.peek() == '-';
  if (in.peek() == '-' || in.peek() == '+') in.skip();
  // A letter (or any byte from 'A' up) can only begin a name.
  const std::optional<double> value =
      static_cast<unsigned char>(in.peek()) >= 'A' ? named_number(in) : digits_number(in);
  if (!value) return std::nullopt;
  return negative ? -*value : *value;
}

}  // namespace qiro
