// The curve editor panel's behaviour, without the window system: which
// mouse message in which mode writes which segment of the current curve,
// which strip to repaint, when to take and release the capture, when to
// draw the inverted band and when to tell the parent. The window-system
// calls sit behind PanelWindow, which editor_panel implements over Win32
// and the native tests implement as a recorder.
#ifndef QIRO_HOST_PANEL_LOGIC_H
#define QIRO_HOST_PANEL_LOGIC_H

#include <cstdint>

#include "host/abi/control_ids.h"

namespace qiro {

// Client area of the panel: 256 columns (input levels) by 255 rows.
constexpr int PANEL_WIDTH = 256;
constexpr int PANEL_HEIGHT = 255;
// The panel's place in the host's settings window: the window is made this
// much taller than the host's default, and the panel's top lies this far
// above the bottom of its client area.
constexpr int SETTINGS_ADDED_HEIGHT = 264;
constexpr int PANEL_TOP_ABOVE_BOTTOM = 265;

// Window messages the panel handles (the values of the Win32 names).
enum PanelMessage : std::uint32_t {
  PANEL_WM_PAINT = 0x000F,
  PANEL_WM_NCLBUTTONDOWN = 0x00A1,
  PANEL_WM_NCRBUTTONDOWN = 0x00A4,
  PANEL_WM_MOUSEMOVE = 0x0200,
  PANEL_WM_LBUTTONDOWN = 0x0201,
  PANEL_WM_LBUTTONUP = 0x0202,
  PANEL_WM_RBUTTONDOWN = 0x0204,
  PANEL_WM_RBUTTONUP = 0x0205,
};

struct PanelPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(PanelPoint a, PanelPoint b) { return a.x == b.x && a.y == b.y; }
};

// One straight line from `from` to `to` (the end point itself left out).
struct PanelSegment {
  PanelPoint from;
  PanelPoint to;
};

// A rectangle of panel columns and rows, right and bottom exclusive.
struct PanelRect {
  std::int32_t left, top, right, bottom;
};

// The mouse point of a message: x the low 16 bits of lparam, y the high 16,
// each sign-extended.
PanelPoint point_from_lparam(std::intptr_t lparam);

// The window operations the panel's messages need.
class PanelWindow {
 public:
  virtual void set_capture() = 0;
  virtual void release_capture() = 0;
  virtual bool has_capture() = 0;  // the panel holds the mouse capture
  virtual PanelPoint screen_to_client(PanelPoint screen) = 0;
  // Inverts the pixels of each segment in turn, within one device context.
  virtual void invert_segments(const PanelSegment* segments, int count) = 0;
  virtual void invalidate(PanelRect rect) = 0;  // erasing the background
  virtual void update_window() = 0;             // repaint what is invalid, now
  virtual void notify_parent() = 0;             // WM_COMMAND EDITOR_ID, synchronously

 protected:
  ~PanelWindow() = default;
};

// The drawing operations of painting.
class PanelCanvas {
 public:
  enum class Pen { black, grey };
  virtual void select_pen(Pen pen) = 0;
  virtual void move_to(std::int32_t x, std::int32_t y) = 0;
  virtual void line_to(std::int32_t x, std::int32_t y) = 0;

 protected:
  ~PanelCanvas() = default;
};

// Paints `curve` (256 entries) as one bar per column, black when enabled and
// grey when disabled: column x covers rows 255 down to 255 - curve[x], so the
// visible bar is exactly curve[x] rows high. A null curve (current_curve
// outside the bank) selects the pen and draws no bars.
void paint_curve(PanelCanvas& canvas, bool enabled, const std::uint8_t* curve);

// The panel's mouse state and its message rows. Edits go to current_curve
// through set_point and draw_line.
class PanelLogic {
 public:
  constexpr PanelLogic() = default;

  // Handles a mouse message (including the frame ones) and returns true;
  // returns false for any message it does not handle (WM_PAINT included,
  // which the window layer paints itself with paint_curve).
  bool handle(PanelWindow& window, std::uint32_t message, std::intptr_t lparam);

  bool line_mode() const { return line_mode_; }
  PanelPoint last_point() const { return last_point_; }
  PanelPoint anchor() const { return anchor_; }

 private:
  void left_down(PanelWindow& window, PanelPoint m);
  void mouse_move(PanelWindow& window, PanelPoint m);
  void left_up(PanelWindow& window);
  void right_down(PanelWindow& window, PanelPoint m);
  void right_up(PanelWindow& window, PanelPoint m);
  void frame_left_down(PanelWindow& window, PanelPoint screen);
  void frame_right_down(PanelWindow& window, PanelPoint screen);
  void cancel_line(PanelWindow& window);
  void band(PanelWindow& window, PanelPoint p, PanelPoint q);
  static void invalidate_strip(PanelWindow& window, std::int32_t a, std::int32_t b);

  bool line_mode_ = false;  // a straight line is being stretched
  PanelPoint last_point_;   // previous mouse point, or the moving end of the line
  PanelPoint anchor_;       // the fixed end of the stretched line
};

}  // namespace qiro

#endif
