#include "host/panel_logic/panel_logic.h"

#include <algorithm>

#include "curves/curve_bank.h"

namespace qiro {

PanelPoint point_from_lparam(std::intptr_t lparam) {
  const auto bits = static_cast<std::uint32_t>(lparam);
  return {static_cast<std::int16_t>(bits & 0xFFFFu), static_cast<std::int16_t>(bits >> 16)};
}

void paint_curve(PanelCanvas& canvas, bool enabled, const std::uint8_t* curve) {
  canvas.select_pen(enabled ? PanelCanvas::Pen::black : PanelCanvas::Pen::grey);
  if (!curve) return;
  for (std::int32_t x = 0; x < CURVE_SIZE; ++x) {
    canvas.move_to(x, 255);
    canvas.line_to(x, 254 - curve[x]);
  }
}

bool PanelLogic::handle(PanelWindow& window, std::uint32_t message, std::intptr_t lparam) {
  const PanelPoint m = point_from_lparam(lparam);
  switch (message) {
    case PANEL_WM_LBUTTONDOWN: left_down(window, m); return true;
    case PANEL_WM_MOUSEMOVE: mouse_move(window, m); return true;
    case PANEL_WM_LBUTTONUP: left_up(window); return true;
    case PANEL_WM_RBUTTONDOWN: right_down(window, m); return true;
    case PANEL_WM_RBUTTONUP: right_up(window, m); return true;
    case PANEL_WM_NCLBUTTONDOWN: frame_left_down(window, m); return true;
    case PANEL_WM_NCRBUTTONDOWN: frame_right_down(window, m); return true;
    default: return false;
  }
}

void PanelLogic::left_down(PanelWindow& window, PanelPoint m) {
  if (line_mode_) {
    cancel_line(window);
    return;
  }
  last_point_ = m;
  set_point(m.x, m.y);
  invalidate_strip(window, m.x, m.x);
  window.set_capture();
  window.notify_parent();
  line_mode_ = false;
}

void PanelLogic::mouse_move(PanelWindow& window, PanelPoint m) {
  if (!window.has_capture()) return;
  if (line_mode_) {
    const PanelSegment both[] = {{last_point_, anchor_}, {m, anchor_}};  // erase the old band, draw the new
    window.invert_segments(both, 2);
    last_point_ = m;
    return;
  }
  draw_line(m.x, m.y, last_point_.x, last_point_.y);
  invalidate_strip(window, m.x, last_point_.x);
  window.update_window();
  window.notify_parent();
  last_point_ = m;
}

void PanelLogic::left_up(PanelWindow& window) {
  window.release_capture();  // line mode, if on, stays on
}

void PanelLogic::right_down(PanelWindow& window, PanelPoint m) {
  window.set_capture();
  last_point_ = m;
  anchor_ = m;
  line_mode_ = true;
  band(window, m, anchor_);  // zero length: changes no pixel
}

void PanelLogic::right_up(PanelWindow& window, PanelPoint m) {
  if (!line_mode_) return;
  window.release_capture();
  band(window, last_point_, anchor_);
  draw_line(m.x, m.y, anchor_.x, anchor_.y);
  line_mode_ = false;
  invalidate_strip(window, m.x, anchor_.x);
  window.update_window();
  window.notify_parent();
}

void PanelLogic::frame_left_down(PanelWindow& window, PanelPoint screen) {
  if (line_mode_) {
    cancel_line(window);
    return;
  }
  last_point_ = window.screen_to_client(screen);
  line_mode_ = false;
  window.set_capture();
}

void PanelLogic::frame_right_down(PanelWindow& window, PanelPoint screen) {
  window.set_capture();
  last_point_ = window.screen_to_client(screen);
  anchor_ = last_point_;
  line_mode_ = true;
}

// A left press, inside or on the frame, drops the stretched line unwritten.
// Releasing the capture comes first: it sends WM_CAPTURECHANGED at once.
void PanelLogic::cancel_line(PanelWindow& window) {
  window.release_capture();
  band(window, last_point_, anchor_);
  line_mode_ = false;
}

void PanelLogic::band(PanelWindow& window, PanelPoint p, PanelPoint q) {
  const PanelSegment one[] = {{p, q}};
  window.invert_segments(one, 1);
}

void PanelLogic::invalidate_strip(PanelWindow& window, std::int32_t a, std::int32_t b) {
  window.invalidate({std::min(a, b), 0, std::max(a, b) + 1, PANEL_HEIGHT});
}

}  // namespace qiro
