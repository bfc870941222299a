// Lua module for the Lua-call benchmark (bench/lua_call_bench.lua), never
// shipped: a clock, random buffers and curves as full userdata, and the
// things timed beside set_tonecurve: the mapping loop a C programmer would
// write, as a Lua C function with the same arguments, a C function that
// does nothing (the cost of the call alone), the XOR floor (bench/xor_pass.h)
// over the same buffer, and each kernel this CPU runs, forced, behind the
// same arguments.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <lua.hpp>

#include "bench/xor_pass.h"
#include "tests/support/cpu_name.h"
#include "tests/support/random.h"
#include "tone_map/testing/tone_map_testing.h"

namespace {

using qiro::test_support::Random;

int now(lua_State* L) {
  static const double tick = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return 1.0 / static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  lua_pushnumber(L, static_cast<double>(t.QuadPart) * tick);
  return 1;
}

// buffer(bytes, seed): random bytes.
int buffer(lua_State* L) {
  const lua_Integer bytes = luaL_checkinteger(L, 1);
  Random r{static_cast<std::uint32_t>(luaL_checkinteger(L, 2)) | 1u};
  luaL_argcheck(L, bytes >= 0, 1, "negative size");
  r.fill(static_cast<std::uint8_t*>(lua_newuserdata(L, static_cast<std::size_t>(bytes))),
         static_cast<std::size_t>(bytes));
  return 1;
}

// curve(seed): a random permutation, so that mapped values stay spread.
int curve(lua_State* L) {
  Random r{static_cast<std::uint32_t>(luaL_checkinteger(L, 1)) | 1u};
  std::uint8_t table[256];
  r.permutation(table);
  std::memcpy(lua_newuserdata(L, sizeof table), table, sizeof table);
  return 1;
}

// identity(): the identity curve. The bank is never reset here (no host
// starts the filter), so its curve 0 is all zeros.
int identity(lua_State* L) {
  auto* c = static_cast<std::uint8_t*>(lua_newuserdata(L, 256));
  for (int i = 0; i < 256; ++i) c[i] = static_cast<std::uint8_t>(i);
  return 1;
}

// same(a, b): whether two full userdata hold the same bytes.
int same(lua_State* L) {
  luaL_checktype(L, 1, LUA_TUSERDATA);
  luaL_checktype(L, 2, LUA_TUSERDATA);
  const std::size_t n = lua_objlen(L, 1);
  lua_pushboolean(L, n == lua_objlen(L, 2) && std::memcmp(lua_touserdata(L, 1), lua_touserdata(L, 2), n) == 0);
  return 1;
}

// plain(data, w, h, r, g, b, a): bytes 2, 1, 0, 3 through r, g, b, a, as
// set_tonecurve maps them; all four curves must be given.
int plain(lua_State* L) {
  std::uint8_t* data = static_cast<std::uint8_t*>(lua_touserdata(L, 1));
  const long long count = static_cast<long long>(lua_tointeger(L, 2)) * lua_tointeger(L, 3);
  const std::uint8_t* c2 = static_cast<const std::uint8_t*>(lua_touserdata(L, 4));
  const std::uint8_t* c1 = static_cast<const std::uint8_t*>(lua_touserdata(L, 5));
  const std::uint8_t* c0 = static_cast<const std::uint8_t*>(lua_touserdata(L, 6));
  const std::uint8_t* c3 = static_cast<const std::uint8_t*>(lua_touserdata(L, 7));
  for (long long i = count; i-- > 0;) {
    std::uint32_t w;
    std::memcpy(&w, data + 4 * i, 4);
    w = std::uint32_t{c0[w & 0xFF]} | std::uint32_t{c1[(w >> 8) & 0xFF]} << 8 |
        std::uint32_t{c2[(w >> 16) & 0xFF]} << 16 | std::uint32_t{c3[w >> 24]} << 24;
    std::memcpy(data + 4 * i, &w, 4);
  }
  lua_settop(L, 1);
  return 1;
}

int nothing(lua_State*) { return 0; }

const qiro::bench::XorPass xor_pass = qiro::bench::widest_xor_pass();

// xor_floor(data, w, h, ...): the XOR pass over w*h pixels, the rest of
// plain's arguments ignored.
int xor_floor(lua_State* L) {
  const long long count = static_cast<long long>(lua_tointeger(L, 2)) * lua_tointeger(L, 3);
  xor_pass.pass(static_cast<std::uint8_t*>(lua_touserdata(L, 1)), static_cast<std::size_t>(4 * count));
  lua_settop(L, 1);
  return 1;
}

int xor_name(lua_State* L) {
  lua_pushstring(L, xor_pass.name);
  return 1;
}

// plain's arguments into one forced kernel (the closure's upvalue).
int forced(lua_State* L) {
  const auto* kernel = static_cast<const qiro::Kernel*>(lua_touserdata(L, lua_upvalueindex(1)));
  std::uint8_t* data = static_cast<std::uint8_t*>(lua_touserdata(L, 1));
  const auto count = static_cast<std::uint32_t>(lua_tointeger(L, 2) * lua_tointeger(L, 3));
  auto curve = [L](int i) { return static_cast<const std::uint8_t*>(lua_touserdata(L, i)); };
  const qiro::PixelCurves curves{{curve(6), curve(5), curve(4), curve(7)}};
  if (qiro::kernel_testing::map_pixels_with(*kernel, data, count, curves) != qiro::kernel_testing::Forced::mapped)
    return luaL_error(L, "the %s kernel cannot run on this CPU", kernel->name);
  lua_settop(L, 1);
  return 1;
}

// kernels(): {{name, function}, ...} for every kernel this CPU runs, in the
// table's order.
int kernels(lua_State* L) {
  const std::vector<const qiro::Kernel*> list = qiro::kernel_testing::runnable_kernels();
  lua_createtable(L, static_cast<int>(list.size()), 0);
  for (std::size_t i = 0; i < list.size(); ++i) {
    lua_createtable(L, 2, 0);
    lua_pushstring(L, list[i]->name);
    lua_rawseti(L, -2, 1);
    lua_pushlightuserdata(L, const_cast<qiro::Kernel*>(list[i]));
    lua_pushcclosure(L, forced, 1);
    lua_rawseti(L, -2, 2);
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  return 1;
}

int cpu(lua_State* L) {
  lua_pushstring(L, qiro::test_support::cpu_name().c_str());
  return 1;
}

const luaL_Reg functions[] = {{"now", now},           {"buffer", buffer},       {"curve", curve},
                              {"identity", identity}, {"same", same},           {"plain", plain},
                              {"nothing", nothing},   {"xor_floor", xor_floor}, {"xor_name", xor_name},
                              {"cpu", cpu},           {"kernels", kernels},     {nullptr, nullptr}};

}  // namespace

extern "C" __declspec(dllexport) int luaopen_lua_call_bench(lua_State* L) {
  luaL_register(L, "lua_call_bench", functions);
  return 1;
}
