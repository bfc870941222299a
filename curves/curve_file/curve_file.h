// Curve data files (*.tcdata): exactly 256 bytes, byte i being entry i of a
// curve, no header. The load and save buttons read a file into, or write
// one from, the current curve through the system's file dialogs.
#ifndef QIRO_CURVES_CURVE_FILE_H
#define QIRO_CURVES_CURVE_FILE_H

#include <windows.h>

namespace qiro {

// Owns one file handle; INVALID_HANDLE_VALUE holds nothing. Closes what it
// holds when destroyed.
class FileHandle {
 public:
  FileHandle() = default;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  // Each closes a held handle first (false at once, keeping it, if that
  // fails), then opens `path` with no sharing; true if the file is open.
  bool open_read(const char* path);   // GENERIC_READ, OPEN_EXISTING
  bool open_write(const char* path);  // GENERIC_WRITE, CREATE_ALWAYS
  HANDLE get() const { return handle_; }

 private:
  bool open(const char* path, DWORD access, DWORD disposition);
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Asks for an existing file (dialog owned by `owner`) and reads up to 256
// bytes of it straight into the current curve. False without a dialog when
// the current curve is 0 or outside the bank; false when the dialog is
// cancelled, the file cannot be opened or the read fails.
bool load_curve_file(HWND owner);

// Asks for a file name (confirming an overwrite) and writes the current
// curve's 256 bytes to it; false on the same conditions as loading.
bool save_curve_file(HWND owner);

}  // namespace qiro

#endif
