// The panel's window operations, held back while the bank is locked. The
// panel logic writes the bank in the middle of a message's actions; the
// window calls among them may send messages (painting reads the bank, the
// parent's command may make the host render), so under the lock they are
// only recorded, and replayed in the same order once it is released.
// Questions (capture, screen to client) send nothing and are answered at once.
#ifndef QIRO_HOST2_DEFERRED_PANEL_WINDOW_H
#define QIRO_HOST2_DEFERRED_PANEL_WINDOW_H

#include "host/panel_logic/panel_logic.h"

namespace qiro::host2 {

class DeferredPanelWindow final : public PanelWindow {
 public:
  explicit DeferredPanelWindow(PanelWindow& window) : window_(window) {}

  void set_capture() override { record({Op::set_capture}); }
  void release_capture() override { record({Op::release_capture}); }
  bool has_capture() override { return window_.has_capture(); }
  PanelPoint screen_to_client(PanelPoint screen) override { return window_.screen_to_client(screen); }
  void invert_segments(const PanelSegment* segments, int count) override;
  void invalidate(PanelRect rect) override { record({Op::invalidate, rect}); }
  void update_window() override { record({Op::update_window}); }
  void notify_parent() override { record({Op::notify_parent}); }

  // Runs what was recorded, in order, on the real window; then forgets it.
  void replay();

 private:
  struct Op {
    enum Kind { set_capture, release_capture, invert_segments, invalidate, update_window, notify_parent } kind;
    PanelRect rect{};
    PanelSegment segments[2]{};
    int count = 0;
  };
  void record(const Op& op);

  // No message of the panel issues more than six window operations.
  static constexpr int MAX_OPS = 8;
  PanelWindow& window_;
  Op ops_[MAX_OPS];
  int op_count_ = 0;
};

}  // namespace qiro::host2

#endif
