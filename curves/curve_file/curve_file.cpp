#include "curves/curve_file/curve_file.h"

#include <commdlg.h>

#include <cstdint>
#include <cstring>

#include "curves/curve_bank.h"
#include "curves/curve_file_format.h"
#include "curves/curve_file/curve_file_texts.h"

namespace qiro {

namespace {

// The dialog record as the system's open/save dialogs know it since
// Windows 2000: 88 bytes on 32-bit Windows.
constexpr DWORD DIALOG_RECORD_SIZE = 88;
static_assert(sizeof(OPENFILENAMEA) == DIALOG_RECORD_SIZE);

constexpr DWORD LOAD_FLAGS = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;  // 0x1004
constexpr DWORD SAVE_FLAGS = OFN_OVERWRITEPROMPT;                  // 2
static_assert(LOAD_FLAGS == 0x1004 && SAVE_FLAGS == 2);

constexpr DWORD PATH_CAPACITY = 260;

// The curve that current_curve names, if it is one the files may touch:
// curve 0 and indexes outside the bank have none.
std::uint8_t* file_curve() {
  const std::int32_t index = current_curve;  // read once, before any dialog
  return index == 0 ? nullptr : curve_data(index);
}

// The dialog's answer is a path only if it ends inside the buffer: for a
// name with more ANSI bytes than characters (Shift_JIS), the system's dialog
// can fill all 260 bytes without a terminating NUL and still report success.
bool ends_inside(const char* path) { return std::memchr(path, '\0', PATH_CAPACITY) != nullptr; }

OPENFILENAMEA dialog_record(HWND owner, char* path, const char* title, DWORD flags) {
  OPENFILENAMEA ofn{};
  ofn.lStructSize = DIALOG_RECORD_SIZE;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = sjis::curve_file_filter;
  ofn.nFilterIndex = 0;  // the first entry
  ofn.lpstrFile = path;
  ofn.nMaxFile = PATH_CAPACITY;
  ofn.lpstrTitle = title;
  ofn.Flags = flags;
  return ofn;
}

}  // namespace

FileHandle::~FileHandle() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

bool FileHandle::open(const char* path, DWORD access, DWORD disposition) {
  if (handle_ != INVALID_HANDLE_VALUE) {
    if (!CloseHandle(handle_)) return false;
    handle_ = INVALID_HANDLE_VALUE;
  }
  handle_ = CreateFileA(path, access, 0 /* no sharing */, nullptr, disposition,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  return handle_ != INVALID_HANDLE_VALUE;
}

bool FileHandle::open_read(const char* path) { return open(path, GENERIC_READ, OPEN_EXISTING); }

bool FileHandle::open_write(const char* path) { return open(path, GENERIC_WRITE, CREATE_ALWAYS); }

bool load_curve_file(HWND owner) {
  std::uint8_t* curve = file_curve();
  if (!curve) return false;
  char path[PATH_CAPACITY] = "";
  OPENFILENAMEA ofn = dialog_record(owner, path, sjis::load_title, LOAD_FLAGS);
  if (!GetOpenFileNameA(&ofn) || !ends_inside(path)) return false;
  FileHandle file;
  if (!file.open_read(path)) return false;
  DWORD got = 0;  // not looked at: a short file replaces only its leading entries
  return ReadFile(file.get(), curve, CURVE_FILE_SIZE, &got, nullptr) == TRUE;
}

bool save_curve_file(HWND owner) {
  std::uint8_t* curve = file_curve();
  if (!curve) return false;
  char path[PATH_CAPACITY] = "";
  OPENFILENAMEA ofn = dialog_record(owner, path, sjis::save_title, SAVE_FLAGS);
  ofn.lpstrDefExt = "";  // an empty default extension, not an absent one
  if (!GetSaveFileNameA(&ofn) || !ends_inside(path)) return false;
  FileHandle file;
  if (!file.open_write(path)) return false;
  DWORD put = 0;  // not looked at
  return WriteFile(file.get(), curve, CURVE_FILE_SIZE, &put, nullptr) == TRUE;
}

}  // namespace qiro
