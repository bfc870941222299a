// The curve editor panel as a Win32 child window of the host's settings
// window: its class, geometry, pens, painting and message decoding. What a
// message does is decided by PanelLogic (panel_logic.h); this layer only
// makes the window-system calls.
#ifndef QIRO_HOST_EDITOR_PANEL_H
#define QIRO_HOST_EDITOR_PANEL_H

#include <windows.h>

namespace qiro {

// Registers the class "Qiro ToneCurve" and creates the panel, disabled, at
// the bottom centre of `parent`'s client area. False when registration or
// creation fails (the class stays registered once it was; a second call
// with the same instance therefore fails at registration).
bool create_panel(HWND parent, HINSTANCE instance);
// (Re)creates the black and the grey pen; false if a held pen cannot be
// deleted or a new one cannot be made.
bool create_pens();
// Destroys the panel window; the handle is forgotten only if that worked.
void destroy_panel();
void enable_panel(bool on);
void invalidate_panel();  // the whole client area, erased

}  // namespace qiro

#endif
