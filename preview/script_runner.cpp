#include "script_runner.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace preview {

ScriptRunner::~ScriptRunner() {
  if (L_) lua_close(L_);
}

bool ScriptRunner::open(const std::string& module_dir, std::string& error) {
  if (L_) lua_close(L_);
  L_ = luaL_newstate();
  if (!L_) {
    error = "cannot create a Lua state";
    return false;
  }
  luaL_openlibs(L_);
  lua_getglobal(L_, "package");
  lua_getfield(L_, -1, "cpath");
  std::string cpath = module_dir + "\\?.auf;" + module_dir + "\\?.dll;";
  const char* old = lua_tostring(L_, -1);
  if (old) cpath += old;
  lua_pop(L_, 1);
  lua_pushstring(L_, cpath.c_str());
  lua_setfield(L_, -2, "cpath");
  lua_pop(L_, 1);
  return true;
}

bool ScriptRunner::run(const std::string& script, std::uint8_t* pixels, int width, int height,
                       int curve, int frame, std::string& error) {
  if (!L_) {
    error = "no Lua state";
    return false;
  }
  lua_pushlightuserdata(L_, pixels);
  lua_setglobal(L_, "pixels");
  lua_pushinteger(L_, width);
  lua_setglobal(L_, "width");
  lua_pushinteger(L_, height);
  lua_setglobal(L_, "height");
  lua_pushinteger(L_, curve);
  lua_setglobal(L_, "curve");
  lua_pushinteger(L_, frame);
  lua_setglobal(L_, "frame");
  if (luaL_loadfile(L_, script.c_str()) != 0 || lua_pcall(L_, 0, 0, 0) != 0) {
    const char* msg = lua_tostring(L_, -1);
    error = msg ? msg : "script error";
    lua_pop(L_, 1);
    return false;
  }
  return true;
}

}  // namespace preview
