#include "tests/wine64/window_driver.h"

namespace host2 {

namespace {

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

void WindowDriver::freehand(const std::vector<POINT>& points) const {
  if (points.empty()) return;
  mouse(WM_LBUTTONDOWN, points.front().x, points.front().y, MK_LBUTTON);
  for (const POINT& p : points) mouse(WM_MOUSEMOVE, p.x, p.y, MK_LBUTTON);
  mouse(WM_LBUTTONUP, points.back().x, points.back().y, 0);
}

}  // namespace host2
