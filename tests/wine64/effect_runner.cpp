/*
 * Reads an effect script with its header items, then runs it in a fresh LuaJIT state on one image.
 * A read or header error is kept in the Effect, and run_effect returns it instead of running the
 * script. The functions behind obj reach the image and the modules through one file-wide pointer,
 * set only while a run lasts, so runs must not overlap or nest. The script works on a copy of the
 * pixels, and the image changes only when putpixeldata hands that copy back.
 */
#include "tests/wine64/effect_runner.h"

#include <windows.h>

#include <lua.hpp>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/wine64/module_call.h"
#include "tests/wine64/unexpected_slots.h"

namespace host2 {

namespace {

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) parts.push_back(part);
  // getline yields nothing after a final separator, so "a,b," would lose its empty third field
  // without this. An empty string gives no fields at all.
  if (!s.empty() && s.back() == sep) parts.emplace_back();
  return parts;
}

bool parse_number(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // The whole text has to be used up, so "12px" fails. out is written even then.
  return !text.empty() && end && *end == '\0';
}

// `--track@var:Label,min,max,default[,...]` or `--check@var:Label,0|1|true|false`.
std::string parse_item(const std::string& line, std::vector<EffectItem>& items) {
  const bool track = line.rfind("--track@", 0) == 0;
  const std::size_t at = line.find('@'), colon = line.find(':');
  if (colon == std::string::npos || colon < at) return "no ':' in " + line;
  EffectItem item;
  item.variable = line.substr(at + 1, colon - at - 1);
  auto fields = split(line.substr(colon + 1), ',');
  if (fields.empty()) return "no label in " + line;
  item.label = fields[0];
  if (track) {
    double lo, hi;
    // The order matters: the count guards the indexes, and lo and hi hold values only once their
    // parses have succeeded. Fields after the default are ignored.
    if (fields.size() < 4 || !parse_number(fields[1], lo) || !parse_number(fields[2], hi) ||
        !parse_number(fields[3], item.initial) || item.initial < lo || item.initial > hi)
      return "bad track " + line;
  } else if (fields.size() == 2 && (fields[1] == "true" || fields[1] == "false")) {
    // Kept apart from 0 and 1 because Lua treats the number 0 as true, so the script has to
    // receive a real boolean.
    item.boolean = true;
    item.initial = fields[1] == "true";
  } else if (fields.size() != 2 || !(fields[1] == "0" || fields[1] == "1")) {
    return "bad check " + line;
  } else {
    item.initial = fields[1] == "1";
  }
  items.push_back(item);
  return "";
}

// The Lua state the host gives scripts: the standard libraries less os,
// debug and ffi.C.
lua_State* new_script_state() {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  // The package.loaded entries go too, since require('os') would otherwise still return the
  // library.
  luaL_dostring(L,
                "os, debug = nil, nil "
                "package.loaded.os, package.loaded.debug = nil, nil "
                "require('ffi').C = nil");
  lua_settop(L, 0);
  return L;
}

struct ObjectState {
  ObjectImage* image;
  std::vector<std::uint8_t> lent;  // the copy getpixeldata hands out
  const ModuleRegistry* modules;
};
// Null outside run_effect; the obj functions use it without a test.
ObjectState* object_state = nullptr;

// Only the object's own image, in the default byte order.
void check_target(lua_State* L, int target, int format) {
  const char* t = lua_tostring(L, target);
  if (!t || std::strcmp(t, "object") != 0) luaL_error(L, "stand-in host: target must be \"object\"");
  if (!lua_isnoneornil(L, format)) {
    const char* f = lua_tostring(L, format);
    if (!f || std::strcmp(f, "rgba") != 0) {
      // Recorded before luaL_error, which does not return, so the misuse is noted even if the
      // script catches the error with pcall.
      report_misuse(std::string("an effect asked for pixel format ") + (f ? f : "?"));
      luaL_error(L, "stand-in host: only the default format");
    }
  }
}

int obj_getpixeldata(lua_State* L) {
  check_target(L, 1, 2);
  ObjectImage& img = *object_state->image;
  // A second call overwrites the copy, dropping changes not yet put back.
  object_state->lent = img.rgba;
  lua_pushlightuserdata(L, object_state->lent.data());
  lua_pushinteger(L, img.w);
  lua_pushinteger(L, img.h);
  return 3;
}

int obj_putpixeldata(lua_State* L) {
  check_target(L, 1, 5);
  ObjectImage& img = *object_state->image;
  // Before the first getpixeldata the copy is empty and its data pointer may be null, as
  // lua_touserdata is for a value that is no userdata. The empty test keeps those two from
  // matching.
  if (lua_touserdata(L, 2) != object_state->lent.data() || object_state->lent.empty() ||
      luaL_checkinteger(L, 3) != img.w || luaL_checkinteger(L, 4) != img.h)
    return luaL_error(L, "stand-in host: putpixeldata wants the data, w and h getpixeldata gave");
  img.rgba = object_state->lent;
  return 0;
}

int obj_module(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  auto it = object_state->modules->find(name);
  // An unknown name gives nil rather than an error, so a script can test for a module.
  if (it == object_state->modules->end()) {
    lua_pushnil(L);
    return 1;
  }
  push_module_table(L, it->second);
  return 1;
}

}  // namespace

Effect read_effect(const std::wstring& path) {
  Effect effect;
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) {
    effect.error = "cannot open the file";
    return effect;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The call only measures, and returns 0 for invalid bytes but also for no bytes, hence the test
  // that lets an empty file through.
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                          0) == 0 && !bytes.empty()) {
    effect.error = "not UTF-8";
    return effect;
  }
  effect.source = bytes;
  std::istringstream lines(bytes);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A blank line ends the header too, so items below one are not read.
    if (line.rfind("--", 0) != 0) break;  // the header ends with the first line of code
    if (line.rfind("--track@", 0) == 0 || line.rfind("--check@", 0) == 0) {
      effect.error = parse_item(line, effect.items);
      if (!effect.error.empty()) return effect;
    }
  }
  return effect;
}

std::string run_effect(const Effect& effect, ObjectImage& image, const std::map<std::string, double>& values,
                       const ModuleRegistry& modules) {
  if (!effect.error.empty()) return effect.error;
  ObjectState state{&image, {}, &modules};
  object_state = &state;
  lua_State* L = new_script_state();
  lua_newtable(L);
  lua_pushcfunction(L, obj_getpixeldata);
  lua_setfield(L, -2, "getpixeldata");
  lua_pushcfunction(L, obj_putpixeldata);
  lua_setfield(L, -2, "putpixeldata");
  lua_pushcfunction(L, obj_module);
  lua_setfield(L, -2, "module");
  lua_setglobal(L, "obj");
  for (const EffectItem& item : effect.items) {
    auto it = values.find(item.variable);
    const double v = it == values.end() ? item.initial : it->second;
    if (item.boolean) lua_pushboolean(L, v != 0); else lua_pushnumber(L, v);
    lua_setglobal(L, item.variable.c_str());
  }
  std::string error;
  // Either call leaves its message on top of the stack when it fails.
  if (luaL_loadbuffer(L, effect.source.data(), effect.source.size(), "=effect") != 0 ||
      lua_pcall(L, 0, 0, 0) != 0) {
    const char* e = lua_tostring(L, -1);
    error = e && *e ? e : "(an error without a message)";
  }
  lua_close(L);
  object_state = nullptr;
  return error;
}

bool sandbox_is_like_the_host() {
  lua_State* L = new_script_state();
  luaL_dostring(L, "return os == nil and debug == nil and require('ffi').C == nil and string ~= nil");
  const bool ok = lua_toboolean(L, -1);
  lua_close(L);
  return ok;
}

}  // namespace host2
