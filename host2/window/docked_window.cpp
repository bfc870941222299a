#include "host2/window/docked_window.h"

#include <iterator>
#include <string>

#include "curves/curve_bank.h"
#include "host/panel_logic/panel_logic.h"
#include "host2/bank_guard.h"
#include "host2/window/curve_file_dialogs.h"
#include "host2/edit_history.h"
#include "host2/effect_touch.h"
#include "host2/guarded_panel.h"
#include "host2/history_keys.h"
#include "host2/host_handles.h"
#include "host2/number_bar.h"
#include "host2/stroke_redraw.h"
#include "host2/window_layout.h"
#include "host2/window_texts.h"

namespace qiro::host2 {

namespace {

static_assert(SCROLL_LINE_LEFT == SB_LINELEFT && SCROLL_THUMB_TRACK == SB_THUMBTRACK && SCROLL_RIGHT == SB_RIGHT);
static_assert(std::size(texts::buttons) == WINDOW_BUTTONS);

enum Button { FLIP_LEFT_RIGHT, FLIP_UP_DOWN, RESET, LOAD, SAVE, UNDO, REDO };

struct Controls {
  HWND window = nullptr;
  HWND number_label = nullptr;
  HWND number_bar = nullptr;
  HWND number_value = nullptr;
  HWND buttons[WINDOW_BUTTONS] = {};
  HWND panel = nullptr;
};
Controls controls;
HPEN black_pen = nullptr;
HPEN grey_pen = nullptr;
GuardedPanel guarded_panel;
StrokeRedraw stroke_redraw;
HistoryKeys history_keys;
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

LRESULT panel_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Win32PanelWindow window(hwnd);
  return guarded_panel.handle(window, message, lparam) ? 0 : DefWindowProcW(hwnd, message, wparam, lparam);
}

bool key_held(int key) { return GetKeyState(key) < 0; }

// The history's keys work as its buttons do; any other key goes to the
// parent, on its way to the host.
LRESULT panel_key_down(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const HistoryKey asked = history_keys.key_down(static_cast<unsigned>(wparam), key_held(VK_CONTROL),
                                                 key_held(VK_SHIFT), key_held(VK_MENU));
  if (asked == HistoryKey::none) return SendMessageW(GetParent(hwnd), message, wparam, lparam);
  const int button = asked == HistoryKey::undo ? UNDO : REDO;
  SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(BUTTON_FIRST_ID + button, BN_CLICKED), 0);
  return 0;
}

LRESULT CALLBACK panel_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT:
      paint_panel(hwnd);
      return 0;
    case WM_CAPTURECHANGED:
      SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(EDITOR_ID, PANEL_CAPTURE_ENDED), 0);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
      SetFocus(hwnd);  // the history's keys work from here on
      return panel_message(hwnd, message, wparam, lparam);
    case WM_KEYDOWN:
      return panel_key_down(hwnd, message, wparam, lparam);
    case WM_CHAR:
      return history_keys.take_char() ? 0 : SendMessageW(GetParent(hwnd), message, wparam, lparam);
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
      return SendMessageW(GetParent(hwnd), message, wparam, lparam);
    default:
      return panel_message(hwnd, message, wparam, lparam);
  }
}

void show_number() {
  const std::wstring text = std::to_wstring(current_curve);
  SetWindowTextW(controls.number_value, text.c_str());
}

// Curve `number` in the number bar and the panel.
void show_curve(int number) {
  SetScrollPos(controls.number_bar, SB_CTL, number, TRUE);
  if (number == current_curve) return;
  current_curve = number;  // only this thread reads or writes it
  show_number();
  InvalidateRect(controls.panel, nullptr, TRUE);
}

void place(HWND control, const ControlRect& r) { MoveWindow(control, r.x, r.y, r.width, r.height, TRUE); }

void lay_out(int width, int height) {
  const int frame_x = GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXBORDER);
  const int frame_y = GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYBORDER);
  const WindowLayout l = layout_window(width, height, frame_x, frame_y);
  place(controls.number_label, l.number_label);
  place(controls.number_bar, l.number_bar);
  place(controls.number_value, l.number_value);
  for (int i = 0; i < WINDOW_BUTTONS; ++i) place(controls.buttons[i], l.buttons[i]);
  place(controls.panel, l.panel);
}

void select_number(int code) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_POS | SIF_TRACKPOS;
  GetScrollInfo(controls.number_bar, SB_CTL, &info);
  guarded_panel.finish_edit();  // an edit never spans two curves
  show_curve(scrolled_number(code, current_curve, info.nTrackPos));
}

// A write of curve n as one step of the history.
template <typename Write>
bool write_button_step(std::int32_t n, Write write) {
  ExclusiveBankAccess exclusive;
  return write_step(exclusive, n, [&] { write(exclusive); });
}

// The curve the button wrote, or -1 when it wrote none.
std::int32_t button_write(HWND window, int button) {
  const std::int32_t n = current_curve;
  switch (button) {
    case FLIP_LEFT_RIGHT: return write_button_step(n, [n](auto& hold) { write_reverse(hold, n); }) ? n : -1;
    case FLIP_UP_DOWN: return write_button_step(n, [n](auto& hold) { write_invert(hold, n); }) ? n : -1;
    case RESET: return write_button_step(n, [n](auto& hold) { write_reset(hold, n); }) ? n : -1;
    case LOAD: {
      std::uint8_t bytes[CURVE_SIZE];
      std::size_t count = 0;
      if (!load_curve_dialog(window, bytes, &count)) return -1;
      return write_button_step(n, [&](auto& hold) { write_curve(hold, n, bytes, count); }) ? n : -1;
    }
    case SAVE:
      save_curve_dialog(window, n);
      return -1;
    default: {
      if (GetCapture() == controls.panel) return -1;  // not in the middle of a stroke
      guarded_panel.finish_edit();
      ExclusiveBankAccess exclusive;
      return button == UNDO ? undo_step(exclusive) : redo_step(exclusive);
    }
  }
}

void press(HWND window, int button) {
  const std::int32_t written = button_write(window, button);
  // Keys go back to the host after a click; the history's keys keep the panel's.
  if (GetFocus() != controls.panel) SetFocus(nullptr);
  if (written < 0) return;
  show_curve(written);
  InvalidateRect(controls.panel, nullptr, TRUE);
  request_redraw();
}

LRESULT command(HWND window, WPARAM wparam) {
  const int id = LOWORD(wparam), code = HIWORD(wparam);
  if (id >= BUTTON_FIRST_ID && id < BUTTON_FIRST_ID + WINDOW_BUTTONS) {
    if (code == BN_CLICKED) press(window, id - BUTTON_FIRST_ID);
    return 0;
  }
  if (id != EDITOR_ID) return 0;
  const bool due = code == PANEL_CHANGED ? stroke_redraw.changed(GetCapture() == controls.panel)
                                         : stroke_redraw.capture_ended();
  if (!due) return 0;
  guarded_panel.finish_edit();
  request_redraw();
  return 0;
}

// The panel's keys that are not the history's go to the host's window that
// took ours in, as the panel would hand them to its parent.
LRESULT pass_key(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  HWND host = GetParent(window);
  return host ? SendMessageW(host, message, wparam, lparam) : DefWindowProcW(window, message, wparam, lparam);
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
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
      return pass_key(window, message, wparam, lparam);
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
  controls.number_label = child(L"STATIC", translated(texts::number_label), SS_CENTERIMAGE, -1, instance);
  controls.number_bar = child(L"SCROLLBAR", nullptr, SBS_HORZ, NUMBER_BAR_ID, instance);
  controls.number_value = child(L"STATIC", nullptr, SS_CENTERIMAGE | SS_RIGHT, -1, instance);
  for (int i = 0; i < WINDOW_BUTTONS; ++i)
    controls.buttons[i] = child(L"BUTTON", translated(texts::buttons[i]), BS_PUSHBUTTON, BUTTON_FIRST_ID + i, instance);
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
