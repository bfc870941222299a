// Reference model of the Lua library for lua_library_fuzz: what each call of
// get_tonecurve / set_tonecurve must return, raise or write, from plain
// descriptions of its arguments. Memory is a set of regions (the bank, the
// harness's buffers, full userdata) of which the model keeps its own copy.
#ifndef QIRO_FUZZ_LUA_LIBRARY_MODEL_H
#define QIRO_FUZZ_LUA_LIBRARY_MODEL_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/harness_support.h"

namespace qiro_fuzz {

constexpr int kBankRegion = 0;
constexpr std::size_t kCurveSize = 256;
constexpr std::size_t kBankCurves = 51;

enum class Kind { None, Nil, Boolean, Number, NumericString, OtherString, Table, Function, Thread, LightNull, Light, Full };

// One argument as the model sees it. None is an argument not passed.
struct Value {
  Kind kind = Kind::None;
  double number = 0;            // Number, NumericString: the value Lua reads
  bool has_integer = false;     // lua_tointeger's own result, for numbers it can represent
  std::int64_t integer = 0;
  int region = -1;              // Light (into region at offset), Full (the whole region)
  std::size_t offset = 0;
};

struct Region {
  std::uint8_t* real;
  std::vector<std::uint8_t> model;
};

// What a call must do. Errors name the argument numbers that may be reported
// and, where it is fixed, the text inside the message's parentheses.
struct Expectation {
  enum Outcome { Raises, BankPointer, NewCurve, ReturnsData } outcome = Raises;
  std::vector<int> error_args;
  std::string error_text;
  std::size_t bank_offset = 0;
  std::uint8_t curve[kCurveSize] = {};
  // set_tonecurve: false when the call would make the module touch memory
  // the harness cannot vouch for (a light buffer too small, or in the bank).
  bool safe = true;
};

FUZZ_MODEL inline const char* type_name(const Value& v) {
  switch (v.kind) {
    case Kind::None: return "no value";
    case Kind::Nil: return "nil";
    case Kind::Boolean: return "boolean";
    case Kind::Number: return "number";
    case Kind::NumericString:
    case Kind::OtherString: return "string";
    case Kind::Table: return "table";
    case Kind::Function: return "function";
    case Kind::Thread: return "thread";
    default: return "userdata";
  }
}

FUZZ_MODEL inline bool is_number(const Value& v) { return v.kind == Kind::Number || v.kind == Kind::NumericString; }
FUZZ_MODEL inline double number_or_zero(const Value& v) { return is_number(v) ? v.number : 0.0; }

// Truncation toward zero into 64 bits; NaN and anything outside give -2^63.
FUZZ_MODEL inline std::int64_t model_trunc64(double x) {
  if (std::isnan(x) || x >= 9223372036854775808.0 || x < -9223372036854775808.0) return INT64_MIN;
  return static_cast<std::int64_t>(x);
}

FUZZ_MODEL inline std::uint32_t model_index(double x) {
  const std::uint32_t low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(model_trunc64(x)) & 0xFFFFFFFFu);
  return low < kBankCurves ? low : 0;
}

// The low 32 bits read as signed, kept in 64 bits so products cannot overflow.
FUZZ_MODEL inline std::int64_t model_int(double x) {
  const std::int64_t low = static_cast<std::int64_t>(static_cast<std::uint64_t>(model_trunc64(x)) & 0xFFFFFFFFu);
  return low >= 2147483648LL ? low - 4294967296LL : low;
}

FUZZ_MODEL inline unsigned model_weight(double x) {
  std::int64_t t;
  if (std::isnan(x) || x >= 2147483648.0 || x <= -2147483649.0) t = -2147483648LL;
  else t = static_cast<std::int64_t>(x);
  return static_cast<unsigned>(static_cast<std::uint64_t>(t) & 0xFFu);
}

// Shift of the rotation form: the low byte of lua_tointeger. Numbers it
// cannot represent (NaN, infinities, beyond 64 bits) rotate by 0.
FUZZ_MODEL inline unsigned model_shift(const Value& v) {
  if (!is_number(v) || !v.has_integer) return 0;
  return static_cast<unsigned>(static_cast<std::uint64_t>(v.integer) & 0xFFu);
}

struct Pointer {
  int region;
  std::size_t offset;
};

class LibraryModel {
 public:
  std::vector<Region> regions;  // regions[kBankRegion] is the bank

  FUZZ_MODEL std::uint8_t& at(const Pointer& p, std::size_t i) { return regions[p.region].model[p.offset + i]; }

  // lua_touserdata: null for anything but a non-null userdata.
  FUZZ_MODEL static bool pointer_of(const Value& v, Pointer* out) {
    if (v.kind == Kind::Light) *out = Pointer{v.region, v.offset};
    else if (v.kind == Kind::Full) *out = Pointer{v.region, 0};
    else return false;
    return true;
  }

  FUZZ_MODEL std::size_t extent(const Pointer& p) const { return regions[p.region].model.size() - p.offset; }

  FUZZ_MODEL Expectation get_tonecurve(const std::vector<Value>& args) {
    Expectation e;
    const std::size_t n = args.size();
    if (n == 0) {
      e.outcome = Expectation::BankPointer;
      return e;
    }
    if (n <= 2 && !is_number(args[0])) {
      e.error_args = {1};
      e.error_text = std::string("number expected, got ") + type_name(args[0]);
      return e;
    }
    if (n == 1) {
      e.outcome = Expectation::BankPointer;
      e.bank_offset = kCurveSize * model_index(args[0].number);
      return e;
    }
    e.outcome = Expectation::NewCurve;
    if (n == 2) {
      const std::size_t src = kCurveSize * model_index(args[0].number);
      const unsigned shift = model_shift(args[1]);
      for (std::size_t i = 0; i < kCurveSize; ++i)
        e.curve[i] = regions[kBankRegion].model[src + (i + shift) % kCurveSize];
      return e;
    }
    const std::size_t a = kCurveSize * model_index(number_or_zero(args[0]));
    const std::size_t b = kCurveSize * model_index(number_or_zero(args[1]));
    const std::uint64_t t = model_weight(number_or_zero(args[2]));
    const std::vector<std::uint8_t>& bank = regions[kBankRegion].model;
    for (std::size_t i = 0; i < kCurveSize; ++i)
      e.curve[i] = static_cast<std::uint8_t>((bank[a + i] * (255 - t) + bank[b + i] * t) / 255);
    return e;
  }

  // Argument k of set_tonecurve (1-based); None past the end.
  FUZZ_MODEL static const Value& arg(const std::vector<Value>& args, std::size_t k) {
    static const Value none;
    return k <= args.size() ? args[k - 1] : none;
  }

  // Predicts set_tonecurve; on success, apply_set() then writes the pixels.
  FUZZ_MODEL Expectation set_tonecurve(const std::vector<Value>& args) {
    Expectation e;
    Pointer data;
    if (!pointer_of(arg(args, 1), &data)) {
      e.error_args = {1};
      e.error_text = std::string("userdata expected, got ") + type_name(arg(args, 1));
      return e;
    }
    const std::int64_t w = model_int(number_or_zero(arg(args, 2)));
    const std::int64_t h = model_int(number_or_zero(arg(args, 3)));
    std::int64_t count = (w * h) & 0xFFFFFFFFLL;  // |w*h| <= 2^62: no overflow
    if (count >= 2147483648LL) count -= 4294967296LL;
    pending_count_ = count > 0 ? static_cast<std::size_t>(count) : 0;
    pending_data_ = data;
    for (int k = 4; k <= 7; ++k)
      if (!pointer_of(arg(args, k), &pending_curve_[k - 4])) pending_curve_[k - 4] = Pointer{kBankRegion, 0};
    e.outcome = Expectation::ReturnsData;
    if (pending_count_ == 0) return e;

    if (arg(args, 1).kind == Kind::Full && extent(data) < 4 * pending_count_) e.error_args.push_back(1);
    for (int k = 4; k <= 7; ++k)
      if (arg(args, k).kind == Kind::Full && extent(pending_curve_[k - 4]) < kCurveSize) e.error_args.push_back(k);
    if (!e.error_args.empty()) {
      e.outcome = Expectation::Raises;
      return e;
    }
    if (data.region == kBankRegion || extent(data) < 4 * pending_count_) e.safe = false;
    for (const Pointer& c : pending_curve_)
      if (extent(c) < kCurveSize) e.safe = false;
    return e;
  }

  // Last pixel first; each pixel's four bytes are looked up as read, before
  // any of them is written back, so curves inside the buffer see exactly the
  // pixels not yet mapped.
  FUZZ_MODEL void apply_set() {
    // Arguments 4..7 map bytes 2, 1, 0, 3.
    const Pointer& c_byte0 = pending_curve_[2];
    const Pointer& c_byte1 = pending_curve_[1];
    const Pointer& c_byte2 = pending_curve_[0];
    const Pointer& c_byte3 = pending_curve_[3];
    for (std::size_t i = pending_count_; i-- > 0;) {
      const std::uint8_t b0 = at(pending_data_, 4 * i), b1 = at(pending_data_, 4 * i + 1);
      const std::uint8_t b2 = at(pending_data_, 4 * i + 2), b3 = at(pending_data_, 4 * i + 3);
      const std::uint8_t n0 = at(c_byte0, b0), n1 = at(c_byte1, b1), n2 = at(c_byte2, b2), n3 = at(c_byte3, b3);
      at(pending_data_, 4 * i) = n0;
      at(pending_data_, 4 * i + 1) = n1;
      at(pending_data_, 4 * i + 2) = n2;
      at(pending_data_, 4 * i + 3) = n3;
    }
  }

 private:
  std::size_t pending_count_ = 0;
  Pointer pending_data_{};
  Pointer pending_curve_[4]{};
};

}  // namespace qiro_fuzz

#endif
