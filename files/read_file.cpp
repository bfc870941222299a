#include "files/read_file.h"

#include "files/core/system_error.h"

#ifdef _WIN32
#include <windows.h>

#include "files/file_info.h"
#include "files/core/owned_handle.h"
#include "files/core/utf16.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace qiro {

namespace {

ReadStatus too_large(std::size_t limit, std::string* error) {
  *error = "larger than " + std::to_string(limit) + " bytes";
  return ReadStatus::too_large;
}

}  // namespace

#ifdef _WIN32
ReadStatus read_file(const std::string& path, std::size_t limit, std::string* bytes, std::string* error) {
  bytes->clear();
  const std::wstring wide = to_utf16(path);
  OwnedHandle f(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f.valid()) {
    const DWORD code = GetLastError();
    FileInfo info;
    std::string ignored;
    if (file_info(path, &info, &ignored) && info.folder) {
      *error = "it is a folder";
      return ReadStatus::failed;
    }
    *error = system_error_text(code);
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? ReadStatus::missing : ReadStatus::failed;
  }
  LARGE_INTEGER size;
  ReadStatus status = ReadStatus::ok;
  if (!GetFileSizeEx(f.get(), &size)) {
    *error = last_system_error();
    status = ReadStatus::failed;
  } else if (static_cast<unsigned long long>(size.QuadPart) > limit) {
    status = too_large(limit, error);
  } else {
    bytes->resize(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    if (!ReadFile(f.get(), bytes->data(), static_cast<DWORD>(bytes->size()), &got, nullptr) || got != bytes->size()) {
      *error = got != bytes->size() ? "it changed while being read" : last_system_error();
      bytes->clear();
      status = ReadStatus::failed;
    }
  }
  return status;
}
#else
ReadStatus read_file(const std::string& path, std::size_t limit, std::string* bytes, std::string* error) {
  bytes->clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    *error = system_error_text(static_cast<unsigned long>(code));
    return code == ENOENT || code == ENOTDIR ? ReadStatus::missing : ReadStatus::failed;
  }
  struct stat st;
  ReadStatus status = ReadStatus::ok;
  if (::fstat(fd, &st) != 0) {
    *error = last_system_error();
    status = ReadStatus::failed;
  } else if (S_ISDIR(st.st_mode)) {
    *error = "it is a folder";
    status = ReadStatus::failed;
  } else if (!S_ISREG(st.st_mode)) {
    *error = "not a regular file";
    status = ReadStatus::failed;
  } else if (static_cast<unsigned long long>(st.st_size) > limit) {
    status = too_large(limit, error);
  } else {
    bytes->resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes->size()) {
      const ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        *error = n < 0 ? last_system_error() : "it changed while being read";
        bytes->clear();
        status = ReadStatus::failed;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  return status;
}
#endif

}  // namespace qiro
