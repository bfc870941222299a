// Loads the module from a folder where no lua51.dll can be found: it must
// load, since lua51.dll is bound only on the first call into Lua.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/load_library.h"
#include "files/core/utf16.h"
#include "tests/wine/check/check.h"

namespace {

std::string module_path;  // UTF-8, from the wide command line

void loads_without_lua() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring dir = temp + std::wstring(L"qiro_no_lua_") + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(dir.c_str(), nullptr);
  const std::wstring copy = dir + L"\\qiro_tonecurve.auf";
  if (!CopyFileW(qiro::to_utf16(module_path).c_str(), copy.c_str(), FALSE)) {
    CHECK_MSG("cannot copy " + module_path);
    return;
  }
  // Else the check would prove nothing.
  CHECK(!GetModuleHandleW(L"lua51.dll") && !SearchPathW(nullptr, L"lua51.dll", nullptr, 0, nullptr, nullptr));
  HMODULE m = qiro::load_library(qiro::to_utf8(copy));
  if (!m) {
    CHECK_MSG("LoadLibrary error " + std::to_string(GetLastError()));
  } else {
    CHECK(GetProcAddress(m, "luaopen_qiro_tonecurve") != nullptr);
    CHECK(!GetModuleHandleW(L"lua51.dll"));  // loading the module loaded no Lua
    FreeLibrary(m);
  }
  DeleteFileW(copy.c_str());
  RemoveDirectoryW(dir.c_str());
}

}  // namespace

int main() {
  const std::vector<std::string> args = qiro::utf8_arguments();
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: load_without_lua MODULE\n");
    return 2;
  }
  module_path = args[0];
  standin::run_case("the module loads where no lua51.dll can be found", loads_without_lua);
  return standin::finish();
}
