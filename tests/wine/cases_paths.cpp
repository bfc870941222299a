// Curve files at the limits of their paths: the dialogs hand the module a
// path of up to 259 bytes in the ANSI code page, and with code page 932 those
// bytes are Shift_JIS, whose second bytes may be 0x5C, the path separator.
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/wine/cases.h"
#include "tests/wine/host_support.h"

namespace standin {

namespace {

std::wstring wide(const std::string& utf8) {
  wchar_t w[600];
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, w, 600);
  return n ? std::wstring(w) : std::wstring();
}

// The names in a folder, read by the wide call, so that a name the ANSI
// calls got wrong shows as it really is.
std::vector<std::wstring> names_in(const std::wstring& folder) {
  std::vector<std::wstring> out;
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") out.push_back(name);
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return out;
}

void remove_tree(const std::wstring& folder) {
  for (const auto& name : names_in(folder)) {
    const std::wstring p = folder + L"\\" + name;
    if (GetFileAttributesW(p.c_str()) & FILE_ATTRIBUTE_DIRECTORY) remove_tree(p);
    else DeleteFileW(p.c_str());
  }
  RemoveDirectoryW(folder.c_str());
}

// Empties and removes a folder tree. Cases start with it too: folder names
// under the temp folder come back in later runs. The file dialogs make the
// chosen file's folder the current one, which could not be removed.
void remove_all(const std::wstring& folder) {
  SetCurrentDirectoryA(temp_dir.substr(0, temp_dir.find_last_of('\\')).c_str());
  remove_tree(folder);
}

std::vector<std::uint8_t> read_file_w(const std::wstring& path) {
  std::vector<std::uint8_t> out(512);
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  DWORD got = 0;
  ReadFile(h, out.data(), static_cast<DWORD>(out.size()), &got, nullptr);
  CloseHandle(h);
  out.resize(got);
  return out;
}

bool write_file_w(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  const BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
  CloseHandle(h);
  return ok && put == bytes.size();
}

// A tree of `unit` folders under `root` (made anew), holding a file whose
// full path is exactly `total` bytes; the file is not created. Folder paths
// stay within the 248 bytes that they may take.
std::string path_of_length(const std::string& root, size_t total, const std::string& unit) {
  remove_all(shown(root));
  std::string dir = root;
  CreateDirectoryA(dir.c_str(), nullptr);
  constexpr size_t SHORTEST_NAME = 12;
  while (dir.size() + 1 + unit.size() <= 247 && dir.size() + 1 + unit.size() + 1 + SHORTEST_NAME <= total) {
    dir += "\\" + unit;
    CHECK(CreateDirectoryA(dir.c_str(), nullptr));
  }
  const size_t stem = total - dir.size() - 1 - std::string(".tcdata").size();
  return dir + "\\" + std::string(stem, 'n') + ".tcdata";
}

std::string folder_of(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

// Saves curve 7 to `path` through the dialog, resets it, loads it back.
void round_trip(const std::string& path, int seed) {
  select_curve(7);
  std::uint8_t* c7 = curve(7);
  fill_pattern(c7, seed);
  const auto want = copy_of(c7);
  CHECK_EQ(press_with_dialogs(12008, {{DialogKind::file, IDOK, path}}), FALSE);  // FALSE even when written
  CHECK_MSG(differ(read_file(path), want));
  CHECK(not_held(path));
  fill_identity(c7);
  CHECK_EQ(press_with_dialogs(12007, {{DialogKind::file, IDOK, path}}), TRUE);
  CHECK_MSG(differ(copy_of(c7), want));
}

}  // namespace

void path_of_259_bytes() {
  const std::string root = temp_dir + "\\long";
  const std::string path = path_of_length(root, 259, std::string(40, 'd'));
  CHECK_EQ(path.size(), size_t{259});
  round_trip(path, 31);

  // One byte more does not fit the dialog's buffer: nothing is written,
  // under that name or a shortened one, and loading it reads nothing.
  const std::string too_long = path.substr(0, path.size() - 7) + "n.tcdata";
  CHECK_EQ(too_long.size(), size_t{260});
  const std::vector<std::uint8_t> old_bytes(256, 0x11);
  write_file(too_long, old_bytes);
  const auto before = copy_of(curve(7));
  CHECK_EQ(press_with_dialogs(12008, {{DialogKind::file, IDOK, too_long}, {DialogKind::yes_no, IDYES, ""}}), FALSE);
  CHECK_EQ(CommDlgExtendedError(), DWORD{FNERR_BUFFERTOOSMALL});
  CHECK_MSG(differ(read_file(too_long), old_bytes));
  CHECK(!exists(too_long.substr(0, 259)));
  // This system's open dialog takes the name for a missing file.
  CHECK_EQ(press_with_dialogs(12007, {{DialogKind::file, IDOK, too_long},
                                      {DialogKind::ok_only, IDOK, ""},
                                      {DialogKind::file, IDCANCEL, ""}}),
           FALSE);
  CHECK_MSG(differ(copy_of(curve(7)), before));
  remove_all(shown(root));
}

void shift_jis_paths() {
  // Both names hold a character whose second Shift_JIS byte is 0x5C: 表 at
  // the folder's end, ソ in the file.
  CHECK_EQ(cp932("表").substr(1), std::string("\\"));
  CHECK_EQ(cp932("ソ").substr(1), std::string("\\"));
  const std::string folder = temp_dir + "\\" + cp932("曲線表");
  remove_all(shown(folder));
  CHECK(CreateDirectoryA(folder.c_str(), nullptr));
  const std::string path = folder + "\\" + cp932("ソース表.tcdata");
  round_trip(path, 41);
  const auto names = names_in(shown(folder));
  CHECK_EQ(names.size(), size_t{1});
  if (names.size() == 1) CHECK_WEQ(names[0], wide("ソース表.tcdata"));
  CHECK_MSG(differ(read_file_w(shown(path)), copy_of(curve(7))));
  remove_all(shown(folder));

  // 259 bytes of Shift_JIS and ASCII: fewer characters than bytes, and the
  // limit is in bytes.
  const std::string unit = cp932("トーンカーブ表");
  const std::string root = temp_dir + "\\" + unit;
  const std::string long_path = path_of_length(root, 259, unit);
  CHECK_EQ(long_path.size(), size_t{259});
  CHECK(shown(long_path).size() < 200);
  round_trip(long_path, 43);

  // One byte more, still far below 260 characters: the name does not fit,
  // though the system's dialogs answer as if it did (with all 260 bytes of
  // the buffer filled and no end to the path). Nothing is written under any
  // name, and loading that file (made by the wide call) reads nothing.
  const std::string too_long = long_path.substr(0, long_path.size() - 7) + "n.tcdata";
  CHECK_EQ(too_long.size(), size_t{260});
  const std::wstring last_folder = shown(folder_of(long_path));
  const auto names_before = names_in(last_folder);
  const auto before = copy_of(curve(7));
  CHECK_EQ(press_with_dialogs(12008, {{DialogKind::file, IDOK, too_long}}), FALSE);
  for (const auto& n : names_in(last_folder))
    if (std::find(names_before.begin(), names_before.end(), n) == names_before.end())
      CHECK_MSG("written: " + narrow(n));
  CHECK(write_file_w(shown(too_long), std::vector<std::uint8_t>(256, 0x22)));
  CHECK_EQ(press_with_dialogs(12007, {{DialogKind::file, IDOK, too_long}}), FALSE);
  CHECK_MSG(differ(copy_of(curve(7)), before));
  remove_all(shown(root));
}

}  // namespace standin
