#include "effect_controls.h"

#include <commctrl.h>

#include <cmath>
#include <cstdio>

#include "files/window_text.h"
#include "preview/window_class.h"

namespace qiro::preview {

namespace {

constexpr int kRowHeight = 30;
constexpr int kWidth = 320;
constexpr int kCheckId = 200;
const char kClass[] = "QiroPreviewEffect";

// A track's bar counts steps from its minimum.
int steps_of(const AnmTrack& t, double v) { return static_cast<int>(std::lround((v - t.min) / t.step)); }

}  // namespace

bool EffectControls::create(HWND owner, AnmEffect& effect, int x, int y, std::function<void()> on_change) {
  effect_ = &effect;
  on_change_ = std::move(on_change);
  HINSTANCE self = GetModuleHandleA(nullptr);
  if (!register_window_class(kClass, proc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1))) return false;
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
  RECT r{0, 0, kWidth, kRowHeight * (ANM_TRACKS + 1) + 8};
  AdjustWindowRect(&r, style, FALSE);
  window_ = CreateWindowExA(WS_EX_TOOLWINDOW, kClass, "", style, x, y, r.right - r.left, r.bottom - r.top, owner,
                            nullptr, self, this);
  if (!window_) return false;
  // The names are UTF-8 (read from Shift_JIS): set through the wide calls.
  qiro::set_window_text(window_, effect.name);
  auto child = [&](const char* cls, const char* text, DWORD s, int cx, int cy, int w, int h, int id) {
    return create_child(window_, cls, text, s, cx, cy, w, h, id);
  };
  int row = 0;
  for (int k = 0; k < ANM_TRACKS; ++k) {
    const AnmTrack& t = effect.track[k];
    if (!t.declared) continue;
    const int top = 8 + kRowHeight * row++;
    qiro::set_window_text(child("STATIC", "", SS_LEFT, 8, top + 4, 80, 18, -1), t.name);
    bars_[k] = child(TRACKBAR_CLASSA, "", TBS_HORZ | TBS_NOTICKS, 88, top, 170, 26, 100 + k);
    SendMessageA(bars_[k], TBM_SETRANGEMIN, FALSE, 0);
    SendMessageA(bars_[k], TBM_SETRANGEMAX, FALSE, steps_of(t, t.max));
    SendMessageA(bars_[k], TBM_SETPOS, TRUE, steps_of(t, t.value));
    values_[k] = child("STATIC", "", SS_RIGHT, 262, top + 4, 50, 18, -1);
    show_value(k);
  }
  if (effect.check.declared) {
    check_ = child("BUTTON", "", BS_AUTOCHECKBOX, 8, 8 + kRowHeight * row, 300, 22, kCheckId);
    qiro::set_window_text(check_, effect.check.name);
    SendMessageA(check_, BM_SETCHECK, effect.check.value ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  return true;
}

void EffectControls::destroy() {
  if (window_) DestroyWindow(window_);
  window_ = nullptr;
}

void EffectControls::show_value(int k) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", effect_->track[k].value);
  SetWindowTextA(values_[k], text);
}

void EffectControls::track_moved(HWND bar) {
  for (int k = 0; k < ANM_TRACKS; ++k) {
    if (!bar || bars_[k] != bar) continue;
    AnmTrack& t = effect_->track[k];
    const int pos = static_cast<int>(SendMessageA(bar, TBM_GETPOS, 0, 0));
    const double v = std::fmin(t.max, t.min + pos * t.step);
    if (v == t.value) return;
    t.value = v;
    show_value(k);
    on_change_();
  }
}

LRESULT CALLBACK EffectControls::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = window_object<EffectControls>(hwnd, msg, lp);
  switch (msg) {
    case WM_HSCROLL:
      if (self) self->track_moved(reinterpret_cast<HWND>(lp));
      return 0;
    case WM_COMMAND:
      if (self && LOWORD(wp) == kCheckId && HIWORD(wp) == BN_CLICKED) {
        self->effect_->check.value = SendMessageA(self->check_, BM_GETCHECK, 0, 0) == BST_CHECKED;
        self->on_change_();
      }
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

}  // namespace qiro::preview
