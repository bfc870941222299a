// The filter face as the host sees it: the descriptor, creation and end of
// the panel, the track bar, the editing state, the buttons, the keys, the
// project data, and the run without Lua.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "files/core/utf16.h"
#include "tests/wine/cases.h"
#include "tests/wine/host_support.h"

namespace standin {

void descriptor() {
  using GetTable = FILTER_DLL*(__stdcall*)();
  auto get = reinterpret_cast<GetTable>(reinterpret_cast<void*>(GetProcAddress(host.module, "GetFilterTable")));
  CHECK(get && get() == host.table && get() == host.table);
  CHECK(GetProcAddress(host.module, "_GetFilterTable@0") == nullptr);
  CHECK(GetProcAddress(host.module, "GetFilterTable@0") == nullptr);
  const FILTER_DLL& t = *host.table;
  CHECK_EQ(t.flag, 0x4004);
  CHECK_EQ(t.x, 0x30000000);
  CHECK_EQ(t.y, 0x30000108);
  CHECK_EQ(std::string(t.name), cp932("トーンカーブ"));
  CHECK_EQ(t.track_n, 1);
  CHECK_EQ(std::string(t.track_name[0]), cp932("番号"));
  CHECK_EQ(t.track_default[0], 1);
  CHECK_EQ(t.track_s[0], 1);
  CHECK_EQ(t.track_e[0], 50);
  CHECK_EQ(t.check_n, 5);
  const char* buttons[5] = {"トーンカーブを左右反転", "トーンカーブを上下反転", "トーンカーブを初期化",
                            "トーンカーブを読み込む", "トーンカーブを保存"};
  for (int i = 0; i < 5; ++i) {
    CHECK_EQ(std::string(t.check_name[i]), cp932(buttons[i]));
    CHECK_EQ(t.check_default[i], -1);
  }
  CHECK(t.func_proc == nullptr);
  CHECK(t.func_init && inside_module(reinterpret_cast<void*>(t.func_init)));
  CHECK(t.func_exit && inside_module(reinterpret_cast<void*>(t.func_exit)));
  CHECK(t.func_update && inside_module(reinterpret_cast<void*>(t.func_update)));
  CHECK(t.func_WndProc && inside_module(reinterpret_cast<void*>(t.func_WndProc)));
  CHECK(t.func_project_load && inside_module(reinterpret_cast<void*>(t.func_project_load)));
  CHECK(t.func_project_save && inside_module(reinterpret_cast<void*>(t.func_project_save)));
  // Everything else is zero.
  CHECK(!t.track && !t.check && !t.ex_data_ptr && !t.ex_data_size && !t.information);
  CHECK(!t.func_save_start && !t.func_save_end && !t.exfunc && !t.hwnd && !t.dll_hinst);
  CHECK(!t.ex_data_def && !t.func_is_saveframe && !t.func_modify_title && !t.dll_path);
  CHECK(!t.reserve[0] && !t.reserve[1]);
}

void init_creates_disabled_panel() {
  CHECK_EQ(host.fp.func_init(&host.fp), TRUE);
  HWND p = host.panel();
  CHECK(p != nullptr);
  if (!p) return;
  char cls[64] = "";
  GetClassNameA(p, cls, sizeof cls);
  CHECK_EQ(std::string(cls), std::string("Qiro ToneCurve"));
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  CHECK(GetClassInfoExA(host.module, "Qiro ToneCurve", &wc));
  CHECK_EQ(wc.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
  CHECK(inside_module(reinterpret_cast<void*>(wc.lpfnWndProc)));
  CHECK_EQ(wc.cbClsExtra, 0);
  CHECK_EQ(wc.cbWndExtra, 0);
  CHECK(wc.hInstance == host.module);
  CHECK(wc.hIcon == LoadImageA(nullptr, MAKEINTRESOURCEA(32512), IMAGE_ICON, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
  CHECK(wc.hCursor == LoadImageA(nullptr, MAKEINTRESOURCEA(32512), IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
  CHECK(wc.hbrBackground == GetStockObject(WHITE_BRUSH));
  CHECK(wc.lpszMenuName == nullptr);
  CHECK_EQ(static_cast<std::uint32_t>(GetWindowLongA(p, GWL_STYLE)), 0x58800000u);
  CHECK_EQ(static_cast<std::uint32_t>(GetWindowLongA(p, GWL_EXSTYLE)), 0x200u);
  CHECK_EQ(GetWindowLongA(p, GWL_ID), 12345);  // the specified id, written out
  CHECK(GetParent(p) == host.settings);
  char title[16] = "x";
  GetWindowTextA(p, title, sizeof title);
  CHECK_EQ(std::string(title), std::string(""));
  RECT cr{};
  GetClientRect(p, &cr);
  CHECK_EQ(cr.right, 256);
  CHECK_EQ(cr.bottom, 255);
  RECT wr{};
  GetWindowRect(p, &wr);
  MapWindowPoints(nullptr, host.settings, reinterpret_cast<POINT*>(&wr), 2);
  const int w = 2 * (GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXBORDER)) + 256;
  const int h = 2 * (GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYBORDER)) + 255;
  CHECK_EQ(wr.left, (StandInHost::SETTINGS_CLIENT_W - w) / 2);
  CHECK_EQ(wr.top, StandInHost::SETTINGS_CLIENT_H - 265);
  CHECK_EQ(wr.right - wr.left, w);
  CHECK_EQ(wr.bottom - wr.top, h);
  CHECK(!IsWindowEnabled(p));
  CHECK_EQ(host.is_editing_calls, 0);
  // Every curve the identity; current_curve still 0, painted grey.
  if (with_lua) CHECK(all_identity());
  std::uint8_t identity[256];
  fill_identity(identity);
  CHECK_MSG(compare_bars(host.pixels(true), identity, GREY));
}

void one_bank_for_panel_and_scripts() {
  std::uint8_t* c0 = curve(0);
  CHECK(c0 != nullptr);
  CHECK(inside_module(c0));  // the light userdata points into the loaded module's bank
  for (int n : {1, 7, 50}) CHECK(curve(n) == c0 + 256 * n);
  CHECK(curve(51) == c0);
  CHECK(GetModuleHandleA("lua51.dll") != nullptr);
}

void update_selects_curve() {
  std::uint8_t* c3 = curve(3);
  std::uint8_t* c4 = curve(4);
  for (int i = 0; i < 256; ++i) {
    c3[i] = static_cast<std::uint8_t>(255 - i);
    c4[i] = static_cast<std::uint8_t>(i / 2);
  }
  select_curve(3);
  CHECK_MSG(compare_bars(host.pixels(true), c3, GREY));
  host.track[0] = 4;
  CHECK_EQ(host.fp.func_update(&host.fp, 0x10001), TRUE);  // another track bar
  CHECK_EQ(host.fp.func_update(&host.fp, 0x20000), TRUE);  // a check entry
  CHECK_EQ(host.fp.func_update(&host.fp, 5), TRUE);
  repaint_all();
  CHECK_MSG(compare_bars(host.pixels(false), c3, GREY));  // still curve 3
  CHECK_EQ(host.fp.func_update(&host.fp, 0x10000), TRUE);
  CHECK(update_rect().right == 256 && update_rect().bottom == 255);  // whole panel invalid
  CHECK_MSG(compare_bars(host.pixels(true), c4, GREY));
  CHECK_EQ(host.is_editing_calls, 0);
}

void editing_state_message() {
  std::uint8_t* c4 = curve(4);
  const int calls = host.is_editing_calls;
  set_editing(true);
  CHECK_EQ(host.is_editing_calls, calls + 1);
  CHECK(host.is_editing_editp == host.editp());
  CHECK(IsWindowEnabled(host.panel()));
  CHECK(all_identity());
  CHECK_MSG(compare_bars(host.pixels(true), c4, BLACK));
  fill_pattern(c4, 1);
  set_editing(false);
  CHECK_EQ(host.is_editing_calls, calls + 2);
  CHECK(!IsWindowEnabled(host.panel()));
  CHECK(all_identity());  // reset whichever way the state changed
  CHECK_MSG(compare_bars(host.pixels(true), c4, GREY));
  set_editing(true);
  CHECK(IsWindowEnabled(host.panel()));
}


void buttons_act_on_the_track_value() {
  select_curve(7);
  std::uint8_t* c7 = curve(7);
  std::uint8_t* c9 = curve(9);
  fill_pattern(c7, 7);
  fill_pattern(c9, 9);
  const auto p7 = copy_of(c7), p9 = copy_of(c9);
  host.track[0] = 9;  // read at the press; current_curve stays 7
  int calls = host.is_editing_calls;
  UpdateWindow(host.panel());
  CHECK_EQ(host.command(12004), TRUE);
  CHECK_EQ(host.is_editing_calls, calls + 1);
  CHECK_EQ(rect_text(update_rect()), std::string("0,0,256,255"));  // the whole panel
  for (int i = 0; i < 256; ++i)
    if (c9[i] != p9[255 - i]) {
      CHECK_EQ(static_cast<int>(c9[i]), static_cast<int>(p9[255 - i]));
      break;
    }
  CHECK_EQ(host.command(12004), TRUE);
  CHECK_MSG(differ(copy_of(c9), p9));
  CHECK_EQ(host.command(12005), TRUE);
  for (int i = 0; i < 256; ++i)
    if (c9[i] != 255 - p9[i]) {
      CHECK_EQ(static_cast<int>(c9[i]), 255 - p9[i]);
      break;
    }
  CHECK_EQ(host.command(12005), TRUE);
  CHECK_MSG(differ(copy_of(c9), p9));
  CHECK_EQ(host.command(0xABCD0000u | 12006), TRUE);  // only the low 16 bits count
  auto identity = copy_of(nullptr);
  fill_identity(identity.data());
  CHECK_MSG(differ(copy_of(c9), identity));
  CHECK_MSG(differ(copy_of(c7), p7));
  CHECK_EQ(host.is_editing_calls, calls + 5);
  host.track[0] = 7;
  CHECK_EQ(host.command(12004), TRUE);
  CHECK_MSG(compare_bars(host.pixels(true), c7, BLACK));  // shows the flipped curve
  CHECK_EQ(c7[0], p7[255]);
}

void buttons_need_a_file_being_edited() {
  std::uint8_t* c7 = curve(7);
  fill_pattern(c7, 3);
  const auto before = bank_copy();
  host.editing = false;
  for (int id = 12004; id <= 12008; ++id) {
    const int calls = host.is_editing_calls;
    CHECK_EQ(press_with_dialogs(id, {}), FALSE);  // no dialog either
    CHECK_EQ(host.is_editing_calls, calls + 1);
  }
  CHECK_MSG(differ(bank_copy(), before));
  const int calls = host.is_editing_calls;
  for (WPARAM id : {12003u, 12009u, 0u, 12344u, 12346u}) CHECK_EQ(host.command(id), FALSE);
  auto wndproc = [](WPARAM wp) {
    return host.fp.func_WndProc(host.settings, WM_COMMAND, wp, 0, host.editp(), &host.fp);
  };
  CHECK_EQ(wndproc(12345), TRUE);  // also while no file is being edited
  CHECK_EQ(wndproc(0x00010000u | 12345), TRUE);
  CHECK_EQ(host.is_editing_calls, calls);
  host.editing = true;
  CHECK_EQ(wndproc(12006 + 0x10000), TRUE);  // the reset button, high word ignored
  CHECK_EQ(host.is_editing_calls, calls + 1);
  CHECK_EQ(c7[0], 0);
  CHECK_EQ(c7[200], 200);
}


void track_values_outside_the_bank_touch_nothing() {
  const auto before = bank_copy();
  for (int n : {51, -1, INT_MIN, INT_MAX, 1000}) {
    select_curve(n);
    CHECK_MSG(compare_bars(host.pixels(true), nullptr, BLACK));  // no curve: no bars
    host.mouse(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    host.mouse(WM_MOUSEMOVE, 200, 200, MK_LBUTTON);
    host.mouse(WM_MOUSEMOVE, -100, 300, MK_LBUTTON);
    host.mouse(WM_LBUTTONUP, 0, 0);
    host.mouse(WM_RBUTTONDOWN, 0, 0, MK_RBUTTON);
    host.mouse(WM_MOUSEMOVE, 100, 100, MK_RBUTTON);
    host.mouse(WM_RBUTTONUP, 255, 254);
    host.frame_mouse(WM_NCLBUTTONDOWN, 5, 257);
    host.mouse(WM_MOUSEMOVE, 9, 257, MK_LBUTTON);
    host.mouse(WM_LBUTTONUP, 0, 0);
    for (int id = 12004; id <= 12006; ++id) CHECK_EQ(host.command(id), TRUE);
    CHECK_EQ(press_with_dialogs(12007, {}), FALSE);
    CHECK_MSG(differ(bank_copy(), before));
    CHECK_MSG(compare_bars(host.pixels(true), nullptr, BLACK));
  }
  select_curve(7);
}

void project_round_trip() {
  for (int n = 0; n <= 50; ++n) fill_pattern(curve(n), n);
  int size = -7;
  CHECK_EQ(host.fp.func_project_save(&host.fp, host.editp(), nullptr, &size), TRUE);
  CHECK_EQ(size, PROJECT_BYTES);
  std::vector<std::uint8_t> blob(PROJECT_BYTES + 64, 0xEE);
  size = 0x5A5A;
  CHECK_EQ(host.fp.func_project_save(&host.fp, host.editp(), blob.data(), &size), TRUE);
  CHECK_EQ(size, 0x5A5A);  // left as it was
  const auto saved = bank_copy();
  CHECK_MSG(differ(std::vector<std::uint8_t>(blob.begin(), blob.begin() + PROJECT_BYTES),
                   std::vector<std::uint8_t>(saved.begin() + 256, saved.end())));
  CHECK(std::all_of(blob.begin() + PROJECT_BYTES, blob.end(), [](std::uint8_t b) { return b == 0xEE; }));

  std::memset(curve(0), 0x11, BANK_BYTES);
  CHECK_EQ(host.fp.func_project_load(&host.fp, host.editp(), blob.data(), PROJECT_BYTES), TRUE);
  auto want = saved;
  std::fill(want.begin(), want.begin() + 256, 0x11);  // curve 0 is neither saved nor restored
  CHECK_MSG(differ(bank_copy(), want));

  std::memset(curve(1), 0, 512);
  CHECK_EQ(host.fp.func_project_load(&host.fp, host.editp(), blob.data(), 256), TRUE);
  CHECK_MSG(differ(copy_of(curve(1)), copy_of(&saved[256])));
  CHECK_EQ(curve(2)[7], 0);
  std::memset(curve(1), 0, PROJECT_BYTES);
  CHECK_EQ(host.fp.func_project_load(&host.fp, host.editp(), blob.data(), 0), TRUE);
  CHECK_EQ(curve(1)[9], 0);
  CHECK_EQ(host.fp.func_project_load(&host.fp, host.editp(), blob.data(), -1), TRUE);  // 12,800 bytes
  CHECK_MSG(differ(bank_copy(), want));
  std::memset(curve(1), 0, PROJECT_BYTES);
  CHECK_EQ(host.fp.func_project_load(&host.fp, host.editp(), blob.data(), 20000), TRUE);
  CHECK_MSG(differ(bank_copy(), want));
  CHECK(blob[PROJECT_BYTES] == 0xEE);
}

void keys_go_to_the_owner() {
  CHECK(GetWindow(host.settings, GW_OWNER) == host.owner);
  host.owner_keys.clear();
  CHECK_EQ(host.send(WM_KEYDOWN, VK_F5, 0x003F0001), FALSE);  // the owner answered 1
  CHECK_EQ(host.send(WM_SYSKEYDOWN, 'S', 0x201F0001), FALSE);
  CHECK_EQ(host.owner_keys.size(), size_t{2});
  if (host.owner_keys.size() == 2) {
    CHECK_EQ(host.owner_keys[0].message, static_cast<UINT>(WM_KEYDOWN));
    CHECK_EQ(host.owner_keys[0].wparam, static_cast<WPARAM>(VK_F5));
    CHECK_EQ(host.owner_keys[0].lparam, static_cast<LPARAM>(0x003F0001));
    CHECK_EQ(host.owner_keys[1].message, static_cast<UINT>(WM_SYSKEYDOWN));
    CHECK_EQ(host.owner_keys[1].wparam, static_cast<WPARAM>('S'));
    CHECK_EQ(host.owner_keys[1].lparam, static_cast<LPARAM>(0x201F0001));
  }
  const BOOL up = host.fp.func_WndProc(host.settings, WM_KEYUP, VK_F5, 0xC03F0001, host.editp(), &host.fp);
  CHECK_EQ(up, FALSE);
  CHECK_EQ(host.owner_keys.size(), size_t{2});  // only key presses are passed on
}

void exit_then_init_again() {
  HWND p = host.panel();
  CHECK_EQ(host.fp.func_exit(&host.fp), TRUE);
  CHECK(!IsWindow(p));
  CHECK(host.panel() == nullptr);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  CHECK(GetClassInfoExA(host.module, "Qiro ToneCurve", &wc));  // the class stays registered
  if (with_lua) fill_pattern(curve(7), 5);
  const auto before = with_lua ? bank_copy() : std::vector<std::uint8_t>();
  CHECK_EQ(host.fp.func_init(&host.fp), FALSE);  // registration fails the second time
  CHECK(host.panel() == nullptr);
  if (with_lua) CHECK_MSG(differ(bank_copy(), before));  // and no reset happened
  CHECK_EQ(host.fp.func_exit(&host.fp), TRUE);
  // Without a panel the callbacks still keep to their results.
  host.editing = true;
  CHECK_EQ(host.send(WM_FILTER_EDITING_CHANGED, 0, 0), FALSE);
  if (with_lua) CHECK(all_identity());
  CHECK_EQ(host.command(12004), TRUE);
  CHECK_EQ(host.fp.func_update(&host.fp, 0), TRUE);
  CHECK_EQ(host.wrong_slot_calls, 0);  // only is_editing of the host's table was called
}

// Without Lua: the filter face alone, judged by its pixels.
void draws_without_lua() {
  select_curve(1);
  set_editing(true);
  std::uint8_t want[256];
  fill_identity(want);
  CHECK_MSG(compare_bars(host.pixels(true), want, BLACK));
  const int t = host.notifications_true;
  host.mouse(WM_LBUTTONDOWN, 10, 55, MK_LBUTTON);
  host.mouse(WM_LBUTTONUP, 10, 55);
  want[10] = 200;
  CHECK_MSG(compare_bars(host.pixels(true), want, BLACK));
  CHECK_EQ(host.notifications_true, t + 1);
  std::vector<std::uint8_t> blob(PROJECT_BYTES);
  int size = 0;
  CHECK_EQ(host.fp.func_project_save(&host.fp, host.editp(), blob.data(), &size), TRUE);
  CHECK_EQ(blob[10], 200);
  CHECK_EQ(blob[256 + 10], 10);
  CHECK(GetModuleHandleA("lua51.dll") == nullptr);
}

void module_copied_where_no_lua_is() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring dir = temp + std::wstring(L"qiro_host_no_lua_") + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(dir.c_str(), nullptr);
  const std::wstring copy = dir + L"\\qiro_tonecurve.auf";
  CHECK(CopyFileW(qiro::to_utf16(module_path).c_str(), copy.c_str(), FALSE));
  module_copy = module_path = qiro::to_utf8(copy);
  CHECK(GetModuleHandleW(L"lua51.dll") == nullptr);
  CHECK(!SearchPathW(nullptr, L"lua51.dll", nullptr, 0, nullptr, nullptr));  // else this proves nothing
}

void ansi_code_page_is_932() { CHECK_EQ(GetACP(), 932u); }

}  // namespace standin
