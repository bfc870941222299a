// The docked window driven as a user drives it: the curve number's scroll
// bar, the buttons (clicked) and the panel (mouse messages in its client
// coordinates: column x is input level x, row y output level 255 - y).
#ifndef QIRO_TESTS_WINE64_WINDOW_DRIVER_H
#define QIRO_TESTS_WINE64_WINDOW_DRIVER_H

#include <windows.h>

#include <initializer_list>
#include <vector>

namespace host2 {

// The control ids the module's window documents.
constexpr int kPanelId = 12345;
constexpr int kCurveNumberId = 12100;
constexpr int kFlipLeftRightId = 12004;
constexpr int kFlipUpDownId = 12005;
constexpr int kResetId = 12006;
constexpr int kLoadId = 12007;
constexpr int kSaveId = 12008;
constexpr int kUndoId = 12009;
constexpr int kRedoId = 12010;
constexpr int kPanelWidth = 256;
constexpr int kPanelHeight = 255;

// A descendant of the window by control id, or null.
HWND find_control(HWND window, int id);

class WindowDriver {
 public:
  explicit WindowDriver(HWND window) : window_(window) {}
  HWND panel() const { return find_control(window_, kPanelId); }
  void select_curve(int n) const;
  void click_button(int id) const;
  void mouse(UINT message, int x, int y, WPARAM keys) const;
  // A press on the panel's frame (WM_NC*BUTTONDOWN, screen coordinates).
  void frame_mouse(UINT message, int x, int y) const;
  // A right-button line from (x0, y0) to (x1, y1), written on release.
  void line(int x0, int y0, int x1, int y1) const;
  // A left-button stroke through the points.
  void freehand(const std::vector<POINT>& points) const;

  // The same through the system's input path (SendInput and the cursor),
  // as a user's mouse makes it, the messages handled as they arrive.
  void real_freehand(const std::vector<POINT>& points) const;

 private:
  HWND window_;
};

// Keys through the system's input path: pressed in order, released in
// reverse (VK_CONTROL, 'Z' is Ctrl+Z), the messages handled as they arrive.
void press_keys(std::initializer_list<WORD> keys);

}  // namespace host2

#endif
