#include "tests/wine64/window_driver.h"

namespace host2 {

namespace {

// Handles this thread's messages for a while: input sent through the
// system arrives in its own time.
void settle() {
  const DWORD until = GetTickCount() + 150;
  MSG msg;
  while (GetTickCount() < until) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  }
}

void send_mouse(DWORD flags) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  SendInput(1, &in, sizeof in);
  settle();
}

struct Search {
  int id;
  HWND found;
};

BOOL CALLBACK match_id(HWND child, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  if (GetDlgCtrlID(child) != s->id) return TRUE;
  s->found = child;
  return FALSE;
}

}  // namespace

HWND find_control(HWND window, int id) {
  Search s{id, nullptr};
  EnumChildWindows(window, match_id, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

void WindowDriver::select_curve(int n) const {
  HWND bar = find_control(window_, kCurveNumberId);
  SetScrollPos(bar, SB_CTL, n, TRUE);
  SendMessageW(GetParent(bar), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, n), reinterpret_cast<LPARAM>(bar));
  SendMessageW(GetParent(bar), WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(bar));
}

void WindowDriver::click_button(int id) const { SendMessageW(find_control(window_, id), BM_CLICK, 0, 0); }

void WindowDriver::mouse(UINT message, int x, int y, WPARAM keys) const {
  SendMessageW(panel(), message, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void WindowDriver::frame_mouse(UINT message, int x, int y) const {
  POINT p{x, y};
  ClientToScreen(panel(), &p);
  SendMessageW(panel(), message, HTBORDER, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

void WindowDriver::line(int x0, int y0, int x1, int y1) const {
  mouse(WM_RBUTTONDOWN, x0, y0, MK_RBUTTON);
  mouse(WM_MOUSEMOVE, (x0 + x1) / 2, (y0 + y1) / 2, MK_RBUTTON);
  mouse(WM_MOUSEMOVE, x1, y1, MK_RBUTTON);
  mouse(WM_RBUTTONUP, x1, y1, 0);
}

void WindowDriver::real_freehand(const std::vector<POINT>& points) const {
  if (points.empty()) return;
  auto move_to = [&](POINT p) {
    ClientToScreen(panel(), &p);
    SetCursorPos(p.x, p.y);
    send_mouse(MOUSEEVENTF_MOVE);  // no distance: a move reported where the cursor is
  };
  move_to(points.front());
  send_mouse(MOUSEEVENTF_LEFTDOWN);
  for (const POINT& p : points) move_to(p);
  send_mouse(MOUSEEVENTF_LEFTUP);
}

void press_keys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> in;
  for (WORD k : keys) {
    INPUT i = {};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = k;
    in.push_back(i);
  }
  for (auto k = keys.end(); k != keys.begin();) {
    INPUT i = {};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = *--k;
    i.ki.dwFlags = KEYEVENTF_KEYUP;
    in.push_back(i);
  }
  SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
  settle();
}

void WindowDriver::freehand(const std::vector<POINT>& points) const {
  if (points.empty()) return;
  mouse(WM_LBUTTONDOWN, points.front().x, points.front().y, MK_LBUTTON);
  for (const POINT& p : points) mouse(WM_MOUSEMOVE, p.x, p.y, MK_LBUTTON);
  mouse(WM_LBUTTONUP, points.back().x, points.back().y, 0);
}

}  // namespace host2
