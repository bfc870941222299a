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

}  // namespace preview

#endif
