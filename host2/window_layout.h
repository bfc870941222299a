// Where the docked window's controls go for the size the host gives it: the
// curve number on top, the buttons below it (as many to a row as fit),
// the panel under them, centred. The panel keeps its 256 x 255 client area
// whatever the size; a window too small for it shows its top-left part.
#ifndef QIRO_HOST2_WINDOW_LAYOUT_H
#define QIRO_HOST2_WINDOW_LAYOUT_H

namespace qiro::host2 {

// Flip left-right, flip up-down, reset, load, save, undo, redo.
constexpr int WINDOW_BUTTONS = 7;

struct ControlRect {
  int x, y, width, height;
};

struct WindowLayout {
  ControlRect number_label;  // "番号"
  ControlRect number_bar;    // the scroll bar that picks 1..50
  ControlRect number_value;  // the number picked
  ControlRect buttons[WINDOW_BUTTONS];
  ControlRect panel;         // outer size: the client area plus the frame
};

// `frame_x`/`frame_y`: the panel frame's width on each side.
WindowLayout layout_window(int client_width, int client_height, int frame_x, int frame_y);

constexpr int LAYOUT_MARGIN = 6;
constexpr int LAYOUT_ROW_HEIGHT = 24;
constexpr int LAYOUT_BUTTON_WIDTH = 150;

}  // namespace qiro::host2

#endif
