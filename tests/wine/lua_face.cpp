#include "tests/wine/lua_face.h"

#include <windows.h>

#include <cstddef>

#include "files/load_library.h"
#include "files/core/utf16.h"

namespace standin {

namespace {

struct lua_State;
using NewState = lua_State*(__cdecl*)();
using OpenLibs = void(__cdecl*)(lua_State*);
using LoadChunk = int(__cdecl*)(lua_State*, const char*);
using PCall = int(__cdecl*)(lua_State*, int, int, int);
using ToUserdata = void*(__cdecl*)(lua_State*, int);
using SetTop = void(__cdecl*)(lua_State*, int);
using ToLString = const char*(__cdecl*)(lua_State*, int, std::size_t*);

struct LuaApi {
  NewState newstate = nullptr;
  OpenLibs openlibs = nullptr;
  LoadChunk loadstring = nullptr;
  PCall pcall = nullptr;
  ToUserdata touserdata = nullptr;
  SetTop settop = nullptr;
  ToLString tolstring = nullptr;
} api;

template <typename F>
bool bind(HMODULE dll, const char* name, F* out) {
  *out = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
  return *out != nullptr;
}

std::wstring current_folder() {
  std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
  folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
  return folder;
}

}  // namespace

bool LuaFace::open(const std::string& lua_dll, const std::string& module_dir, std::string* error) {
  HMODULE dll = qiro::load_library(lua_dll);
  if (!dll) {
    *error = "LoadLibrary " + lua_dll + " failed: " + std::to_string(GetLastError());
    return false;
  }
  dll_ = dll;
  if (!bind(dll, "luaL_newstate", &api.newstate) || !bind(dll, "luaL_openlibs", &api.openlibs) ||
      !bind(dll, "luaL_loadstring", &api.loadstring) || !bind(dll, "lua_pcall", &api.pcall) ||
      !bind(dll, "lua_touserdata", &api.touserdata) || !bind(dll, "lua_settop", &api.settop) ||
      !bind(dll, "lua_tolstring", &api.tolstring)) {
    *error = "lua51.dll lacks a function";
    return false;
  }
  auto* L = api.newstate();
  if (!L) {
    *error = "luaL_newstate failed";
    return false;
  }
  api.openlibs(L);
  state_ = L;
  // Lua's loader opens paths in the ANSI code page, which may lack the
  // folder's name: it requires the module from that folder as the current
  // one, by a path relative to it.
  const std::wstring before = current_folder();
  if (!SetCurrentDirectoryW(qiro::to_utf16(module_dir).c_str())) {
    *error = "cannot enter " + module_dir + ": " + std::to_string(GetLastError());
    state_ = nullptr;
    return false;
  }
  const std::string err = run("package.cpath = [[.\\?.auf]]\nrequire 'qiro_tonecurve'");
  SetCurrentDirectoryW(before.c_str());
  if (!err.empty()) {
    *error = "require failed: " + err;
    state_ = nullptr;
    return false;
  }
  return true;
}

std::string LuaFace::run(const std::string& chunk) {
  auto* L = static_cast<lua_State*>(state_);
  if (!L) return "no Lua state";
  std::string err;
  if (api.loadstring(L, chunk.c_str()) != 0 || api.pcall(L, 0, 0, 0) != 0) {
    const char* msg = api.tolstring(L, -1, nullptr);
    err = msg ? msg : "error";
  }
  api.settop(L, 0);
  return err;
}

std::uint8_t* LuaFace::curve(std::int64_t n) {
  auto* L = static_cast<lua_State*>(state_);
  if (!L) return nullptr;
  const std::string chunk = "return Qiro.get_tonecurve(" + std::to_string(n) + ")";
  void* p = nullptr;
  if (api.loadstring(L, chunk.c_str()) == 0 && api.pcall(L, 0, 1, 0) == 0) p = api.touserdata(L, -1);
  api.settop(L, 0);
  return static_cast<std::uint8_t*>(p);
}

}  // namespace standin
