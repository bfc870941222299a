// The panel's messages in the 64-bit window. The panel logic writes the bank
// in the middle of a message, so it runs here and only here, inside the
// exclusive hold, with its window calls held back until the hold ends (they
// may send messages that read the bank). It also keeps what the current
// curve was before the panel's unfinished edit, so that a whole stroke
// becomes one step of the window's history.
#ifndef QIRO_HOST2_GUARDED_PANEL_H
#define QIRO_HOST2_GUARDED_PANEL_H

#include <cstdint>

#include "host/panel_logic/panel_logic.h"
#include "host2/edit_history.h"

namespace qiro::host2 {

class GuardedPanel {
 public:
  // As PanelLogic::handle: true for the messages the panel handles.
  bool handle(PanelWindow& window, std::uint32_t message, std::intptr_t lparam);

  // The panel's edit is done (its stroke's capture ended, a line was
  // written): what it changed becomes one step of the window's history.
  void finish_edit();

 private:
  PanelLogic logic_;
  bool editing_ = false;  // step_ holds the unfinished edit's curve and its bytes before
  EditStep step_;
  unsigned history_start_ = 0;  // the history the unfinished edit began in
};

}  // namespace qiro::host2

#endif
