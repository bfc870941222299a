// The preview still takes its arguments in the ANSI code page, while the
// files library takes UTF-8 paths: this converts at the calls into it.
#ifndef QIRO_PREVIEW_ANSI_PATH_H
#define QIRO_PREVIEW_ANSI_PATH_H

#include <windows.h>

#include <string>

#include "files/utf16.h"

namespace preview {

inline std::string utf8_of_ansi(const std::string& ansi) {
  const int size = static_cast<int>(ansi.size());
  const int n = size ? MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0) : 0;
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, wide.data(), n);
  return qiro::to_utf8(wide);
}

// Back to the ANSI code page, as the host gives paths to scripts (an effect
// opens the module through them); empty when the code page cannot hold it.
inline std::string ansi_of_utf8(const std::string& utf8) {
  const std::wstring wide = qiro::to_utf16(utf8);
  const int size = static_cast<int>(wide.size());
  BOOL lost = FALSE;
  const int n = size ? WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, &lost) : 0;
  std::string ansi(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, wide.data(), size, ansi.data(), n, nullptr, nullptr);
  return lost ? std::string() : ansi;
}

}  // namespace preview

#endif
