#include "host2/docked_window.h"

#include <string>

#include "curves/curve_bank.h"
#include "host/panel_logic/panel_logic.h"
#include "host2/bank_guard.h"
#include "host2/curve_file_dialogs.h"
#include "host2/deferred_panel_window.h"
#include "host2/effect_touch.h"
#include "host2/number_bar.h"
#include "host2/stroke_redraw.h"
#include "host2/window_layout.h"
#include "host2/window_texts.h"

namespace qiro::host2 {

namespace {

static_assert(SCROLL_LINE_LEFT == SB_LINELEFT && SCROLL_THUMB_TRACK == SB_THUMBTRACK && SCROLL_RIGHT == SB_RIGHT);

struct Controls {
  HWND window = nullptr;
  HWND number_label = nullptr;
  HWND number_bar = nullptr;
  HWND number_value = nullptr;
  HWND buttons[5] = {};
  HWND panel = nullptr;
};
Controls controls;
HPEN black_pen = nullptr;
HPEN grey_pen = nullptr;
PanelLogic panel_logic;
StrokeRedraw stroke_redraw;
EditHandle* edit_handle = nullptr;
unsigned redraw_revision = 0;

// PanelLogic's window operations on the panel, with wide calls.
class Win32PanelWindow final : public PanelWindow {
 public:
  explicit Win32PanelWindow(HWND hwnd) : hwnd_(hwnd) {}
  void set_capture() override { SetCapture(hwnd_); }
  void release_capture() override { ReleaseCapture(); }
  bool has_capture() override { return GetCapture() == hwnd_; }
  PanelPoint screen_to_client(PanelPoint screen) override {
    POINT p{screen.x, screen.y};
    ScreenToClient(hwnd_, &p);
    return {p.x, p.y};
  }
  void invert_segments(const PanelSegment* segments, int count) override {
    HDC dc = GetDC(hwnd_);
    if (!dc) return;
    SetROP2(dc, R2_NOT);
    for (int i = 0; i < count; ++i) {
      MoveToEx(dc, segments[i].from.x, segments[i].from.y, nullptr);
      LineTo(dc, segments[i].to.x, segments[i].to.y);
    }
    ReleaseDC(hwnd_, dc);
  }
  void invalidate(PanelRect r) override {
    const RECT rect{r.left, r.top, r.right, r.bottom};
    InvalidateRect(hwnd_, &rect, TRUE);
  }
  void update_window() override { UpdateWindow(hwnd_); }
  void notify_parent() override {
    SendMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(EDITOR_ID, PANEL_CHANGED), 0);
  }

 private:
  HWND hwnd_;
};

class Win32PanelCanvas final : public PanelCanvas {
 public:
  explicit Win32PanelCanvas(HDC dc) : dc_(dc) {}
  void select_pen(Pen pen) override { SelectObject(dc_, pen == Pen::black ? black_pen : grey_pen); }
  void move_to(std::int32_t x, std::int32_t y) override { MoveToEx(dc_, x, y, nullptr); }
  void line_to(std::int32_t x, std::int32_t y) override { LineTo(dc_, x, y); }

 private:
  HDC dc_;
};

// One edit section per stroke or button: the host takes it as one undo step.
void redraw_edit(EditSection* edit) { touch_effects(edit, redraw_revision); }
void request_redraw() {
  if (!edit_handle || !edit_handle->call_edit_section) return;
  redraw_revision ^= 1u;  // a value other than the last one written
  edit_handle->call_edit_section(redraw_edit);
}

void paint_panel(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc) {
    std::uint8_t curve[CURVE_SIZE];
    copy_curve(current_curve, curve);
    Win32PanelCanvas canvas(dc);
    paint_curve(canvas, IsWindowEnabled(hwnd) != FALSE, curve_data(current_curve) ? curve : nullptr);
  }
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK panel_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT:
      paint_panel(hwnd);
      return 0;
    case WM_CAPTURECHANGED:
      SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(EDITOR_ID, PANEL_CAPTURE_ENDED), 0);
      return 0;
    default: {
      Win32PanelWindow window(hwnd);
      DeferredPanelWindow deferred(window);
      bool handled;
      {
        ExclusiveBankAccess exclusive;
        handled = panel_logic.handle(deferred, message, lparam);
      }
      deferred.replay();
      return handled ? 0 : DefWindowProcW(hwnd, message, wparam, lparam);
    }
  }
}

void show_number() {
  const std::wstring text = std::to_wstring(current_curve);
  SetWindowTextW(controls.number_value, text.c_str());
}

void place(HWND control, const ControlRect& r) { MoveWindow(control, r.x, r.y, r.width, r.height, TRUE); }

void lay_out(int width, int height) {
  const int frame_x = GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXBORDER);
  const int frame_y = GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYBORDER);
  const WindowLayout l = layout_window(width, height, frame_x, frame_y);
  place(controls.number_label, l.number_label);
  place(controls.number_bar, l.number_bar);
  place(controls.number_value, l.number_value);
  for (int i = 0; i < 5; ++i) place(controls.buttons[i], l.buttons[i]);
  place(controls.panel, l.panel);
}

void select_number(int code) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_POS | SIF_TRACKPOS;
  GetScrollInfo(controls.number_bar, SB_CTL, &info);
  const int number = scrolled_number(code, current_curve, info.nTrackPos);
  SetScrollPos(controls.number_bar, SB_CTL, number, TRUE);
  if (number == current_curve) return;
  current_curve = number;  // only this thread reads or writes it
  show_number();
  InvalidateRect(controls.panel, nullptr, TRUE);
}

// Buttons 0..4: flip left-right, flip up-down, reset, load, save.
void press(HWND window, int button) {
  const std::int32_t n = current_curve;
  bool changed = true;
  switch (button) {
    case 0: { ExclusiveBankAccess exclusive; reverse_curve(n); } break;
    case 1: { ExclusiveBankAccess exclusive; invert_curve(n); } break;
    case 2: { ExclusiveBankAccess exclusive; reset_curve(n); } break;
    case 3: changed = load_curve_dialog(window, n); break;
    default: save_curve_dialog(window, n); changed = false; break;
  }
  SetFocus(nullptr);  // keys go back to the host
  if (!changed) return;
  InvalidateRect(controls.panel, nullptr, TRUE);
  request_redraw();
}

LRESULT command(HWND window, WPARAM wparam) {
  const int id = LOWORD(wparam), code = HIWORD(wparam);
  if (id >= BUTTON_FIRST_ID && id < BUTTON_FIRST_ID + 5) {
    if (code == BN_CLICKED) press(window, id - BUTTON_FIRST_ID);
    return 0;
  }
  if (id != EDITOR_ID) return 0;
  const bool due = code == PANEL_CHANGED ? stroke_redraw.changed(GetCapture() == controls.panel)
                                         : stroke_redraw.capture_ended();
  if (due) request_redraw();
  return 0;
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      lay_out(LOWORD(lparam), HIWORD(lparam));
      return 0;
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lparam) == controls.number_bar) select_number(LOWORD(wparam));
      return 0;
    case WM_COMMAND:
      return command(window, wparam);
    case WM_DESTROY:
      controls = Controls{};
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

bool register_class(HINSTANCE instance, const wchar_t* name, WNDPROC proc, int background) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_HREDRAW | CS_VREDRAW;  // no double clicks
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = static_cast<HCURSOR>(LoadImageW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */, IMAGE_CURSOR,
                                               0, 0, LR_SHARED | LR_DEFAULTSIZE));
  wc.hbrBackground = background == WHITE_BRUSH ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))
                                               : reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = name;
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND child(const wchar_t* cls, const wchar_t* text, DWORD style, int id, HINSTANCE instance, DWORD ex_style = 0) {
  return CreateWindowExW(ex_style, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, controls.window,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
}

}  // namespace

HWND create_docked_window(HINSTANCE instance) {
  if (controls.window) return controls.window;
  if (!register_class(instance, texts::window_class, window_proc, -1) ||
      !register_class(instance, texts::panel_class, panel_proc, WHITE_BRUSH))
    return nullptr;
  if (!black_pen) black_pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  if (!grey_pen) grey_pen = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
  controls.window = CreateWindowExW(0, texts::window_class, texts::window_name, WS_POPUP | WS_CLIPCHILDREN, 0, 0,
                                    320, 400, nullptr, nullptr, instance, nullptr);
  if (!controls.window) return nullptr;
  current_curve = FIRST_NUMBER;
  controls.number_label = child(L"STATIC", texts::number_label, SS_CENTERIMAGE, -1, instance);
  controls.number_bar = child(L"SCROLLBAR", nullptr, SBS_HORZ, NUMBER_BAR_ID, instance);
  controls.number_value = child(L"STATIC", nullptr, SS_CENTERIMAGE | SS_RIGHT, -1, instance);
  for (int i = 0; i < 5; ++i)
    controls.buttons[i] = child(L"BUTTON", texts::buttons[i], BS_PUSHBUTTON, BUTTON_FIRST_ID + i, instance);
  controls.panel = child(texts::panel_class, nullptr, WS_BORDER, EDITOR_ID, instance, WS_EX_CLIENTEDGE);
  SetScrollRange(controls.number_bar, SB_CTL, FIRST_NUMBER, LAST_NUMBER, FALSE);
  SetScrollPos(controls.number_bar, SB_CTL, current_curve, FALSE);
  show_number();
  // Like the host's own windows: the GUI font, not the system one.
  const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  for (HWND c : {controls.number_label, controls.number_value})
    SendMessageW(c, WM_SETFONT, font, FALSE);
  for (HWND c : controls.buttons) SendMessageW(c, WM_SETFONT, font, FALSE);
  RECT rc{};
  GetClientRect(controls.window, &rc);
  lay_out(rc.right, rc.bottom);
  return controls.window;
}

void set_edit_handle(EditHandle* handle) { edit_handle = handle; }

void invalidate_docked_panel() {
  if (controls.panel) InvalidateRect(controls.panel, nullptr, TRUE);
}

void destroy_docked_window(HINSTANCE instance) {
  HWND window = controls.window;
  if (window && IsWindow(window) && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
    DestroyWindow(window);
  if (!controls.window) {
    UnregisterClassW(texts::panel_class, instance);
    UnregisterClassW(texts::window_class, instance);
    // No panel is left to paint with them.
    for (HPEN* pen : {&black_pen, &grey_pen})
      if (*pen && DeleteObject(*pen)) *pen = nullptr;
  }
  edit_handle = nullptr;
}

}  // namespace qiro::host2
