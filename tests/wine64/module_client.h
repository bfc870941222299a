// A script's side of the module: a Lua state of its own (one per thread)
// holding the registered module as global M, calling it through the
// stand-in's SCRIPT_MODULE_PARAM.
#ifndef QIRO_TESTS_WINE64_MODULE_CLIENT_H
#define QIRO_TESTS_WINE64_MODULE_CLIENT_H

#include <lua.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/wine64/host2_records.h"

namespace host2 {

using Curve = std::array<std::uint8_t, 256>;

class ModuleClient {
 public:
  explicit ModuleClient(const ScriptModuleTable* module);
  ~ModuleClient();
  ModuleClient(const ModuleClient&) = delete;
  ModuleClient& operator=(const ModuleClient&) = delete;

  // Runs a chunk; its error, or "".
  std::string run(const std::string& code);
  // Sets global name to a light userdata pointing at the bytes.
  void lend(const char* name, std::vector<std::uint8_t>& bytes);
  // M.get_tonecurve(number) as a pointer ("" for no argument).
  const std::uint8_t* curve_pointer(const std::string& number);
  // The live curve n, copied.
  Curve curve(int n);

 private:
  lua_State* L_;
};

// Pixels with every channel of pixel i at level i % 256.
std::vector<std::uint8_t> level_ramp(int pixels);
Curve identity_curve();
Curve constant_curve(int level);
// "" when equal, else the first differing entries.
std::string curve_difference(const Curve& got, const Curve& want);

}  // namespace host2

#endif
