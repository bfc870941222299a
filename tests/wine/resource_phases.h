// Long runs of the host's everyday work with the real module, each checking
// that what it leaves in use after its last cycle is what it left after its
// first (the first cycle makes what is kept for good: the pens, the system's
// caches). Counts come from the command line: small ones in the test run,
// the full ones from tools/run-resource-checks.sh.
#ifndef QIRO_TESTS_WINE_RESOURCE_PHASES_H
#define QIRO_TESTS_WINE_RESOURCE_PHASES_H

namespace standin {

struct RunSizes {
  int dialog_cycles = 20;     // save through the dialogs, reset, load back
  int drag_messages = 2000;   // mouse messages in freehand and line drags
  int init_exit_pairs = 10;   // and as many load-to-unload host sessions
};
extern RunSizes sizes;

void dialog_cycles();
void mouse_drags();
void init_exit_pairs();     // in the one loaded module
void module_sessions();     // LoadLibrary to FreeLibrary, like a host's life

}  // namespace standin

#endif
