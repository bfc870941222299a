#include "host2/deferred_panel_window.h"

namespace qiro::host2 {

void DeferredPanelWindow::record(const Op& op) {
  // Past the bound (which no message reaches) the rest is dropped rather
  // than written out of the array; a repaint later shows the curve anyway.
  if (op_count_ < MAX_OPS) ops_[op_count_++] = op;
}

void DeferredPanelWindow::invert_segments(const PanelSegment* segments, int count) {
  Op op{Op::invert_segments};
  // The panel inverts at most two segments at once (the old band and the new).
  op.count = count < 2 ? count : 2;
  for (int i = 0; i < op.count; ++i) op.segments[i] = segments[i];
  record(op);
}

void DeferredPanelWindow::replay() {
  const int count = op_count_;
  op_count_ = 0;
  for (int i = 0; i < count; ++i) {
    const Op& op = ops_[i];
    switch (op.kind) {
      case Op::set_capture: window_.set_capture(); break;
      case Op::release_capture: window_.release_capture(); break;
      case Op::invert_segments: window_.invert_segments(op.segments, op.count); break;
      case Op::invalidate: window_.invalidate(op.rect); break;
      case Op::update_window: window_.update_window(); break;
      case Op::notify_parent: window_.notify_parent(); break;
    }
  }
}

}  // namespace qiro::host2
