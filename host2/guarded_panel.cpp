#include "host2/guarded_panel.h"

#include <cstring>

#include "curves/curve_bank.h"
#include "host2/bank_guard.h"
#include "host2/deferred_panel_window.h"

namespace qiro::host2 {

bool GuardedPanel::handle(PanelWindow& window, std::uint32_t message, std::intptr_t lparam) {
  DeferredPanelWindow deferred(window);
  bool handled;
  {
    ExclusiveBankAccess exclusive;
    const std::uint8_t* curve = held_curve(exclusive, current_curve);
    if (!editing_ && curve) {
      step_.curve = current_curve;
      std::memcpy(step_.before, curve, CURVE_SIZE);
      history_start_ = window_history(exclusive).starts();
    }
    handled = logic_.handle(deferred, message, lparam);
    if (!editing_ && curve) editing_ = std::memcmp(step_.before, curve, CURVE_SIZE) != 0;
  }
  deferred.replay();
  return handled;
}

void GuardedPanel::finish_edit() {
  if (!editing_) return;
  editing_ = false;
  ExclusiveBankAccess exclusive;
  const std::uint8_t* curve = held_curve(exclusive, step_.curve);
  EditHistory& history = window_history(exclusive);
  // A project loaded in the middle of the stroke: its start is the old project's curve.
  if (!curve || history.starts() != history_start_) return;
  std::memcpy(step_.after, curve, CURVE_SIZE);
  history.record(step_);
}

}  // namespace qiro::host2
