#include "host/editor_panel.h"

#include <type_traits>

#include "curves/curve_bank.h"
#include "host/host_texts.h"
#include "host/panel_logic/panel_logic.h"

namespace qiro {

namespace {

constexpr DWORD PANEL_STYLE = WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_BORDER;
constexpr DWORD PANEL_EX_STYLE = WS_EX_CLIENTEDGE;
static_assert(sizeof(WNDCLASSEXA) == 48);
static_assert(PANEL_WM_PAINT == WM_PAINT && PANEL_WM_NCLBUTTONDOWN == WM_NCLBUTTONDOWN &&
              PANEL_WM_NCRBUTTONDOWN == WM_NCRBUTTONDOWN && PANEL_WM_MOUSEMOVE == WM_MOUSEMOVE &&
              PANEL_WM_LBUTTONDOWN == WM_LBUTTONDOWN && PANEL_WM_LBUTTONUP == WM_LBUTTONUP &&
              PANEL_WM_RBUTTONDOWN == WM_RBUTTONDOWN && PANEL_WM_RBUTTONUP == WM_RBUTTONUP);

// Owns one pen; null holds nothing. Never releases on its own: the pens
// live as long as the module.
class PenHandle {
 public:
  constexpr PenHandle() = default;
  bool create(COLORREF colour) {
    if (pen_) {
      if (!DeleteObject(pen_)) return false;
      pen_ = nullptr;
    }
    pen_ = CreatePen(PS_SOLID, 1, colour);
    return pen_ != nullptr;
  }
  HPEN get() const { return pen_; }

 private:
  HPEN pen_ = nullptr;
};

// Owns the panel window; null holds nothing. Created once, without
// releasing first; forgets the handle only when destroying it worked.
class PanelWindowHandle {
 public:
  constexpr PanelWindowHandle() = default;
  bool create(HWND parent, HINSTANCE instance, int x, int y, int w, int h) {
    hwnd_ = CreateWindowExA(PANEL_EX_STYLE, sjis::panel_class, nullptr, PANEL_STYLE, x, y, w, h,
                            parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(EDITOR_ID)),
                            instance, nullptr);
    return hwnd_ != nullptr;
  }
  void destroy() {
    if (DestroyWindow(hwnd_)) hwnd_ = nullptr;
  }
  HWND get() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

// The panel's static state: nothing here runs at module load.
constinit PanelWindowHandle panel_window;
constinit PenHandle black_pen;
constinit PenHandle grey_pen;
constinit PanelLogic panel_logic;
static_assert(std::is_trivially_destructible_v<PanelWindowHandle> &&
              std::is_trivially_destructible_v<PenHandle> &&
              std::is_trivially_destructible_v<PanelLogic>,
              "nothing to do at module unload");

// PanelLogic's window operations on the panel window `hwnd`.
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
    SendMessageA(GetParent(hwnd_), WM_COMMAND, static_cast<WPARAM>(EDITOR_ID), 0);
  }

 private:
  HWND hwnd_;
};

// Painting's drawing operations on a paint DC.
class Win32PanelCanvas final : public PanelCanvas {
 public:
  explicit Win32PanelCanvas(HDC dc) : dc_(dc) {}
  void select_pen(Pen pen) override {
    SelectObject(dc_, pen == Pen::black ? black_pen.get() : grey_pen.get());
  }
  void move_to(std::int32_t x, std::int32_t y) override { MoveToEx(dc_, x, y, nullptr); }
  void line_to(std::int32_t x, std::int32_t y) override { LineTo(dc_, x, y); }

 private:
  HDC dc_;
};

void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc) {
    Win32PanelCanvas canvas(dc);
    // An index outside the bank (a track value the host should not give)
    // has no curve: the panel then shows no bars.
    paint_curve(canvas, IsWindowEnabled(hwnd) != FALSE, curve_data(current_curve));
  }
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK panel_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT:
      paint(hwnd);
      return 0;
    default: {
      Win32PanelWindow window(hwnd);
      if (panel_logic.handle(window, message, lparam)) return 0;
      return DefWindowProcA(hwnd, message, wparam, lparam);
    }
  }
}

bool register_panel_class(HINSTANCE instance) {
  constexpr UINT shared_default_size = LR_SHARED | LR_DEFAULTSIZE;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(WNDCLASSEXA);
  wc.style = CS_HREDRAW | CS_VREDRAW;  // no double clicks
  wc.lpfnWndProc = panel_proc;
  wc.hInstance = instance;
  wc.hIcon = static_cast<HICON>(
      LoadImageA(nullptr, MAKEINTRESOURCEA(32512) /* IDI_APPLICATION */, IMAGE_ICON, 0, 0, shared_default_size));
  wc.hCursor = static_cast<HCURSOR>(
      LoadImageA(nullptr, MAKEINTRESOURCEA(32512) /* IDC_ARROW */, IMAGE_CURSOR, 0, 0, shared_default_size));
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = sjis::panel_class;
  return RegisterClassExA(&wc) != 0;
}

}  // namespace

bool create_panel(HWND parent, HINSTANCE instance) {
  if (!register_panel_class(instance)) return false;
  RECT rc{};
  GetClientRect(parent, &rc);
  // A one-pixel border around a sunken client edge leaves 256 x 255 inside.
  const int w = 2 * (GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXBORDER)) + PANEL_WIDTH;
  const int x = (rc.right - w) / 2;
  const int h = 2 * (GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYBORDER)) + PANEL_HEIGHT;
  const int y = rc.bottom - PANEL_TOP_ABOVE_BOTTOM;
  return panel_window.create(parent, instance, x, y, w, h);
}

bool create_pens() {
  return black_pen.create(RGB(0, 0, 0)) && grey_pen.create(RGB(192, 192, 192));
}

void destroy_panel() { panel_window.destroy(); }

void enable_panel(bool on) {
  if (panel_window.get()) EnableWindow(panel_window.get(), on ? TRUE : FALSE);
}

// Without a panel there is nothing to invalidate (a null window would mean
// every window of the desktop).
void invalidate_panel() {
  if (panel_window.get()) InvalidateRect(panel_window.get(), nullptr, TRUE);
}

}  // namespace qiro
