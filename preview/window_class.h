// The preview's own window classes: the program's instance, the arrow
// cursor, one background brush each.
#ifndef QIRO_PREVIEW_WINDOW_CLASS_H
#define QIRO_PREVIEW_WINDOW_CLASS_H

#include <windows.h>

namespace preview {

inline void register_window_class(const char* name, WNDPROC proc, HBRUSH background) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  RegisterClassExA(&wc);
}

}  // namespace preview

#endif
