#include "host2/window_layout.h"

#include "host/panel_logic/panel_logic.h"

namespace qiro::host2 {

namespace {
int at_least(int value, int floor) { return value < floor ? floor : value; }
}  // namespace

WindowLayout layout_window(int client_width, int client_height, int frame_x, int frame_y) {
  (void)client_height;  // the panel keeps its size; rows never squeeze it
  WindowLayout l{};
  const int m = LAYOUT_MARGIN, row = LAYOUT_ROW_HEIGHT;
  const int inner = at_least(client_width - 2 * m, LAYOUT_BUTTON_WIDTH);

  constexpr int label_width = 40, value_width = 32;
  l.number_label = {m, m, label_width, row};
  l.number_value = {m + inner - value_width, m, value_width, row};
  l.number_bar = {m + label_width, m, at_least(inner - label_width - value_width - m, 40), row};

  const int per_row = at_least((inner + m) / (LAYOUT_BUTTON_WIDTH + m), 1);
  int y = m + row + m;
  for (int i = 0; i < WINDOW_BUTTONS; ++i) {
    const int column = i % per_row;
    if (i > 0 && column == 0) y += row + m;
    l.buttons[i] = {m + column * (LAYOUT_BUTTON_WIDTH + m), y, LAYOUT_BUTTON_WIDTH, row};
  }
  y += row + m;

  const int width = PANEL_WIDTH + 2 * frame_x, height = PANEL_HEIGHT + 2 * frame_y;
  l.panel = {at_least((client_width - width) / 2, 0), y, width, height};
  return l;
}

}  // namespace qiro::host2
