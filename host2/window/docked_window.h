// The window "トーンカーブ" that the host docks: the curve number, the
// buttons (the 32-bit face's five, then undo and redo) and the panel, over
// the same panel logic as the 32-bit face.
#ifndef QIRO_HOST2_DOCKED_WINDOW_H
#define QIRO_HOST2_DOCKED_WINDOW_H

#include <windows.h>

#include "host2/sdk_records.h"

namespace qiro::host2 {

// Ids of the window's controls; the buttons keep the 32-bit face's ids.
constexpr int BUTTON_FIRST_ID = 12004;
constexpr int NUMBER_BAR_ID = 12100;
// The panel's command codes to its parent (with the panel's id).
constexpr int PANEL_CHANGED = 0;
constexpr int PANEL_CAPTURE_ENDED = 1;

// Creates the window as a pop-up without a parent, as the host expects to
// take it in, with its controls. Null on failure.
HWND create_docked_window(HINSTANCE instance);

// The handle through which edits ask the host to render again (null: none).
void set_edit_handle(EditHandle* handle);

// Repaints the panel (after the bank changed elsewhere, e.g. a project load);
// safe from any thread.
void invalidate_docked_panel();

// Destroys the window if it still exists and this thread owns it, and
// unregisters the classes; for the module's unloading.
void destroy_docked_window(HINSTANCE instance);

}  // namespace qiro::host2

#endif
