// The preview's own windows: its classes (the program's instance, the arrow
// cursor, one background brush each) and the controls inside them.
#ifndef QIRO_PREVIEW_WINDOW_CLASS_H
#define QIRO_PREVIEW_WINDOW_CLASS_H

#include <windows.h>

namespace qiro::preview {

// False when the class cannot be registered.
inline bool register_window_class(const char* name, WNDPROC proc, HBRUSH background) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  return RegisterClassExA(&wc) != 0;
}

// The object behind one of our windows: given to CreateWindowEx as
// lpCreateParams and kept in GWLP_USERDATA from WM_NCCREATE on; null for
// the messages before it.
template <class T>
T* window_object(HWND window, UINT message, LPARAM lparam) {
  if (message == WM_NCCREATE)
    SetWindowLongPtrA(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTA*>(lparam)->lpCreateParams));
  return reinterpret_cast<T*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// A visible child control of `parent` in the dialog font; id -1 for none.
inline HWND create_child(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w, int h,
                         int id) {
  HWND c = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return c;
}

}  // namespace qiro::preview

#endif
