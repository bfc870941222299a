// The curve editor panel by mouse messages: presses, moves and releases sent
// to the panel window (frame ones in screen coordinates), a few clicks
// through the system's input path, and the painted pixels read back.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "tests/wine/cases.h"
#include "tests/wine/host_support.h"

namespace standin {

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

namespace {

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

}  // namespace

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

}  // namespace standin
