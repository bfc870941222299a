// The preview's one message pump: this thread's messages dispatched, either
// those already waiting (the scripted session, between its steps) or all of
// them until WM_QUIT (the interactive run).
#ifndef QIRO_PREVIEW_MESSAGE_PUMP_H
#define QIRO_PREVIEW_MESSAGE_PUMP_H

#include <windows.h>

namespace qiro::preview {

enum class Pump { waiting, until_quit };

inline void pump_messages(Pump how) {
  MSG m;
  while (how == Pump::until_quit ? GetMessageW(&m, nullptr, 0, 0) > 0
                                 : PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE) != 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

}  // namespace qiro::preview

#endif
