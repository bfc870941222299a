#include "tests/wine64/module_client.h"

#include "tests/wine64/module_call.h"

namespace host2 {

ModuleClient::ModuleClient(const ScriptModuleTable* module) : L_(luaL_newstate()) {
  luaL_openlibs(L_);
  if (module) push_module_table(L_, module); else lua_pushnil(L_);
  lua_setglobal(L_, "M");
}

ModuleClient::~ModuleClient() { lua_close(L_); }

std::string ModuleClient::run(const std::string& code) {
  std::string error;
  if (luaL_loadbuffer(L_, code.data(), code.size(), "=case") != 0 || lua_pcall(L_, 0, 0, 0) != 0) {
    const char* e = lua_tostring(L_, -1);
    error = e && *e ? e : "(an error without a message)";
  }
  lua_settop(L_, 0);
  return error;
}

void ModuleClient::lend(const char* name, std::vector<std::uint8_t>& bytes) {
  lua_pushlightuserdata(L_, bytes.data());
  lua_setglobal(L_, name);
}

const std::uint8_t* ModuleClient::curve_pointer(const std::string& number) {
  const std::string code = "return M.get_tonecurve(" + number + ")";
  const std::uint8_t* p = nullptr;
  if (luaL_loadstring(L_, code.c_str()) == 0 && lua_pcall(L_, 0, 1, 0) == 0 &&
      lua_type(L_, -1) == LUA_TLIGHTUSERDATA)
    p = static_cast<const std::uint8_t*>(lua_touserdata(L_, -1));
  lua_settop(L_, 0);
  return p;
}

Curve ModuleClient::curve(int n) {
  Curve c{};
  if (const std::uint8_t* p = curve_pointer(std::to_string(n)))
    for (int i = 0; i < 256; ++i) c[i] = p[i];
  return c;
}

std::vector<std::uint8_t> level_ramp(int pixels) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(pixels) * 4);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i / 4 % 256);
  return px;
}

Curve identity_curve() {
  Curve c;
  for (int i = 0; i < 256; ++i) c[i] = static_cast<std::uint8_t>(i);
  return c;
}

Curve constant_curve(int level) {
  Curve c;
  c.fill(static_cast<std::uint8_t>(level));
  return c;
}

std::string curve_difference(const Curve& got, const Curve& want) {
  std::string out;
  int shown = 0;
  for (int i = 0; i < 256 && shown < 6; ++i)
    if (got[i] != want[i]) {
      out.append(shown++ ? ", [" : "curve differs: [");
      out.append(std::to_string(i)).append("] ").append(std::to_string(got[i]));
      out.append(" not ").append(std::to_string(want[i]));
    }
  return out;
}

}  // namespace host2
