// The build puts this first in every source of host2 (bank_guard.cpp, which
// implements the guarded writes, aside). After it the bank's unguarded
// writers and the panel logic, which writes through them, cannot be named:
// host2 writes the bank only through bank_guard.h, with the exclusive hold
// in hand, and runs the panel only through GuardedPanel.
#ifndef QIRO_HOST2_BANK_WRITES_BANNED_H
#define QIRO_HOST2_BANK_WRITES_BANNED_H

#include "curves/curve_bank.h"
#include "host/panel_logic/panel_logic.h"
#include "host2/bank_guard.h"
#include "host2/guarded_panel.h"

#ifndef QIRO_HOST2_BANK_WRITER
#pragma GCC poison curve_bank reset_curve reset_all_curves reverse_curve invert_curve set_point draw_line
#pragma GCC poison import_project PanelLogic
#endif

#endif
