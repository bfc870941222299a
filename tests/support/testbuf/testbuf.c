/* Test-only Lua module: byte buffers and raw pointers, which pure Lua cannot
 * make. Never shipped. */
#include <stdint.h>
#include <string.h>

#include "lua.h"
#include "lauxlib.h"

#if defined(_WIN32)
#define TESTBUF_EXPORT __declspec(dllexport)
#else
#define TESTBUF_EXPORT __attribute__((visibility("default")))
#endif

static unsigned char *ptr_arg(lua_State *L, int arg) {
  void *p = lua_touserdata(L, arg);
  if (!p) luaL_typerror(L, arg, "userdata");
  return (unsigned char *)p;
}

/* new(n [, fill]) -> full userdata of n bytes */
static int tb_new(lua_State *L) {
  size_t n = (size_t)luaL_checkinteger(L, 1);
  int fill = (int)luaL_optinteger(L, 2, 0);
  void *p = lua_newuserdata(L, n);
  memset(p, fill, n);
  return 1;
}

/* light(ptr [, offset]) -> light userdata at ptr + offset */
static int tb_light(lua_State *L) {
  unsigned char *p = ptr_arg(L, 1);
  lua_pushlightuserdata(L, p + luaL_optinteger(L, 2, 0));
  return 1;
}

static int tb_null(lua_State *L) {
  lua_pushlightuserdata(L, NULL);
  return 1;
}

static int tb_get(lua_State *L) {
  lua_pushinteger(L, ptr_arg(L, 1)[luaL_checkinteger(L, 2)]);
  return 1;
}

static int tb_set(lua_State *L) {
  ptr_arg(L, 1)[luaL_checkinteger(L, 2)] = (unsigned char)luaL_checkinteger(L, 3);
  return 0;
}

/* read(ptr, offset, n) -> string of n bytes */
static int tb_read(lua_State *L) {
  unsigned char *p = ptr_arg(L, 1);
  lua_pushlstring(L, (const char *)p + luaL_checkinteger(L, 2), (size_t)luaL_checkinteger(L, 3));
  return 1;
}

/* write(ptr, offset, s) */
static int tb_write(lua_State *L) {
  unsigned char *p = ptr_arg(L, 1);
  size_t len;
  const char *s = luaL_checklstring(L, 3, &len);
  memcpy(p + luaL_checkinteger(L, 2), s, len);
  return 0;
}

static int tb_size(lua_State *L) {
  luaL_checktype(L, 1, LUA_TUSERDATA);
  lua_pushinteger(L, (lua_Integer)lua_objlen(L, 1));
  return 1;
}

static int tb_addr(lua_State *L) {
  lua_pushnumber(L, (lua_Number)(uintptr_t)lua_touserdata(L, 1));
  return 1;
}

static const luaL_Reg testbuf_functions[] = {
  {"new", tb_new}, {"light", tb_light}, {"null", tb_null},
  {"get", tb_get}, {"set", tb_set}, {"read", tb_read}, {"write", tb_write},
  {"size", tb_size}, {"addr", tb_addr},
  {NULL, NULL}
};

TESTBUF_EXPORT int luaopen_testbuf(lua_State *L) {
  luaL_register(L, "testbuf", testbuf_functions);
  return 1;
}
