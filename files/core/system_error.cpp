#include "files/core/system_error.h"

#ifdef _WIN32
#include <windows.h>

#include "files/core/utf16.h"
#else
#include <cerrno>
#include <cstring>
#endif

namespace qiro {

#ifdef _WIN32
std::string last_system_error() { return system_error_text(GetLastError()); }

std::string system_error_text(unsigned long code) {
  wchar_t text[512];
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                           sizeof text / sizeof text[0], nullptr);
  while (n > 0 && (text[n - 1] == L'\n' || text[n - 1] == L'\r' || text[n - 1] == L' ' || text[n - 1] == L'.')) --n;
  return n ? to_utf8(std::wstring_view(text, n)) : "error " + std::to_string(code);
}
#else
std::string last_system_error() { return system_error_text(static_cast<unsigned long>(errno)); }

std::string system_error_text(unsigned long code) { return std::strerror(static_cast<int>(code)); }
#endif

}  // namespace qiro
