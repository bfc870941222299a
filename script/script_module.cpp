#include "script_module.h"

extern "C" {
#include <lauxlib.h>
}

#include "curves/curve_bank.h"
#include "curves/curve_mix.h"
#include "script/lua_numbers/lua_numbers.h"
#include "script/lua_runtime.h"
#include "tone_map/tone_map.h"

using qiro::CURVE_SIZE;

// Arguments: one helper per rule of reading.

// A curve number. The one rule that sets get_tonecurve's forms apart: with
// one or two arguments (`checked`) a non-number is an argument error; with
// three or more nothing is validated and a non-number reads as 0.
static std::uint8_t* curve_number_arg(lua_State* L, int arg, bool checked) {
  return qiro::curve_data(qiro::to_index(checked ? luaL_checknumber(L, arg) : lua_tonumber(L, arg)));
}

// Rotation shift: the low byte of lua_tointeger. The native 64-bit runtime
// converts with a plain cast, undefined beyond lua_Integer's range; such
// numbers (NaN and infinities too) shift by 0 on both runtimes.
static unsigned shift_arg(lua_State* L, int arg) {
  if (!qiro::fits_int64(lua_tonumber(L, arg))) return 0;
  return static_cast<unsigned>(lua_tointeger(L, arg)) & 0xFFu;
}

// Blend weight: the low byte of the number truncated to 32 bits.
static std::uint8_t weight_arg(lua_State* L, int arg) { return qiro::to_weight(lua_tonumber(L, arg)); }

// Width or height: the low 32 bits of the truncated number; a non-number is 0.
static std::int32_t extent_arg(lua_State* L, int arg) { return qiro::to_int(lua_tonumber(L, arg)); }

// The userdata at arg (any, or null), with a full one's size checked: one
// smaller than `needed` is refused before anything is written; a light one
// cannot be measured and is trusted. lua_objlen first: a full userdata big
// enough then needs no lua_type, and calls into Lua are most of what a small
// set_tonecurve costs.
static void* sized_userdata_arg(lua_State* L, int arg, std::uint64_t needed, const char* what) {
  void* p = lua_touserdata(L, arg);
  // A light userdata's length is 0.
  if (p && lua_objlen(L, arg) < needed && lua_type(L, arg) == LUA_TUSERDATA) luaL_argerror(L, arg, what);
  return p;
}

// Curve argument of set_tonecurve: any non-null userdata, else curve 0.
// `whole` is a block already found to hold a whole curve, so that the same
// curve again (r, g and b through one) takes one call instead of two.
static const std::uint8_t* curve_arg(lua_State* L, int arg, const std::uint8_t*& whole) {
  const std::uint8_t* p = static_cast<const std::uint8_t*>(lua_touserdata(L, arg));
  if (!p) return qiro::curve_data(0);
  if (p == whole) return p;
  // Checked as in sized_userdata_arg. Only a full userdata is remembered: a
  // light one may point into a smaller full one passed after it.
  const std::size_t length = lua_objlen(L, arg);
  if (length >= CURVE_SIZE)
    whole = p;
  else if (lua_type(L, arg) == LUA_TUSERDATA)
    luaL_argerror(L, arg, "curve smaller than 256 bytes");
  return p;
}

static std::uint8_t* new_curve(lua_State* L) {
  return static_cast<std::uint8_t*>(lua_newuserdata(L, CURVE_SIZE));
}

static int get_tonecurve(lua_State* L) {
  const int n = lua_gettop(L);
  const bool checked = n < 3;  // the one difference between the forms' reading
  if (n == 0) {
    lua_pushlightuserdata(L, qiro::curve_data(0));
    return 1;
  }
  std::uint8_t* a = curve_number_arg(L, 1, checked);
  if (n == 1) {
    lua_pushlightuserdata(L, a);
    return 1;
  }
  if (n == 2) {
    const unsigned shift = shift_arg(L, 2);
    qiro::rotate_curve(a, shift, new_curve(L));
    return 1;
  }
  const std::uint8_t* b = curve_number_arg(L, 2, checked);
  const std::uint8_t t = weight_arg(L, 3);
  qiro::blend_curves(a, b, t, new_curve(L));
  return 1;
}

static int set_tonecurve(lua_State* L) {
  const std::int32_t count = qiro::wrapped_product(extent_arg(L, 2), extent_arg(L, 3));
  const std::uint64_t bytes = count > 0 ? 4ull * static_cast<std::uint64_t>(count) : 0;
  std::uint8_t* data =
      static_cast<std::uint8_t*>(sized_userdata_arg(L, 1, bytes, "pixel buffer smaller than w*h*4 bytes"));
  if (!data) return luaL_typerror(L, 1, "userdata");
  if (count > 0) {
    // Arguments 4..7 map bytes 2, 1, 0 and 3: red, green, blue, alpha of a BGRA pixel.
    const std::uint8_t* whole = nullptr;
    qiro::PixelCurves curves;
    curves.curve[2] = curve_arg(L, 4, whole);
    curves.curve[1] = curve_arg(L, 5, whole);
    curves.curve[0] = curve_arg(L, 6, whole);
    curves.curve[3] = curve_arg(L, 7, whole);
    qiro::map_pixels(data, static_cast<std::uint32_t>(count), curves);
  }
  lua_settop(L, 1);
  return 1;
}

static const luaL_Reg qiro_functions[] = {
    {"get_tonecurve", get_tonecurve},
    {"set_tonecurve", set_tonecurve},
    {nullptr, nullptr},
};

int luaopen_qiro_tonecurve(lua_State* L) {
  // Without a runtime to call, nothing can be registered.
  if (!qiro::bind_lua_runtime()) return 0;
  luaL_register(L, "Qiro", qiro_functions);
  return 1;
}
