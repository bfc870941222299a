#include "tests/wine/stand_in_host.h"

#include <cstring>

namespace standin {

StandInHost host;

std::string StandInHost::load(const std::string& module_path) {
  std::string error;
  return FilterHost::load(module_path, &error) ? "" : error;
}

BOOL __cdecl StandInHost::is_editing(void* editp) {
  ++host.is_editing_calls;
  host.is_editing_editp = editp;
  return host.editing ? TRUE : FALSE;
}

BOOL __cdecl StandInHost::wrong_slot(void*) {
  ++host.wrong_slot_calls;
  return FALSE;
}

LRESULT CALLBACK StandInHost::owner_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
    host.owner_keys.push_back({message, wparam, lparam});
    return 1;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK StandInHost::settings_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!host.attached()) return DefWindowProcA(hwnd, message, wparam, lparam);
  // The panel sends from the same thread; the tests never send this command themselves.
  const bool from_panel = message == WM_COMMAND && wparam == 12345 && lparam == 0;
  if (from_panel && host.snapshot_on_notify) host.notify_pixels = read_panel(host.panel());
  const BOOL result = host.forward(hwnd, message, wparam, lparam, host.editp());
  if (from_panel) {
    ++host.notifications;
    if (result == TRUE) ++host.notifications_true;
  }
  switch (message) {
    case WM_COMMAND:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_FILTER_EDITING_CHANGED:
      return result;  // so the sender sees what the filter answered
    default:
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

std::string StandInHost::create_windows() {
  HINSTANCE self = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = owner_proc;
  wc.hInstance = self;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = "StandInHostMain";
  if (!RegisterClassA(&wc)) return "RegisterClass main failed";
  wc.lpfnWndProc = settings_proc;
  wc.lpszClassName = "StandInHostFilter";
  if (!RegisterClassA(&wc)) return "RegisterClass settings failed";

  owner = CreateWindowExA(0, "StandInHostMain", "stand-in host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                          280, 120, nullptr, nullptr, self, nullptr);
  if (!owner) return "owner window not created";
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  RECT r{0, 0, SETTINGS_CLIENT_W, SETTINGS_CLIENT_H};
  AdjustWindowRectEx(&r, style, FALSE, 0);
  settings = CreateWindowExA(0, "StandInHostFilter", "filter settings", style, 320, 40, r.right - r.left,
                             r.bottom - r.top, owner, nullptr, self, nullptr);
  if (!settings) return "settings window not created";
  attach_instance();
  return "";
}

void StandInHost::attach_instance() {
  for (void*& slot : exfunc_slots) slot = reinterpret_cast<void*>(&wrong_slot);
  exfunc_slots[4] = reinterpret_cast<void*>(&is_editing);
  attach({track, check, reinterpret_cast<EXFUNC*>(exfunc_slots), settings});
}

void StandInHost::mouse(UINT message, int x, int y, WPARAM keys) {
  SendMessageA(panel(), message, keys, point_lparam(x, y));
}

void StandInHost::frame_mouse(UINT message, int client_x, int client_y) {
  POINT p{client_x, client_y};
  ClientToScreen(panel(), &p);
  SendMessageA(panel(), message, HTBORDER, point_lparam(p.x, p.y));
}

PanelPixels StandInHost::pixels(bool repaint_first) {
  if (repaint_first) UpdateWindow(panel());
  return read_panel(panel());
}

}  // namespace standin
