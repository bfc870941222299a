#include "files/core/utf16.h"

#include <windows.h>
#include <shellapi.h>

namespace qiro {

namespace {

std::wstring code_page_to_utf16(unsigned code_page, std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int n = MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(code_page, 0, bytes.data(), size, w.data(), n);
  return w;
}

}  // namespace

std::wstring to_utf16(std::string_view utf8) { return code_page_to_utf16(CP_UTF8, utf8); }

std::string to_utf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, s.data(), n, nullptr, nullptr);
  return s;
}

std::string code_page_to_utf8(unsigned code_page, std::string_view bytes) {
  return to_utf8(code_page_to_utf16(code_page, bytes));
}

bool utf8_to_code_page(unsigned code_page, std::string_view utf8, std::string* bytes) {
  bytes->clear();
  const std::wstring text = to_utf16(utf8);
  if (text.empty()) return true;
  const int size = static_cast<int>(text.size());
  BOOL lost = FALSE;
  const int n = WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0, nullptr, &lost);
  if (n <= 0 || lost) return false;
  bytes->resize(static_cast<std::size_t>(n));
  return WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, text.data(), size, bytes->data(), n, nullptr, &lost) == n &&
         !lost;
}

std::vector<std::string> utf8_arguments() {
  std::vector<std::string> args;
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv) return args;
  for (int i = 1; i < argc; ++i) args.push_back(to_utf8(argv[i]));
  LocalFree(argv);
  return args;
}

}  // namespace qiro
