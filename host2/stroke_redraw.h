// When an edit in the window asks the host to render again: once per stroke,
// since every edit section becomes one undo step. A change while the panel
// holds the mouse (a freehand drag) waits for the capture to end; a change
// without it (a straight line written on release, a button) asks at once.
#ifndef QIRO_HOST2_STROKE_REDRAW_H
#define QIRO_HOST2_STROKE_REDRAW_H

namespace qiro::host2 {

class StrokeRedraw {
 public:
  // The curve changed; true when the redraw is due now.
  bool changed(bool panel_has_capture) {
    pending_ = panel_has_capture;
    return !panel_has_capture;
  }
  // The panel lost the capture; true when a change waited for that.
  bool capture_ended() {
    const bool due = pending_;
    pending_ = false;
    return due;
  }

 private:
  bool pending_ = false;
};

}  // namespace qiro::host2

#endif
