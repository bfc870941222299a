// The module's Lua face, used from the stand-in host in the same process:
// lua51.dll loaded by full path, the module required through package.cpath
// from its own folder (the very file the host loaded), curves read through
// the pointers that Qiro.get_tonecurve hands out.
#ifndef QIRO_TESTS_WINE_LUA_FACE_H
#define QIRO_TESTS_WINE_LUA_FACE_H

#include <cstdint>
#include <string>

namespace standin {

class LuaFace {
 public:
  // Loads `lua_dll`, opens a state with the standard libraries, points
  // package.cpath at `module_dir` and requires "qiro_tonecurve" (both paths
  // UTF-8).
  bool open(const std::string& lua_dll, const std::string& module_dir, std::string* error);
  bool is_open() const { return state_ != nullptr; }
  // Qiro.get_tonecurve(n): a pointer into the live bank (null on error).
  std::uint8_t* curve(std::int64_t n);
  // Runs a chunk; empty on success, else Lua's message.
  std::string run(const std::string& chunk);

 private:
  void* state_ = nullptr;
  void* dll_ = nullptr;
};

}  // namespace standin

#endif
