#include "files/replace_files.h"

#include "files/system_error.h"

#ifdef _WIN32
#include <windows.h>

#include "files/utf16.h"
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#endif

namespace qiro {

namespace {

#ifdef _WIN32
// Creates `path` only if nothing has that name, so no file of the user's is
// ever taken for a temporary.
bool write_new(const std::string& path, const std::string& bytes, bool* exists, std::string* error) {
  const std::wstring wide = to_utf16(path);
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    *exists = GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS;
    *error = last_system_error();
    return false;
  }
  DWORD done = 0;
  const bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
                  done == bytes.size();
  if (!ok) *error = last_system_error();
  if (!CloseHandle(h) && ok) {
    *error = last_system_error();
    DeleteFileW(wide.c_str());
    return false;
  }
  if (!ok) DeleteFileW(wide.c_str());
  return ok;
}

bool replace(const std::string& from, const std::string& to, std::string* error) {
  if (MoveFileExW(to_utf16(from).c_str(), to_utf16(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  *error = last_system_error();
  return false;
}

void remove_file(const std::string& path) { DeleteFileW(to_utf16(path).c_str()); }

std::string process_id() { return std::to_string(GetCurrentProcessId()); }
#else
bool write_new(const std::string& path, const std::string& bytes, bool* exists, std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) {
    *exists = errno == EEXIST;
    *error = last_system_error();
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  bool ok = done == bytes.size();
  if (!ok) *error = last_system_error();
  if (::close(fd) != 0 && ok) {
    *error = last_system_error();
    ok = false;
  }
  if (!ok) ::unlink(path.c_str());
  return ok;
}

bool replace(const std::string& from, const std::string& to, std::string* error) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  *error = last_system_error();
  return false;
}

void remove_file(const std::string& path) { ::unlink(path.c_str()); }

std::string process_id() { return std::to_string(::getpid()); }
#endif

}  // namespace

std::string temporary_name(const std::string& target, int attempt) {
  return target + ".~" + process_id() + "-" + std::to_string(attempt);
}

bool replace_files(const std::vector<OutputFile>& files, std::string* error) {
  std::vector<std::string> temps;
  auto give_up = [&](const std::string& what) {
    for (const std::string& t : temps) remove_file(t);
    *error = what;
    return false;
  };
  for (const OutputFile& f : files) {
    std::string why;
    bool written = false;
    for (int attempt = 0; attempt < 100 && !written; ++attempt) {
      const std::string temp = temporary_name(f.path, attempt);
      bool exists = false;
      if (write_new(temp, f.bytes, &exists, &why)) {
        temps.push_back(temp);
        written = true;
      } else if (!exists) {
        break;
      }
    }
    if (!written) return give_up(f.path + ": cannot write (" + why + ")");
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string why;
    if (!replace(temps[i], files[i].path, &why)) {
      temps.erase(temps.begin(), temps.begin() + static_cast<long>(i));
      return give_up(files[i].path + ": cannot replace (" + why + ")");
    }
  }
  return true;
}

}  // namespace qiro
