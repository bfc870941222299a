// Loads the module from a folder where no lua51.dll can be found: it must
// load, since lua51.dll is bound only on the first call into Lua.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: load_without_lua MODULE\n");
    return 2;
  }
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::string dir = std::string(temp) + "qiro_no_lua_" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(dir.c_str(), nullptr);
  std::string copy = dir + "\\qiro_tonecurve.auf";
  int failures = 0;
  if (!CopyFileA(argv[1], copy.c_str(), FALSE)) {
    std::printf("FAIL copy %s\n", argv[1]);
    return 1;
  }
  if (GetModuleHandleA("lua51.dll") || SearchPathA(nullptr, "lua51.dll", nullptr, 0, nullptr, nullptr)) {
    std::printf("FAIL lua51.dll is reachable, the check would prove nothing\n");
    ++failures;
  }
  HMODULE m = LoadLibraryA(copy.c_str());
  if (!m) {
    std::printf("FAIL LoadLibrary error %lu\n", GetLastError());
    ++failures;
  } else {
    if (!GetProcAddress(m, "luaopen_qiro_tonecurve")) {
      std::printf("FAIL no luaopen_qiro_tonecurve\n");
      ++failures;
    }
    if (GetModuleHandleA("lua51.dll")) {
      std::printf("FAIL loading the module loaded lua51.dll\n");
      ++failures;
    }
    FreeLibrary(m);
  }
  DeleteFileA(copy.c_str());
  RemoveDirectoryA(dir.c_str());
  std::printf("%d passed, %d failed\n", failures ? 0 : 1, failures ? 1 : 0);
  return failures ? 1 : 0;
}
