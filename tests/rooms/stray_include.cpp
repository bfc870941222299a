// Includes a header of host/: found by a target that links the panel's
// logic, and not found by one that links only the curve bank.
#include "host/panel_logic.h"

int probe_panel_width() { return qiro::PANEL_WIDTH; }
