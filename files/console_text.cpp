#include "files/console_text.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>

#include "files/core/utf16.h"
#endif

namespace qiro {

void write_text(StdStream stream, std::string_view utf8) {
  std::FILE* f = stream == StdStream::out ? stdout : stderr;
#ifdef _WIN32
  HANDLE h = GetStdHandle(stream == StdStream::out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode;
  if (h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode)) {
    std::fflush(f);
    const std::wstring wide = to_utf16(utf8);
    DWORD done = 0;
    WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &done, nullptr);
    return;
  }
#endif
  std::fwrite(utf8.data(), 1, utf8.size(), f);
  std::fflush(f);
}

bool console_of_its_own() {
#ifdef _WIN32
  DWORD ids[2];
  return GetConsoleProcessList(ids, 2) == 1;
#else
  return false;
#endif
}

}  // namespace qiro
