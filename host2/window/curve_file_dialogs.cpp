#include "host2/window/curve_file_dialogs.h"

#include <commdlg.h>

#include <string>

#include "curves/curve_bank.h"
#include "files/core/replace_files.h"
#include "files/core/system_error.h"
#include "files/core/utf16.h"
#include "host2/bank_guard.h"
#include "host2/host_handles.h"
#include "host2/window_texts.h"

namespace qiro::host2 {

namespace {

// Long paths too: the dialog fills up to this many characters.
constexpr DWORD PATH_CAPACITY = 32768;

// Description/pattern pairs, each ended by a NUL, the list by one more.
std::wstring file_filter() {
  std::wstring filter;
  for (const texts::FileType& t : texts::file_types) {
    filter += translated(t.description);
    filter += L'\0';
    filter += t.pattern;
    filter += L'\0';
  }
  return filter;
}

bool ask_path(HWND owner, bool save, std::wstring* path) {
  path->assign(PATH_CAPACITY, L'\0');
  const std::wstring filter = file_filter();
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path->data();
  ofn.nMaxFile = PATH_CAPACITY;
  ofn.lpstrTitle = translated(save ? texts::save_title : texts::load_title);
  ofn.lpstrDefExt = save ? texts::default_extension : nullptr;
  ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const BOOL ok = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  if (!ok) return false;
  path->resize(path->find(L'\0'));
  return !path->empty();
}

// One message naming the file and the system's reason.
void tell(HWND owner, const std::wstring& path, const std::string& reason) {
  const std::wstring text = path + L"\n" + to_utf16(reason);
  MessageBoxW(owner, text.c_str(), translated(texts::window_name), MB_OK | MB_ICONWARNING);
}

}  // namespace

bool load_curve_dialog(HWND owner, std::uint8_t* bytes, std::size_t* count) {
  std::wstring path;
  if (!ask_path(owner, false, &path)) return false;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    tell(owner, path, last_system_error());
    return false;
  }
  DWORD got = 0;
  const BOOL read = ReadFile(file, bytes, CURVE_SIZE, &got, nullptr);
  const std::string reason = read ? std::string() : last_system_error();
  CloseHandle(file);
  if (!read) {
    tell(owner, path, reason);
    return false;
  }
  *count = got;
  return true;
}

bool save_curve_dialog(HWND owner, std::int32_t index) {
  if (!curve_data(index)) return false;
  std::wstring path;
  if (!ask_path(owner, true, &path)) return false;
  std::uint8_t curve[CURVE_SIZE];
  copy_curve(index, curve);
  std::string error;
  if (replace_files({{to_utf8(path), std::string(reinterpret_cast<const char*>(curve), CURVE_SIZE)}}, &error))
    return true;
  tell(owner, path, error);
  return false;
}

}  // namespace qiro::host2
