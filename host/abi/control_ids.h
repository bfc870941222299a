// The ids of the filter's controls that a host, ours included, has to know:
// the panel's child-window id, which is also the command the panel sends
// its parent after a change, and the buttons' command ids. Portable, so the
// panel's logic and any program playing the host share the one definition.
#ifndef QIRO_HOST_CONTROL_IDS_H
#define QIRO_HOST_CONTROL_IDS_H

// Command id of check entry i shown as a button: FILTER_BUTTON_ID + i.
constexpr int FILTER_BUTTON_ID = 12004;

namespace qiro {

// The panel's child-window id, and the command it sends its parent.
constexpr int EDITOR_ID = 12345;

// Button command ids: FILTER_BUTTON_ID + index.
enum FilterButton : int {
  BUTTON_FLIP_LR = FILTER_BUTTON_ID + 0,
  BUTTON_FLIP_UD = FILTER_BUTTON_ID + 1,
  BUTTON_RESET = FILTER_BUTTON_ID + 2,
  BUTTON_LOAD = FILTER_BUTTON_ID + 3,
  BUTTON_SAVE = FILTER_BUTTON_ID + 4,
};

}  // namespace qiro

#endif
