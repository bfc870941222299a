// Loads the module from a folder where no lua51.dll can be found: it must
// load, since lua51.dll is bound only on the first call into Lua.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/wine/check/check.h"

namespace {

std::string module_path;

void loads_without_lua() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string dir = std::string(temp) + "qiro_no_lua_" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(dir.c_str(), nullptr);
  const std::string copy = dir + "\\qiro_tonecurve.auf";
  if (!CopyFileA(module_path.c_str(), copy.c_str(), FALSE)) {
    CHECK_MSG("cannot copy " + module_path);
    return;
  }
  // Else the check would prove nothing.
  CHECK(!GetModuleHandleA("lua51.dll") && !SearchPathA(nullptr, "lua51.dll", nullptr, 0, nullptr, nullptr));
  HMODULE m = LoadLibraryA(copy.c_str());
  if (!m) {
    CHECK_MSG("LoadLibrary error " + std::to_string(GetLastError()));
  } else {
    CHECK(GetProcAddress(m, "luaopen_qiro_tonecurve") != nullptr);
    CHECK(!GetModuleHandleA("lua51.dll"));  // loading the module loaded no Lua
    FreeLibrary(m);
  }
  DeleteFileA(copy.c_str());
  RemoveDirectoryA(dir.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: load_without_lua MODULE\n");
    return 2;
  }
  module_path = argv[1];
  standin::run_case("the module loads where no lua51.dll can be found", loads_without_lua);
  return standin::finish();
}
