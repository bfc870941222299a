// The stand-in host's cases: the real module under Wine, driven with real
// window messages, read back through the panel's pixels and through the
// module's own Lua face in the same process.
//
//   stand_in_host MODULE LUA51_DLL     every case, curves read through Lua
//   stand_in_host --without-lua MODULE the module copied to a folder where no
//                                      lua51.dll can be found: the filter
//                                      face alone
//   stand_in_host MODULE LUA51_DLL --cp932
//                                      every case, in a process whose ANSI
//                                      code page must be 932 (Japanese), so
//                                      the dialogs show the real texts
//
// The cases share one loaded module and run in this order; the last one
// ends the filter (func_exit), as a host does when it closes.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/wine/check.h"
#include "tests/wine/dialog_driver.h"
#include "tests/wine/lua_face.h"
#include "tests/wine/panel_pixels.h"
#include "tests/wine/stand_in_host.h"

namespace standin {
namespace {

constexpr int EDITOR_ID = 12345;
constexpr int BANK_BYTES = 51 * 256;
constexpr int PROJECT_BYTES = 50 * 256;

LuaFace lua;
bool with_lua = true;
bool expect_cp932 = false;
std::string temp_dir;

// ---- texts ---------------------------------------------------------------

// The code page 932 bytes of a UTF-8 text, converted by the system here,
// apart from the module's own byte strings.
std::string cp932(const char* utf8) {
  wchar_t wide[256];
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 256);
  char bytes[512];
  const int m = n ? WideCharToMultiByte(932, 0, wide, -1, bytes, sizeof bytes, nullptr, nullptr) : 0;
  return m ? std::string(bytes) : std::string("<no code page 932>");
}

// What a window shows for ANSI bytes: the bytes read in the ANSI code page.
std::wstring shown(const std::string& ansi) {
  wchar_t wide[512];
  const int n = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide, 512);
  return n ? std::wstring(wide) : std::wstring();
}

std::string narrow(const std::wstring& w) {
  std::string out;
  for (wchar_t c : w) {
    char buf[8];
    std::snprintf(buf, sizeof buf, c < 128 ? "%c" : "\\u%04x", static_cast<unsigned>(c));
    out += buf;
  }
  return out;
}

#define CHECK_WEQ(a, b) CHECK_EQ(narrow(a), narrow(b))

// ---- the bank, through Lua ---------------------------------------------------

std::uint8_t* curve(std::int64_t n) { return lua.curve(n); }

std::vector<std::uint8_t> bank_copy() {
  const std::uint8_t* b = curve(0);
  return b ? std::vector<std::uint8_t>(b, b + BANK_BYTES) : std::vector<std::uint8_t>();
}

std::vector<std::uint8_t> copy_of(const std::uint8_t* c) {
  return c ? std::vector<std::uint8_t>(c, c + 256) : std::vector<std::uint8_t>(256, 0);
}

void fill_identity(std::uint8_t* c) {
  for (int i = 0; i < 256; ++i) c[i] = static_cast<std::uint8_t>(i);
}

void fill_pattern(std::uint8_t* c, int seed) {
  for (int i = 0; i < 256; ++i) c[i] = static_cast<std::uint8_t>(i * 37 + seed * 11 + 5);
}

bool all_identity() {
  const std::uint8_t* b = curve(0);
  if (!b) return false;
  for (int i = 0; i < BANK_BYTES; ++i)
    if (b[i] != (i & 255)) return false;
  return true;
}

std::string differ(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& want) {
  if (got.size() != want.size()) return "sizes " + std::to_string(got.size()) + " vs " + std::to_string(want.size());
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i])
      return "byte " + std::to_string(i) + " is " + std::to_string(got[i]) + ", want " + std::to_string(want[i]);
  return "";
}

// An independent reading of the line rule: the low end's height plus the
// truncated share of the rise, level = 255 - clamp(height).
std::uint8_t level(long long y) { return static_cast<std::uint8_t>(255 - std::clamp(y, 0LL, 255LL)); }
void ref_draw_line(std::vector<std::uint8_t>& c, long long x1, long long y1, long long x2, long long y2) {
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long long dx = x2 - x1, dy = y2 - y1;
  for (long long k = 0; k < dx; ++k)
    if (x1 + k >= 0 && x1 + k <= 255) c[x1 + k] = level(y1 + (k * dy) / dx);
  if (x2 >= 0 && x2 <= 255) c[x2] = level(y2);
}

// ---- the host's moves --------------------------------------------------------

void select_curve(int n) {
  host.track[0] = n;
  CHECK_EQ(host.fp.func_update(&host.fp, 0), TRUE);
}

void set_editing(bool on) {
  host.editing = on;
  CHECK_EQ(host.send(WM_FILTER_EDITING_CHANGED, 0, 0), FALSE);
}

void repaint_all() {
  InvalidateRect(host.panel(), nullptr, TRUE);
  UpdateWindow(host.panel());
}

RECT update_rect() {
  RECT r{};
  if (!GetUpdateRect(host.panel(), &r, FALSE)) r = RECT{0, 0, 0, 0};
  return r;
}

std::string rect_text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

std::set<Pixel> pixel_set(const std::vector<Pixel>& v) { return std::set<Pixel>(v.begin(), v.end()); }

std::set<Pixel> row_run(int y, int x_from, int x_to) {
  std::set<Pixel> s;
  for (int x = x_from; x <= x_to; ++x) s.insert({x, y});
  return s;
}

bool inside_module(const void* p) {
  const auto* base = reinterpret_cast<const std::uint8_t*>(host.module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  const auto* q = static_cast<const std::uint8_t*>(p);
  return q >= base && q < base + nt->OptionalHeader.SizeOfImage;
}

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::vector<std::uint8_t> out;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return out;
  std::uint8_t buf[4096];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got) out.insert(out.end(), buf, buf + got);
  CloseHandle(h);
  return out;
}

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD put = 0;
  if (h != INVALID_HANDLE_VALUE) {
    if (!bytes.empty()) WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    CloseHandle(h);
  }
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Nobody else holds the file open: an open without sharing succeeds.
bool not_held(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

// A button press that may show dialogs: the steps answer them.
BOOL press_with_dialogs(int id, std::vector<DialogStep> steps) {
  dialogs.arm(std::move(steps));
  const BOOL r = host.command(static_cast<WPARAM>(id));
  CHECK_MSG(dialogs.disarm());
  return r;
}

void check_file_dialog(const DialogSeen& d, const char* title_utf8) {
  CHECK(d.owner == host.settings);
  CHECK_WEQ(d.title, shown(cp932(title_utf8)));
  CHECK_EQ(d.filter.size(), size_t{2});
  if (d.filter.size() == 2) {
    CHECK_WEQ(d.filter[0], shown(cp932("トーンカーブデータ(*.tcdata)")));
    CHECK_WEQ(d.filter[1], shown(cp932("すべてのファイル(*.*)")));
  }
  CHECK_EQ(d.filter_selected, 0);
}

// ---- cases ---------------------------------------------------------------------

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
  CHECK_EQ(GetWindowLongA(p, GWL_ID), EDITOR_ID);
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

void left_click() {
  select_curve(7);
  std::uint8_t* c7 = curve(7);
  fill_identity(c7);
  repaint_all();
  const int n = host.notifications, t = host.notifications_true;
  host.mouse(WM_LBUTTONDOWN, 10, 55, MK_LBUTTON);
  auto want = copy_of(nullptr);
  fill_identity(want.data());
  want[10] = 200;
  CHECK_MSG(differ(copy_of(c7), want));
  CHECK_EQ(host.notifications, n + 1);
  CHECK_EQ(host.notifications_true, t + 1);  // func_WndProc asked the host to redraw
  CHECK(GetCapture() == host.panel());
  CHECK_EQ(rect_text(update_rect()), std::string("10,0,11,255"));  // column 10 only
  CHECK_MSG(compare_bars(host.pixels(true), c7, BLACK));
  host.mouse(WM_LBUTTONUP, 10, 55);
  CHECK(GetCapture() == nullptr);
  CHECK_EQ(host.notifications, n + 1);
}

// A click by the system's own input path (SendInput at the panel's place on
// screen), pumped through this thread's message loop.
void system_click(POINT client, DWORD down, DWORD up) {
  POINT p = client;
  ClientToScreen(host.panel(), &p);
  SetCursorPos(p.x, p.y);
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = down;
  in[1].mi.dwFlags = up;
  SendInput(2, in, sizeof(INPUT));
  const DWORD until = GetTickCount() + 300;
  MSG msg;
  while (GetTickCount() < until) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(5);
  }
}

void system_clicks_reach_only_an_enabled_panel() {
  select_curve(7);
  std::uint8_t* c7 = curve(7);
  set_editing(false);
  const int n = host.notifications;
  system_click({10, 55}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
  system_click({30, 5}, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
  CHECK(all_identity());  // a disabled panel gets no mouse input
  CHECK_EQ(host.notifications, n);
  CHECK_MSG(compare_bars(host.pixels(true), c7, GREY));
  set_editing(true);
  system_click({10, 55}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
  CHECK_EQ(c7[10], 200);
  system_click({30, 5}, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
  CHECK_EQ(c7[30], 250);
  CHECK_EQ(host.notifications, n + 2);
  CHECK(GetCapture() == nullptr);
  CHECK_MSG(compare_bars(host.pixels(true), c7, BLACK));
}

void freehand_drag_outside_the_panel() {
  std::uint8_t* c7 = curve(7);
  fill_identity(c7);
  repaint_all();
  auto want = copy_of(c7);
  host.snapshot_on_notify = true;
  const int n = host.notifications;
  host.mouse(WM_LBUTTONDOWN, 5, 100, MK_LBUTTON);
  want[5] = 155;
  struct Move {
    int x, y;
  } moves[] = {{-5, 0}, {300, 400}, {128, -20}, {-30000, 10}, {250, 254}};
  int px = 5, py = 100;
  for (const Move& m : moves) {
    host.mouse(WM_MOUSEMOVE, m.x, m.y, MK_LBUTTON);
    ref_draw_line(want, m.x, m.y, px, py);
    px = m.x;
    py = m.y;
    CHECK_MSG(differ(copy_of(c7), want));
    // Repainted at once, before the parent heard of it.
    CHECK_MSG(compare_bars(host.notify_pixels, c7, BLACK));
    CHECK_EQ(rect_text(update_rect()), std::string("0,0,0,0"));
  }
  CHECK_EQ(host.notifications, n + 1 + 5);
  host.mouse(WM_LBUTTONUP, 250, 254);
  CHECK(GetCapture() == nullptr);
  host.mouse(WM_MOUSEMOVE, 50, 50);  // no capture: nothing
  CHECK_MSG(differ(copy_of(c7), want));
  CHECK_EQ(host.notifications, n + 6);
  host.snapshot_on_notify = false;
  CHECK_MSG(compare_bars(host.pixels(true), c7, BLACK));
}

void vertical_drag_writes_previous_height() {
  std::uint8_t* c7 = curve(7);
  fill_identity(c7);
  host.mouse(WM_LBUTTONDOWN, 20, 100, MK_LBUTTON);
  CHECK_EQ(c7[20], 155);
  host.mouse(WM_MOUSEMOVE, 20, 50, MK_LBUTTON);
  CHECK_EQ(c7[20], 155);
  host.mouse(WM_MOUSEMOVE, 20, 20, MK_LBUTTON);
  CHECK_EQ(c7[20], 205);
  host.mouse(WM_LBUTTONUP, 20, 20);
  CHECK_EQ(c7[19], 19);
  CHECK_EQ(c7[21], 21);
}

void right_drag_stretches_a_line() {
  std::uint8_t* c7 = curve(7);
  fill_identity(c7);
  repaint_all();
  const PanelPixels base = host.pixels(false);
  const int n = host.notifications;
  host.mouse(WM_RBUTTONDOWN, 0, 254, MK_RBUTTON);
  CHECK(GetCapture() == host.panel());
  bool inverted = false;
  CHECK(differing(base, host.pixels(false), &inverted).empty());  // a band of length zero
  host.mouse(WM_MOUSEMOVE, 100, 10, MK_RBUTTON);
  auto band1 = pixel_set(differing(base, host.pixels(false), &inverted));
  CHECK(inverted);
  CHECK(band1.size() >= 240);
  CHECK(band1.count({100, 10}) == 1);
  CHECK(band1.count({0, 254}) == 0);  // the end point is left out
  host.mouse(WM_MOUSEMOVE, 255, 0, MK_RBUTTON);
  auto band2 = pixel_set(differing(base, host.pixels(false), &inverted));
  CHECK(inverted);
  CHECK(band2.count({255, 0}) == 1);
  CHECK(band2.count({100, 10}) == 0);  // the old band is gone
  CHECK(std::all_of(band2.begin(), band2.end(), [](const Pixel& p) {
    return std::abs(p.y - (254 - (254 * p.x) / 255)) <= 1;
  }));
  CHECK_EQ(c7[100], 100);  // moves only move the band
  CHECK_EQ(host.notifications, n);
  host.mouse(WM_RBUTTONUP, 255, 0);
  CHECK(GetCapture() == nullptr);
  CHECK_EQ(host.notifications, n + 1);
  for (int x = 0; x < 255; ++x)
    if (c7[x] != 1 + (254 * x) / 255) {
      CHECK_EQ(static_cast<int>(c7[x]), 1 + (254 * x) / 255);
      break;
    }
  CHECK_EQ(c7[255], 255);
  CHECK_MSG(compare_bars(host.pixels(false), c7, BLACK));  // band erased, bars repainted
  // A right click without moving writes one entry.
  fill_identity(c7);
  host.mouse(WM_RBUTTONDOWN, 30, 5, MK_RBUTTON);
  host.mouse(WM_RBUTTONUP, 30, 5);
  CHECK_EQ(c7[30], 250);
  CHECK_EQ(c7[29], 29);
  CHECK_EQ(c7[31], 31);
  // A right release far below the panel gives level 0 at its column.
  host.mouse(WM_RBUTTONDOWN, 40, 100, MK_RBUTTON);
  host.mouse(WM_RBUTTONUP, 60, 30000);
  CHECK_EQ(c7[60], 0);
  CHECK_EQ(c7[40], 155);
}

void band_inverts_and_a_second_band_restores() {
  std::uint8_t* c7 = curve(7);
  fill_identity(c7);
  repaint_all();
  const PanelPixels base = host.pixels(false);
  bool inverted = false;
  host.mouse(WM_RBUTTONDOWN, 10, 100, MK_RBUTTON);
  host.mouse(WM_MOUSEMOVE, 200, 100, MK_RBUTTON);
  CHECK(pixel_set(differing(base, host.pixels(false), &inverted)) == row_run(100, 11, 200));
  CHECK(inverted);
  host.mouse(WM_MOUSEMOVE, 150, 100, MK_RBUTTON);
  CHECK(pixel_set(differing(base, host.pixels(false), &inverted)) == row_run(100, 11, 150));
  CHECK(inverted);
  const int n = host.notifications;
  host.mouse(WM_LBUTTONDOWN, 150, 100, MK_LBUTTON | MK_RBUTTON);  // cancels the line
  CHECK(differing(base, host.pixels(false), &inverted).empty());
  CHECK(GetCapture() == nullptr);
  CHECK_EQ(host.notifications, n);
  CHECK(c7[150] == 150 && c7[10] == 10);
  host.mouse(WM_RBUTTONUP, 150, 100);  // freehand again: nothing
  CHECK_EQ(c7[150], 150);
  CHECK_EQ(host.notifications, n);
}

void left_release_during_a_line_keeps_line_mode() {
  std::uint8_t* c7 = curve(7);
  fill_identity(c7);
  repaint_all();
  PanelPixels base = host.pixels(false);
  bool inverted = false;
  host.mouse(WM_RBUTTONDOWN, 50, 50, MK_LBUTTON | MK_RBUTTON);
  host.mouse(WM_MOUSEMOVE, 100, 100, MK_LBUTTON | MK_RBUTTON);
  const auto band = pixel_set(differing(base, host.pixels(false), &inverted));
  CHECK(!band.empty());
  host.mouse(WM_LBUTTONUP, 100, 100, MK_RBUTTON);
  CHECK(GetCapture() == nullptr);
  host.mouse(WM_MOUSEMOVE, 150, 150, MK_RBUTTON);  // the band stays and no longer follows
  CHECK(pixel_set(differing(base, host.pixels(false), &inverted)) == band);
  CHECK_EQ(c7[150], 150);
  const int n = host.notifications;
  host.mouse(WM_RBUTTONUP, 60, 40);  // the line from the release point to the anchor
  auto want = copy_of(nullptr);
  fill_identity(want.data());
  ref_draw_line(want, 60, 40, 50, 50);
  CHECK_MSG(differ(copy_of(c7), want));
  CHECK_EQ(host.notifications, n + 1);
  CHECK_MSG(compare_bars(host.pixels(false), c7, BLACK));

  // A right press over a stale band starts a new line and leaves the old
  // band's pixels until that part of the panel is repainted.
  fill_identity(c7);
  repaint_all();
  base = host.pixels(false);
  host.mouse(WM_RBUTTONDOWN, 50, 50, MK_LBUTTON | MK_RBUTTON);
  host.mouse(WM_MOUSEMOVE, 200, 50, MK_LBUTTON | MK_RBUTTON);
  host.mouse(WM_LBUTTONUP, 200, 50, MK_RBUTTON);
  host.mouse(WM_RBUTTONDOWN, 10, 150, MK_RBUTTON);
  CHECK(pixel_set(differing(base, host.pixels(false), &inverted)) == row_run(50, 51, 200));
  host.mouse(WM_MOUSEMOVE, 20, 150, MK_RBUTTON);
  auto both = row_run(50, 51, 200);
  for (const Pixel& p : row_run(150, 11, 20)) both.insert(p);
  CHECK(pixel_set(differing(base, host.pixels(false), &inverted)) == both);
  host.mouse(WM_RBUTTONUP, 20, 150);
  for (int x = 10; x <= 20; ++x) CHECK_EQ(c7[x], 105);
  // Columns 10..20 were repainted; the old band's pixels right of them stay.
  CHECK(pixel_set(differing(render_bars(c7, BLACK), host.pixels(false), &inverted)) == row_run(50, 51, 200));
  CHECK(inverted);
  select_curve(7);  // a full repaint clears it
  CHECK_MSG(compare_bars(host.pixels(true), c7, BLACK));
}

void frame_messages() {
  std::uint8_t* c7 = curve(7);
  fill_identity(c7);
  repaint_all();
  int n = host.notifications;
  host.frame_mouse(WM_NCLBUTTONDOWN, 0, 257);  // on the bottom frame, screen coordinates
  CHECK(GetCapture() == host.panel());
  CHECK_EQ(c7[0], 0 + 0);  // identity entry 0 is 0 anyway: check a neighbour too
  CHECK_EQ(c7[3], 3);
  CHECK_EQ(host.notifications, n);  // nothing written until the mouse moves
  host.mouse(WM_MOUSEMOVE, 3, 257, MK_LBUTTON);
  for (int x = 0; x <= 3; ++x) CHECK_EQ(c7[x], 0);  // level 0 from below the client area
  CHECK_EQ(c7[4], 4);
  CHECK_EQ(host.notifications, n + 1);
  CHECK_MSG(compare_bars(host.pixels(false), c7, BLACK));
  host.mouse(WM_LBUTTONUP, 3, 257);
  CHECK(GetCapture() == nullptr);

  // A right press on the frame: capture and line mode, but no band yet.
  fill_identity(c7);
  repaint_all();
  PanelPixels base = host.pixels(false);
  bool inverted = false;
  host.frame_mouse(WM_NCRBUTTONDOWN, -2, 10);
  CHECK(GetCapture() == host.panel());
  CHECK(differing(base, host.pixels(false), &inverted).empty());
  host.mouse(WM_MOUSEMOVE, 30, 40, MK_RBUTTON);
  CHECK(!differing(base, host.pixels(false), &inverted).empty());
  CHECK(inverted);
  n = host.notifications;
  host.mouse(WM_RBUTTONUP, 30, 40);
  auto want = copy_of(nullptr);
  fill_identity(want.data());
  ref_draw_line(want, 30, 40, -2, 10);
  CHECK_MSG(differ(copy_of(c7), want));
  CHECK_EQ(c7[0], 244);
  CHECK_EQ(host.notifications, n + 1);
  CHECK_MSG(compare_bars(host.pixels(false), c7, BLACK));

  // A left press on the frame cancels a line.
  fill_identity(c7);
  repaint_all();
  base = host.pixels(false);
  host.mouse(WM_RBUTTONDOWN, 100, 100, MK_RBUTTON);
  host.mouse(WM_MOUSEMOVE, 150, 120, MK_RBUTTON);
  n = host.notifications;
  host.frame_mouse(WM_NCLBUTTONDOWN, 255, 256);
  CHECK(GetCapture() == nullptr);
  CHECK(differing(base, host.pixels(false), &inverted).empty());
  CHECK_EQ(c7[150], 150);
  CHECK_EQ(host.notifications, n);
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
  CHECK_EQ(wndproc(EDITOR_ID), TRUE);  // also while no file is being edited
  CHECK_EQ(wndproc(0x00010000u | EDITOR_ID), TRUE);
  CHECK_EQ(host.is_editing_calls, calls);
  host.editing = true;
  CHECK_EQ(wndproc(12006 + 0x10000), TRUE);  // the reset button, high word ignored
  CHECK_EQ(host.is_editing_calls, calls + 1);
  CHECK_EQ(c7[0], 0);
  CHECK_EQ(c7[200], 200);
}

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

std::string module_path;  // the module the host loads
std::string module_copy;  // its copy in a folder without Lua, when made

void module_copied_where_no_lua_is() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string dir = std::string(temp) + "qiro_host_no_lua_" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(dir.c_str(), nullptr);
  module_copy = dir + "\\qiro_tonecurve.auf";
  CHECK(CopyFileA(module_path.c_str(), module_copy.c_str(), FALSE));
  module_path = module_copy;
  CHECK(GetModuleHandleA("lua51.dll") == nullptr);
  CHECK(!SearchPathA(nullptr, "lua51.dll", nullptr, 0, nullptr, nullptr));  // else this proves nothing
}

void ansi_code_page_is_932() { CHECK_EQ(GetACP(), 932u); }

std::string dir_of(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace
}  // namespace standin

int main(int argc, char** argv) {
  using namespace standin;
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::string lua_dll;
  if (argc == 3 && std::string(argv[1]) == "--without-lua") {
    with_lua = false;
    module_path = argv[2];
  } else if (argc == 3 || (argc == 4 && std::string(argv[3]) == "--cp932")) {
    module_path = argv[1];
    lua_dll = argv[2];
    expect_cp932 = argc == 4;
  } else {
    std::fprintf(stderr, "usage: stand_in_host MODULE LUA51_DLL [--cp932] | --without-lua MODULE\n");
    return 2;
  }
  if (!with_lua) run_case("module_copied_where_no_lua_is", module_copied_where_no_lua_is);
  std::string err = host.load(module_path);
  if (err.empty()) err = host.create_windows();
  if (err.empty() && with_lua && !lua.open(lua_dll, dir_of(module_path), &err)) err = "Lua face: " + err;
  if (!err.empty()) {
    std::printf("FAIL setup: %s\n", err.c_str());
    std::printf("0 passed, 1 failed\n");
    return 1;
  }
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  temp_dir = std::string(temp) + "qiro_host_" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(temp_dir.c_str(), nullptr);

  if (expect_cp932) run_case("ansi_code_page_is_932", ansi_code_page_is_932);
  run_case("descriptor", descriptor);
  run_case("init_creates_disabled_panel", init_creates_disabled_panel);
  if (with_lua) {
    run_case("one_bank_for_panel_and_scripts", one_bank_for_panel_and_scripts);
    run_case("update_selects_curve", update_selects_curve);
    run_case("editing_state_message", editing_state_message);
    run_case("left_click", left_click);
    run_case("system_clicks_reach_only_an_enabled_panel", system_clicks_reach_only_an_enabled_panel);
    run_case("freehand_drag_outside_the_panel", freehand_drag_outside_the_panel);
    run_case("vertical_drag_writes_previous_height", vertical_drag_writes_previous_height);
    run_case("right_drag_stretches_a_line", right_drag_stretches_a_line);
    run_case("band_inverts_and_a_second_band_restores", band_inverts_and_a_second_band_restores);
    run_case("left_release_during_a_line_keeps_line_mode", left_release_during_a_line_keeps_line_mode);
    run_case("frame_messages", frame_messages);
    run_case("buttons_act_on_the_track_value", buttons_act_on_the_track_value);
    run_case("buttons_need_a_file_being_edited", buttons_need_a_file_being_edited);
    run_case("save_button_writes_the_current_curve", save_button_writes_the_current_curve);
    run_case("load_button_reads_into_the_current_curve", load_button_reads_into_the_current_curve);
    run_case("files_need_a_user_curve", files_need_a_user_curve);
    run_case("track_values_outside_the_bank_touch_nothing", track_values_outside_the_bank_touch_nothing);
    run_case("project_round_trip", project_round_trip);
    run_case("keys_go_to_the_owner", keys_go_to_the_owner);
  } else {
    run_case("draws_without_lua", draws_without_lua);
  }
  run_case("exit_then_init_again", exit_then_init_again);

  DestroyWindow(host.settings);
  DestroyWindow(host.owner);
  const std::string a = temp_dir + "\\a.tcdata";
  DeleteFileA(a.c_str());
  RemoveDirectoryA(temp_dir.c_str());
  if (!module_copy.empty()) {
    FreeLibrary(host.module);
    DeleteFileA(module_copy.c_str());
    RemoveDirectoryA(dir_of(module_copy).c_str());
  }
  return finish();
}
