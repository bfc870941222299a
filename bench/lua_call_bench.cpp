// Lua module for the Lua-call benchmark (bench/lua_call_bench.lua), never
// shipped: a clock, random buffers and curves as full userdata, and the two
// things timed beside set_tonecurve: the mapping loop a C programmer would
// write, as a Lua C function with the same arguments, and a C function that
// does nothing (the cost of the call alone).
#include <windows.h>

#include <cpuid.h>

#include <cstdint>
#include <cstring>

#include <lua.hpp>

#include "tests/support/random.h"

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

// The CPU's own name (CPUID's brand string), as Wine reports no other.
int cpu(lua_State* L) {
  unsigned words[12] = {};
  if (__get_cpuid_max(0x80000000u, nullptr) >= 0x80000004u)
    for (unsigned i = 0; i < 3; ++i)
      __get_cpuid(0x80000002u + i, &words[4 * i], &words[4 * i + 1], &words[4 * i + 2], &words[4 * i + 3]);
  char name[sizeof words + 1] = {};
  std::memcpy(name, words, sizeof words);
  const char* p = name;
  while (*p == ' ') ++p;
  lua_pushstring(L, *p ? p : "unknown CPU");
  return 1;
}

const luaL_Reg functions[] = {{"now", now},   {"buffer", buffer},   {"curve", curve}, {"same", same},
                              {"plain", plain}, {"nothing", nothing}, {"cpu", cpu},   {nullptr, nullptr}};

}  // namespace

extern "C" __declspec(dllexport) int luaopen_lua_call_bench(lua_State* L) {
  luaL_register(L, "lua_call_bench", functions);
  return 1;
}
