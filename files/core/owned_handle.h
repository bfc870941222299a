// One Windows handle with one owner: closed when its owner goes, or by
// close(), which says whether the system closed it (a write's last error
// can come from there).
#ifndef QIRO_FILES_OWNED_HANDLE_H
#define QIRO_FILES_OWNED_HANDLE_H

#ifdef _WIN32
#include <windows.h>

namespace qiro {

class OwnedHandle {
 public:
  // A handle as CreateFileW returns it: INVALID_HANDLE_VALUE for none.
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() { close(); }

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  // True when there was none or the system closed it.
  bool close() {
    if (!valid()) return true;
    const bool closed = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

}  // namespace qiro

#endif
#endif
