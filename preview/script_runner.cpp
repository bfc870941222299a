/*
 * Runs picture scripts in a Lua state that the runner owns. open must succeed first; without a
 * state, run and run_effect return an error. run passes its inputs as separate globals, while
 * run_effect builds a new global obj whose functions reach the caller's ObjFrame through an
 * upvalue. Both end in call, which turns a load or runtime failure into a message. Globals a
 * script leaves behind are still there for the next one, since only open starts a new state.
 */
#include "script_runner.h"

#include <cstring>

#include "files/read_file.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace qiro::preview {

namespace {

// The obj functions find their frame in their one upvalue.
ObjFrame& frame_of(lua_State* L) {
  // run_effect stored this pointer, so it holds only as long as the caller's ObjFrame lives.
  return *static_cast<ObjFrame*>(lua_touserdata(L, lua_upvalueindex(1)));
}

std::size_t frame_bytes(const ObjFrame& f) {
  // Widened before multiplying: 30000 by 20000 pixels need 2,400,000,000 bytes, more than a 32-bit
  // int holds.
  return static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height) * 4;
}

// data, w, h = obj.getpixeldata(): a copy of the object's image to work on.
static int obj_getpixeldata(lua_State* L) {
  ObjFrame& f = frame_of(L);
  // A second call starts again from the image and drops edits not yet put back.
  std::memcpy(f.work, f.image, frame_bytes(f));
  lua_pushlightuserdata(L, f.work);
  lua_pushinteger(L, f.width);
  lua_pushinteger(L, f.height);
  return 3;
}

// obj.putpixeldata(data): the work copy, or a full userdata large enough,
// becomes the object's image.
static int obj_putpixeldata(lua_State* L) {
  ObjFrame& f = frame_of(L);
  const void* data = lua_touserdata(L, 1);
  // A light userdata carries no length, so it passes only when it is the work pointer itself; a
  // full one is measured, and a 2 by 2 frame needs 16 bytes.
  const bool ours = lua_type(L, 1) == LUA_TLIGHTUSERDATA && data == f.work;
  const bool full = lua_type(L, 1) == LUA_TUSERDATA && lua_objlen(L, 1) >= frame_bytes(f);
  if (!ours && !full) return luaL_argerror(L, 1, "pixel data from obj.getpixeldata expected");
  std::memmove(f.image, data, frame_bytes(f));
  return 0;
}

// obj.getinfo("script_path"): the script folder, with a trailing backslash.
static int obj_getinfo(lua_State* L) {
  ObjFrame& f = frame_of(L);
  const char* what = luaL_checkstring(L, 1);
  if (std::strcmp(what, "script_path") != 0) return luaL_argerror(L, 1, "\"script_path\" expected");
  lua_pushlstring(L, f.script_folder.data(), f.script_folder.size());
  return 1;
}

const luaL_Reg obj_functions[] = {
    {"getpixeldata", obj_getpixeldata},
    {"putpixeldata", obj_putpixeldata},
    {"getinfo", obj_getinfo},
    {nullptr, nullptr},
};

// Expects the table on top of the stack, which the pushed value moves to -2.
void set_number(lua_State* L, const char* field, double v) {
  lua_pushnumber(L, v);
  lua_setfield(L, -2, field);
}

}  // namespace

ScriptRunner::~ScriptRunner() {
  if (L_) lua_close(L_);
}

bool ScriptRunner::open(const std::string& module_dir, std::string* error) {
  if (L_) lua_close(L_);
  L_ = luaL_newstate();
  if (!L_) {
    *error = "cannot create a Lua state";
    return false;
  }
  luaL_openlibs(L_);
  if (module_dir.empty()) return true;
  lua_getglobal(L_, "package");
  lua_getfield(L_, -1, "cpath");
  std::string cpath = module_dir + "\\?.auf;" + module_dir + "\\?.dll;";
  const char* old = lua_tostring(L_, -1);
  if (old) cpath += old;
  // Popped only now, because old points into the string on the stack.
  lua_pop(L_, 1);
  lua_pushstring(L_, cpath.c_str());
  lua_setfield(L_, -2, "cpath");
  lua_pop(L_, 1);
  return true;
}

bool ScriptRunner::call(int load_status, std::string* error) {
  // A failed load has left its message where the chunk would be, so lua_pcall is skipped; either
  // failure leaves one value to pop.
  if (load_status != 0 || lua_pcall(L_, 0, 0, 0) != 0) {
    // Null when the script raised something other than a string or number, such as a table.
    const char* msg = lua_tostring(L_, -1);
    *error = msg ? msg : "script error";
    lua_pop(L_, 1);
    return false;
  }
  return true;
}

bool ScriptRunner::run(const std::string& script, std::uint8_t* pixels, int width, int height,
                       int curve, int frame, std::string* error) {
  if (!L_) {
    *error = "no Lua state";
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
  // Read here rather than by Lua, whose file calls take ANSI names.
  std::string chunk;
  if (qiro::read_file(script, MAX_SCRIPT_BYTES, &chunk, error) != qiro::ReadStatus::ok) {
    *error = "cannot read the script (" + *error + ")";
    return false;
  }
  const std::string name = "@" + script;
  return call(luaL_loadbuffer(L_, chunk.data(), chunk.size(), name.c_str()), error);
}

bool ScriptRunner::run_effect(const std::string& file, const AnmEffect& effect, ObjFrame& obj,
                              std::string* error) {
  if (!L_) {
    *error = "no Lua state";
    return false;
  }
  lua_newtable(L_);
  for (const luaL_Reg* r = obj_functions; r->name; ++r) {
    lua_pushlightuserdata(L_, &obj);
    lua_pushcclosure(L_, r->func, 1);
    lua_setfield(L_, -2, r->name);
  }
  static const char* const tracks[ANM_TRACKS] = {"track0", "track1", "track2", "track3"};
  for (int k = 0; k < ANM_TRACKS; ++k) set_number(L_, tracks[k], effect.track[k].value);
  lua_pushboolean(L_, effect.check.value);
  lua_setfield(L_, -2, "check0");
  set_number(L_, "frame", obj.frame);
  set_number(L_, "totalframe", obj.total_frames);
  set_number(L_, "time", obj.time);
  set_number(L_, "w", obj.width);
  set_number(L_, "h", obj.height);
  lua_setglobal(L_, "obj");
  // Blank lines in front keep Lua's line numbers those of the file.
  const std::string chunk = std::string(static_cast<std::size_t>(effect.first_line - 1), '\n') + effect.text;
  const std::string name = "@" + file;
  return call(luaL_loadbuffer(L_, chunk.data(), chunk.size(), name.c_str()), error);
}

}  // namespace qiro::preview
