// The script functions' conversions of Lua numbers to integers, and of
// strings to numbers. Every double, NaN and infinities included, has a
// defined result; no cast sees a value outside its target's range.
#ifndef QIRO_SCRIPT_LUA_NUMBERS_H
#define QIRO_SCRIPT_LUA_NUMBERS_H

#include <cstdint>
#include <optional>
#include <string_view>

#include "curves/curve_sizes.h"

namespace qiro {

// False for NaN, infinities and anything whose truncation overflows int64.
inline bool fits_int64(double x) {
  // 2^63 is exact as a double; -2^63 itself is in range.
  return x >= -9223372036854775808.0 && x < 9223372036854775808.0;
}

// Truncates toward zero; NaN and values outside the int64 range give INT64_MIN.
inline std::int64_t truncate_to_int64(double x) {
  return fits_int64(x) ? static_cast<std::int64_t>(x) : INT64_MIN;
}

// Truncates toward zero; NaN and values outside the int32 range give INT32_MIN.
inline std::int32_t truncate_to_int32(double x) {
  if (x > -2147483649.0 && x < 2147483648.0) return static_cast<std::int32_t>(x);
  return INT32_MIN;
}

// Low 32 bits of the truncated value, read as unsigned; out of range gives 0.
inline std::int32_t to_index(double x) {
  std::uint32_t low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(truncate_to_int64(x)));
  return low < static_cast<std::uint32_t>(CURVE_COUNT) ? static_cast<std::int32_t>(low) : 0;
}

// Low 32 bits of the truncated value, read as signed (two's complement).
inline std::int32_t to_int(double x) {
  std::uint32_t low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(truncate_to_int64(x)));
  return low < 0x80000000u ? static_cast<std::int32_t>(low)
                           : static_cast<std::int32_t>(low - 0x80000000u) + INT32_MIN;
}

// Low 8 bits of the value truncated to int32.
inline std::uint8_t to_weight(double x) {
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(truncate_to_int32(x)) & 0xFFu);
}

// Low 32 bits of the 32-bit product w*h, read as signed, without signed overflow.
inline std::int32_t wrapped_product(std::int32_t w, std::int32_t h) {
  std::uint32_t p = static_cast<std::uint32_t>(w) * static_cast<std::uint32_t>(h);
  return p < 0x80000000u ? static_cast<std::int32_t>(p)
                         : static_cast<std::int32_t>(p - 0x80000000u) + INT32_MIN;
}

// A string as LuaJIT 2.1's lua_tonumber reads it (the successor host's
// default runtime; its Lua 5.1 option differs only in forms no script
// needs): decimal, or hexadecimal after 0x with a fraction and a binary
// exponent (0x1.8p4), or binary after 0b; "inf", "infinity" and "nan" in
// any case; a sign and white space around it. The whole text must be used,
// so a NUL inside makes it no number, and so does an exponent of 2^20 or
// more. Out of range reads as infinity or zero.
std::optional<double> lua_string_number(std::string_view text);

}  // namespace qiro

#endif
