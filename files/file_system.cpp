#include "files/file_system.h"

#include "files/paths.h"
#include "files/core/system_error.h"

#ifdef _WIN32
#include <windows.h>

#include "files/load_library.h"
#include "files/core/utf16.h"
#else
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#endif

namespace qiro {

#ifdef _WIN32
namespace {

// The longest path the wide-character calls take.
constexpr DWORD kLongestPath = 32768;

}  // namespace

bool full_path(const std::string& path, std::string* full, std::string* error) {
  std::wstring out(kLongestPath, L'\0');
  const DWORD n = GetFullPathNameW(to_utf16(path).c_str(), kLongestPath, out.data(), nullptr);
  if (n == 0 || n >= kLongestPath) {
    *error = n == 0 ? last_system_error() : "the full path is too long";
    return false;
  }
  *full = to_utf8(std::wstring_view(out.data(), n));
  return true;
}

std::string program_folder() {
  std::wstring path(kLongestPath, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, path.data(), kLongestPath);
  return folder_of(to_utf8(std::wstring_view(path.data(), n)));
}

HMODULE load_library(const std::string& path) { return LoadLibraryW(to_utf16(path).c_str()); }

bool remove_file(const std::string& path, std::string* error) {
  if (DeleteFileW(to_utf16(path).c_str())) return true;
  const DWORD code = GetLastError();
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return true;
  *error = system_error_text(code);
  return false;
}
#else
bool full_path(const std::string& path, std::string* full, std::string* error) {
  std::error_code code;
  const std::filesystem::path p = std::filesystem::absolute(path, code);
  if (code) {
    *error = code.message();
    return false;
  }
  *full = p.string();
  return true;
}

std::string program_folder() {
  std::error_code code;
  return folder_of(std::filesystem::read_symlink("/proc/self/exe", code).string());
}

bool remove_file(const std::string& path, std::string* error) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) return true;
  *error = last_system_error();
  return false;
}
#endif

}  // namespace qiro
