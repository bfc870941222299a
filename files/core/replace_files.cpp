#include "files/core/replace_files.h"

#include "files/core/system_error.h"

#ifdef _WIN32
#include <windows.h>

#include "files/core/owned_handle.h"
#include "files/core/utf16.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#endif

namespace qiro {

namespace {

constexpr int kAttempts = 100;

#ifdef _WIN32
std::string process_id() { return std::to_string(GetCurrentProcessId()); }
#else
std::string process_id() { return std::to_string(::getpid()); }
#endif

// One target through the run: what has been done to it so far.
struct Target {
  const OutputFile* file;
  bool existed = false;
  std::string temp;  // new content, until renamed over the target
  std::string kept;  // old content, once moved aside
  bool replaced = false;
};

// Tries names until one is free; false with `error` when a step fails for
// another reason or every name is taken.
template <class Step>
bool on_a_free_name(std::string (*name)(const std::string&, int), const std::string& target, std::string* chosen,
                    std::string* error, Step step) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string candidate = name(target, attempt);
    bool exists = false;
    if (step(candidate, &exists)) {
      *chosen = candidate;
      return true;
    }
    if (!exists) return false;
  }
  *error = "every temporary name is taken";
  return false;
}

}  // namespace

std::string temporary_name(const std::string& target, int attempt) {
  return target + ".~" + process_id() + "-" + std::to_string(attempt);
}

std::string kept_name(const std::string& target, int attempt) { return temporary_name(target, attempt) + ".old"; }

#ifdef _WIN32
FileSteps::Kind FileSteps::kind(const std::string& path, std::string* error) {
  const DWORD a = GetFileAttributesW(to_utf16(path).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) {
    // A missing folder on the way is left for the writing to report.
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return Kind::absent;
    *error = system_error_text(code);
    return Kind::unknown;
  }
  return a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE) ? Kind::other : Kind::file;
}

bool FileSteps::write_new(const std::string& path, const std::string& bytes, bool* exists, std::string* error) {
  const std::wstring wide = to_utf16(path);
  OwnedHandle h(CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) {
    *exists = GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS;
    *error = last_system_error();
    return false;
  }
  DWORD done = 0;
  const bool ok = WriteFile(h.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
                  done == bytes.size();
  if (!ok) *error = last_system_error();
  if (!h.close() && ok) {
    *error = last_system_error();
    DeleteFileW(wide.c_str());
    return false;
  }
  if (!ok) DeleteFileW(wide.c_str());
  return ok;
}

bool FileSteps::rename_new(const std::string& from, const std::string& to, bool* exists, std::string* error) {
  if (MoveFileExW(to_utf16(from).c_str(), to_utf16(to).c_str(), 0)) return true;
  *exists = GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS;
  *error = last_system_error();
  return false;
}

bool FileSteps::rename_over(const std::string& from, const std::string& to, std::string* error) {
  if (MoveFileExW(to_utf16(from).c_str(), to_utf16(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  *error = last_system_error();
  return false;
}

bool FileSteps::remove(const std::string& path, std::string* error) {
  if (DeleteFileW(to_utf16(path).c_str())) return true;
  *error = last_system_error();
  return false;
}
#else
FileSteps::Kind FileSteps::kind(const std::string& path, std::string* error) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    // A missing folder on the way is left for the writing to report.
    if (errno == ENOENT || errno == ENOTDIR) return Kind::absent;
    *error = last_system_error();
    return Kind::unknown;
  }
  return S_ISREG(st.st_mode) ? Kind::file : Kind::other;
}

bool FileSteps::write_new(const std::string& path, const std::string& bytes, bool* exists, std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

// A second name first (which fails if `to` exists), then the first removed:
// rename() alone would replace a file of that name.
bool FileSteps::rename_new(const std::string& from, const std::string& to, bool* exists, std::string* error) {
  if (::link(from.c_str(), to.c_str()) != 0) {
    *exists = errno == EEXIST;
    *error = last_system_error();
    return false;
  }
  if (::unlink(from.c_str()) == 0) return true;
  *error = last_system_error();
  ::unlink(to.c_str());
  return false;
}

bool FileSteps::rename_over(const std::string& from, const std::string& to, std::string* error) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  *error = last_system_error();
  return false;
}

bool FileSteps::remove(const std::string& path, std::string* error) {
  if (::unlink(path.c_str()) == 0) return true;
  *error = last_system_error();
  return false;
}
#endif

bool replace_files(const std::vector<OutputFile>& files, std::string* error) {
  FileSteps system;
  return replace_files(files, error, system);
}

bool replace_files(const std::vector<OutputFile>& files, std::string* error, FileSteps& steps) {
  std::vector<Target> targets;
  for (const OutputFile& f : files) targets.push_back(Target{&f, false, {}, {}, false});

  // Puts every target back as it was and removes what the run made; the
  // message says what could not be put back.
  auto give_up = [&](const std::string& what) {
    std::string not_restored, why;
    for (auto t = targets.rbegin(); t != targets.rend(); ++t) {
      const std::string& path = t->file->path;
      if (t->replaced && !t->existed && !steps.remove(path, &why))
        not_restored += "; " + path + " is new (" + why + ")";
      if (!t->kept.empty() && !steps.rename_over(t->kept, path, &why))
        not_restored += "; " + path + " is changed, its old content is in " + t->kept + " (" + why + ")";
      if (!t->temp.empty() && !t->replaced) steps.remove(t->temp, &why);
    }
    *error = what + (not_restored.empty() ? "; nothing was changed"
                                          : "; putting the files back failed, so these are not as they were" +
                                                not_restored);
    return false;
  };

  // Only files are replaced: a folder, device or link of a target's name
  // stays, and so does what the system cannot tell.
  for (Target& t : targets) {
    std::string why;
    const FileSteps::Kind k = steps.kind(t.file->path, &why);
    if (k == FileSteps::Kind::other) return give_up(t.file->path + ": cannot replace (it is a folder, device or link)");
    if (k == FileSteps::Kind::unknown) return give_up(t.file->path + ": cannot replace (" + why + ")");
    t.existed = k == FileSteps::Kind::file;
  }
  for (Target& t : targets) {
    std::string why;
    if (!on_a_free_name(temporary_name, t.file->path, &t.temp, &why, [&](const std::string& name, bool* exists) {
          return steps.write_new(name, t.file->bytes, exists, &why);
        }))
      return give_up(t.file->path + ": cannot write (" + why + ")");
  }
  for (Target& t : targets) {
    std::string why;
    if (t.existed && !on_a_free_name(kept_name, t.file->path, &t.kept, &why, [&](const std::string& name, bool* exists) {
          return steps.rename_new(t.file->path, name, exists, &why);
        }))
      return give_up(t.file->path + ": cannot replace (" + why + ")");
    if (!steps.rename_over(t.temp, t.file->path, &why)) return give_up(t.file->path + ": cannot replace (" + why + ")");
    t.replaced = true;
  }
  // Done: the old contents are no longer needed.
  for (const Target& t : targets) {
    std::string why;
    if (!t.kept.empty()) steps.remove(t.kept, &why);
  }
  return true;
}

}  // namespace qiro
