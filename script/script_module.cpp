#include "script_module.h"

#include <cstring>

extern "C" {
#include <lauxlib.h>
}

#include "curves/curve_bank.h"
#include "script/lua_numbers.h"
#include "tone_map/tone_map.h"

namespace qiro {

namespace {

std::uint8_t* new_curve(lua_State* L) {
  return static_cast<std::uint8_t*>(lua_newuserdata(L, CURVE_SIZE));
}

// A full userdata's size is known, so one too small to read from is refused
// before anything is written. A light userdata is trusted.
void check_full_size(lua_State* L, int arg, std::uint64_t needed, const char* what) {
  if (lua_type(L, arg) == LUA_TUSERDATA && lua_objlen(L, arg) < needed)
    luaL_argerror(L, arg, what);
}

// Curve argument of set_tonecurve: any non-null userdata, else curve 0.
const std::uint8_t* curve_arg(lua_State* L, int arg) {
  const void* p = lua_touserdata(L, arg);
  return p ? static_cast<const std::uint8_t*>(p) : curve_data(0);
}

// Rotation shift: the low byte of lua_tointeger. The native 64-bit runtime
// converts with a plain cast, undefined beyond lua_Integer's range; such
// numbers (NaN and infinities too) shift by 0 on both runtimes.
unsigned rotation_shift(lua_State* L, int arg) {
  if (!fits_int64(lua_tonumber(L, arg))) return 0;
  return static_cast<unsigned>(lua_tointeger(L, arg)) & 0xFFu;
}

}  // namespace

int get_tonecurve(lua_State* L) {
  const int n = lua_gettop(L);
  if (n == 0) {
    lua_pushlightuserdata(L, curve_data(0));
    return 1;
  }
  if (n == 1) {
    lua_pushlightuserdata(L, curve_data(to_index(luaL_checknumber(L, 1))));
    return 1;
  }
  if (n == 2) {
    const std::uint8_t* src = curve_data(to_index(luaL_checknumber(L, 1)));
    const unsigned shift = rotation_shift(L, 2);
    std::uint8_t* out = new_curve(L);
    std::memcpy(out, src + shift, CURVE_SIZE - shift);
    std::memcpy(out + (CURVE_SIZE - shift), src, shift);
    return 1;
  }
  const std::uint8_t* a = curve_data(to_index(lua_tonumber(L, 1)));
  const std::uint8_t* b = curve_data(to_index(lua_tonumber(L, 2)));
  const unsigned t = to_weight(lua_tonumber(L, 3));
  std::uint8_t* out = new_curve(L);
  for (int i = 0; i < CURVE_SIZE; ++i)
    out[i] = static_cast<std::uint8_t>((a[i] * (255u - t) + b[i] * t) / 255u);
  return 1;
}

int set_tonecurve(lua_State* L) {
  std::uint8_t* data = static_cast<std::uint8_t*>(lua_touserdata(L, 1));
  if (!data) luaL_typerror(L, 1, "userdata");
  const std::int32_t count = wrapped_product(to_int(lua_tonumber(L, 2)), to_int(lua_tonumber(L, 3)));
  // Arguments 4..7 map bytes 2, 1, 0 and 3: red, green, blue, alpha of a BGRA pixel.
  PixelCurves curves;
  curves.curve[2] = curve_arg(L, 4);
  curves.curve[1] = curve_arg(L, 5);
  curves.curve[0] = curve_arg(L, 6);
  curves.curve[3] = curve_arg(L, 7);
  if (count > 0) {
    check_full_size(L, 1, 4ull * static_cast<std::uint64_t>(count), "pixel buffer smaller than w*h*4 bytes");
    for (int arg = 4; arg <= 7; ++arg)
      check_full_size(L, arg, CURVE_SIZE, "curve smaller than 256 bytes");
  }
  lua_settop(L, 1);
  if (count > 0) map_pixels(data, static_cast<std::uint32_t>(count), curves);
  return 1;
}

}  // namespace qiro

namespace {
const luaL_Reg qiro_functions[] = {
    {"get_tonecurve", qiro::get_tonecurve},
    {"set_tonecurve", qiro::set_tonecurve},
    {nullptr, nullptr},
};
}  // namespace

int luaopen_qiro_tonecurve(lua_State* L) {
  luaL_register(L, "Qiro", qiro_functions);
  return 1;
}
