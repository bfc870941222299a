// The load and save buttons with the system's real file dialogs, answered by
// the dialog driver.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "files/core/utf16.h"
#include "tests/wine/cases.h"
#include "tests/wine/host_support.h"

namespace standin {

namespace {

void check_file_dialog(const DialogSeen& d, const char* title_utf8) {
  CHECK(d.owner == host.settings);
  CHECK_EQ(d.title, qiro::to_utf8(shown(cp932(title_utf8))));
  CHECK_EQ(d.filter.size(), size_t{2});
  if (d.filter.size() == 2) {
    CHECK_EQ(d.filter[0], qiro::to_utf8(shown(cp932("トーンカーブデータ(*.tcdata)"))));
    CHECK_EQ(d.filter[1], qiro::to_utf8(shown(cp932("すべてのファイル(*.*)"))));
  }
  CHECK_EQ(d.filter_selected, 0);
}

}  // namespace

void save_button_writes_the_current_curve() {
  select_curve(7);
  std::uint8_t* c7 = curve(7);
  fill_pattern(c7, 21);
  const auto p = copy_of(c7);
  const std::string a = temp_dir + "\\a.tcdata";
  DeleteFileA(a.c_str());
  host.track[0] = 9;  // the files act on current_curve, not on the track value
  CHECK_EQ(press_with_dialogs(12008, {{DialogKind::file, IDOK, a}}), FALSE);  // FALSE even when written
  CHECK_MSG(differ(read_file(a), p));
  CHECK(not_held(a));
  if (dialogs.seen().size() == 1) check_file_dialog(dialogs.seen()[0], "トーンカーブデータを保存");
  CHECK_EQ(dialogs.seen().size(), size_t{1});

  // Over an existing file: the system asks first.
  fill_pattern(c7, 22);
  const auto q = copy_of(c7);
  CHECK_EQ(press_with_dialogs(12008, {{DialogKind::file, IDOK, a}, {DialogKind::yes_no, IDYES, ""}}), FALSE);
  CHECK_MSG(differ(read_file(a), q));
  fill_pattern(c7, 23);
  CHECK_EQ(press_with_dialogs(12008, {{DialogKind::file, IDOK, a},
                                      {DialogKind::yes_no, IDNO, ""},
                                      {DialogKind::file, IDCANCEL, ""}}),
           FALSE);
  CHECK_MSG(differ(read_file(a), q));

  // Cancelled: nothing written.
  const std::string b = temp_dir + "\\b.tcdata";
  CHECK_EQ(press_with_dialogs(12008, {{DialogKind::file, IDCANCEL, ""}}), FALSE);
  CHECK(!exists(b));

  // Held open elsewhere: no sharing, so the write fails and the file stays.
  HANDLE held = CreateFileA(a.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  CHECK(held != INVALID_HANDLE_VALUE);
  CHECK_EQ(press_with_dialogs(12008, {{DialogKind::file, IDOK, a}, {DialogKind::yes_no, IDYES, ""}}), FALSE);
  CloseHandle(held);
  CHECK_MSG(differ(read_file(a), q));
  CHECK_MSG(differ(copy_of(c7), [] { auto v = copy_of(nullptr); fill_pattern(v.data(), 23); return v; }()));
  host.track[0] = 7;
}

void load_button_reads_into_the_current_curve() {
  select_curve(7);
  std::uint8_t* c7 = curve(7);
  std::uint8_t* c9 = curve(9);
  fill_identity(c7);
  fill_identity(c9);
  const std::string f = temp_dir + "\\load.tcdata";
  std::vector<std::uint8_t> r(256);
  for (int i = 0; i < 256; ++i) r[i] = static_cast<std::uint8_t>((i * 91 + 17) & 255);
  write_file(f, r);
  host.track[0] = 9;
  UpdateWindow(host.panel());
  CHECK_EQ(press_with_dialogs(12007, {{DialogKind::file, IDOK, f}}), TRUE);
  CHECK_MSG(differ(copy_of(c7), r));
  CHECK_EQ(c9[5], 5);
  CHECK_EQ(rect_text(update_rect()), std::string("0,0,256,255"));
  CHECK_MSG(compare_bars(host.pixels(true), c7, BLACK));
  CHECK(not_held(f));
  if (dialogs.seen().size() == 1) check_file_dialog(dialogs.seen()[0], "トーンカーブデータを読み込む");
  host.track[0] = 7;

  // A short file replaces only its leading entries; a long one gives its first 256 bytes.
  fill_identity(c7);
  write_file(f, std::vector<std::uint8_t>(10, 0xAA));
  CHECK_EQ(press_with_dialogs(12007, {{DialogKind::file, IDOK, f}}), TRUE);
  auto want = copy_of(nullptr);
  fill_identity(want.data());
  std::fill(want.begin(), want.begin() + 10, 0xAA);
  CHECK_MSG(differ(copy_of(c7), want));
  std::vector<std::uint8_t> long_file(300);
  for (int i = 0; i < 300; ++i) long_file[i] = static_cast<std::uint8_t>(i % 251);
  write_file(f, long_file);
  CHECK_EQ(press_with_dialogs(12007, {{DialogKind::file, IDOK, f}}), TRUE);
  CHECK_MSG(differ(copy_of(c7), std::vector<std::uint8_t>(long_file.begin(), long_file.begin() + 256)));
  fill_pattern(c7, 4);
  const auto p = copy_of(c7);
  write_file(f, {});
  CHECK_EQ(press_with_dialogs(12007, {{DialogKind::file, IDOK, f}}), TRUE);  // empty: unchanged, success
  CHECK_MSG(differ(copy_of(c7), p));

  // Cancelled, a missing file, a file held open elsewhere: FALSE, curve unchanged.
  CHECK_EQ(press_with_dialogs(12007, {{DialogKind::file, IDCANCEL, ""}}), FALSE);
  CHECK_EQ(press_with_dialogs(12007, {{DialogKind::file, IDOK, temp_dir + "\\missing.tcdata"},
                                      {DialogKind::ok_only, IDOK, ""},
                                      {DialogKind::file, IDCANCEL, ""}}),
           FALSE);
  write_file(f, r);
  HANDLE held = CreateFileA(f.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  CHECK(held != INVALID_HANDLE_VALUE);
  CHECK_EQ(press_with_dialogs(12007, {{DialogKind::file, IDOK, f}}), FALSE);
  CloseHandle(held);
  CHECK_MSG(differ(copy_of(c7), p));
  CHECK(not_held(f));
  DeleteFileA(f.c_str());
}

void files_need_a_user_curve() {
  for (int n : {0, 51, -1}) {
    select_curve(n);
    CHECK_EQ(press_with_dialogs(12007, {}), FALSE);  // and no dialog shown
    CHECK_EQ(press_with_dialogs(12008, {}), FALSE);
    CHECK(dialogs.seen().empty());
  }
  select_curve(7);
}

}  // namespace standin
