#include "script/lua_runtime.h"

#include <windows.h>

#include <atomic>

extern "C" {
#include <lauxlib.h>
}

// Each Lua function the library calls: name, result, parameters, arguments.
#define QIRO_LUA_FUNCTIONS(X)                                                                      \
  X(lua_gettop, int, (lua_State * L), (L))                                                         \
  X(lua_settop, void, (lua_State * L, int idx), (L, idx))                                          \
  X(lua_type, int, (lua_State * L, int idx), (L, idx))                                             \
  X(lua_objlen, size_t, (lua_State * L, int idx), (L, idx))                                        \
  X(lua_tonumber, lua_Number, (lua_State * L, int idx), (L, idx))                                  \
  X(lua_tointeger, lua_Integer, (lua_State * L, int idx), (L, idx))                                \
  X(lua_touserdata, void*, (lua_State * L, int idx), (L, idx))                                     \
  X(lua_newuserdata, void*, (lua_State * L, size_t size), (L, size))                               \
  X(lua_pushlightuserdata, void, (lua_State * L, void* p), (L, p))                                 \
  X(luaL_checknumber, lua_Number, (lua_State * L, int narg), (L, narg))                            \
  X(luaL_typerror, int, (lua_State * L, int narg, const char* tname), (L, narg, tname))            \
  X(luaL_argerror, int, (lua_State * L, int narg, const char* extramsg), (L, narg, extramsg))      \
  X(luaL_register, void, (lua_State * L, const char* libname, const luaL_Reg* l), (L, libname, l))

namespace {

struct LuaFunctions {
#define QIRO_LUA_FIELD(name, result, params, args) result(*name) params;
  QIRO_LUA_FUNCTIONS(QIRO_LUA_FIELD)
#undef QIRO_LUA_FIELD
};

// Written once, by the thread that moves `state` from unbound to binding;
// read only after a call from Lua has seen it bound.
LuaFunctions lua;
enum : int { unbound, binding, bound };
std::atomic<int> state{unbound};

template <typename F>
bool look_up(HMODULE dll, const char* name, F& slot) {
  const FARPROC p = GetProcAddress(dll, name);
  // Through void (*)(): the one function type every other converts to cleanly.
  slot = reinterpret_cast<F>(reinterpret_cast<void (*)()>(p));
  return p != nullptr;
}

bool look_up_all() {
  // Only the runtime that called in, which is loaded already: a search by
  // name would also look in the current folder and PATH, where a planted
  // lua51.dll, or another runtime than the caller's, would be loaded.
  HMODULE dll = GetModuleHandleA("lua51.dll");
  if (!dll) return false;
  bool all = true;
#define QIRO_LUA_LOOK_UP(name, result, params, args) all = look_up(dll, #name, lua.name) && all;
  QIRO_LUA_FUNCTIONS(QIRO_LUA_LOOK_UP)
#undef QIRO_LUA_LOOK_UP
  return all;
}

}  // namespace

namespace qiro {

bool bind_lua_runtime() {
  for (;;) {
    int s = state.load(std::memory_order_acquire);
    if (s == bound) return true;
    if (s == unbound && state.compare_exchange_strong(s, binding, std::memory_order_acquire)) {
      const bool all = look_up_all();
      state.store(all ? bound : unbound, std::memory_order_release);
      return all;
    }
    // Another thread's Lua is binding at this moment.
    Sleep(0);
  }
}

}  // namespace qiro

// The library's calls into Lua land here and go on to the bound runtime.
#define QIRO_LUA_FORWARD(name, result, params, args) \
  extern "C" result name params { return lua.name args; }
QIRO_LUA_FUNCTIONS(QIRO_LUA_FORWARD)
#undef QIRO_LUA_FORWARD
