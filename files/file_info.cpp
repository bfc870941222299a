#include "files/file_info.h"

#include "files/core/system_error.h"

#ifdef _WIN32
#include <windows.h>

#include "files/core/owned_handle.h"
#include "files/core/utf16.h"
#else
#include <sys/stat.h>

#include <cerrno>
#endif

namespace qiro {

bool file_info(const std::string& path, FileInfo* info, std::string* error) {
  *info = FileInfo{};
#ifdef _WIN32
  // No access asked: only the attributes are read, of a file held open by
  // another program too; folders need backup semantics to be opened at all.
  OwnedHandle h(CreateFileW(to_utf16(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.valid()) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return true;
    *error = system_error_text(code);
    return false;
  }
  BY_HANDLE_FILE_INFORMATION about;
  if (!GetFileInformationByHandle(h.get(), &about)) {
    *error = last_system_error();
    return false;
  }
  info->exists = true;
  info->folder = (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info->size = (static_cast<unsigned long long>(about.nFileSizeHigh) << 32) | about.nFileSizeLow;
  info->volume = about.dwVolumeSerialNumber;
  info->index = (static_cast<unsigned long long>(about.nFileIndexHigh) << 32) | about.nFileIndexLow;
  return true;
#else
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return true;
    *error = last_system_error();
    return false;
  }
  info->exists = true;
  info->folder = S_ISDIR(st.st_mode);
  info->size = static_cast<unsigned long long>(st.st_size);
  info->volume = static_cast<unsigned long long>(st.st_dev);
  info->index = static_cast<unsigned long long>(st.st_ino);
  return true;
#endif
}

}  // namespace qiro
