// What the video editing host does with the filter, played by us over the
// product's host-side library (filter_host/): the host's own fields (track
// values, an EXFUNC table whose is_editing we answer, a settings window
// with an owner window), what the settings window saw, and the mouse and
// button input a user would give.
#ifndef QIRO_TESTS_WINE_STAND_IN_HOST_H
#define QIRO_TESTS_WINE_STAND_IN_HOST_H

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "filter_host/filter_host.h"
#include "tests/wine/panel_pixels/panel_pixels.h"

namespace standin {

struct KeySeen {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

class StandInHost : public qiro::FilterHost {
 public:
  static constexpr int SETTINGS_CLIENT_W = 320;
  static constexpr int SETTINGS_CLIENT_H = 480;

  // LoadLibrary of the path (UTF-8, through the wide call) and
  // GetFilterTable; empty on success, else what failed.
  std::string load(const std::string& module_path);
  using FilterHost::unload;
  // The owner and settings windows, and the FILTER instance built from the
  // descriptor. Messages reach func_WndProc from here on.
  std::string create_windows();
  // The FILTER instance built anew from the loaded module's descriptor (after
  // a reload); messages reach func_WndProc from here on.
  void attach_instance();

  // The host's own data behind fp.
  int track[1] = {1};
  int check[5] = {};
  void* exfunc_slots[96] = {};  // the real table is long; only slot 4 may be called
  int edit_object = 0;          // the edit handle that editp points at
  void* editp() { return &edit_object; }
  bool editing = false;  // what is_editing answers
  int is_editing_calls = 0;
  void* is_editing_editp = nullptr;
  int wrong_slot_calls = 0;

  HWND owner = nullptr;
  HWND settings = nullptr;
  HWND panel() const { return GetDlgItem(settings, 12345); }

  // What the settings window saw.
  int notifications = 0;       // WM_COMMAND 12345 from the panel
  int notifications_true = 0;  // ... for which func_WndProc returned TRUE
  bool snapshot_on_notify = false;
  PanelPixels notify_pixels;   // the panel as it was at the last notification
  std::vector<KeySeen> owner_keys;

  // The host's button press: WM_COMMAND to the settings window, whose
  // procedure returns what func_WndProc returned.
  BOOL command(WPARAM wparam) {
    return static_cast<BOOL>(SendMessageA(settings, WM_COMMAND, wparam, 0));
  }
  BOOL send(UINT message, WPARAM wparam, LPARAM lparam) {
    return static_cast<BOOL>(SendMessageA(settings, message, wparam, lparam));
  }

  // Mouse messages to the panel; client coordinates, or screen ones for
  // the frame messages.
  void mouse(UINT message, int x, int y, WPARAM keys = 0);
  void frame_mouse(UINT message, int client_x, int client_y);
  PanelPixels pixels(bool repaint_first);

 private:
  static LRESULT CALLBACK settings_proc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK owner_proc(HWND, UINT, WPARAM, LPARAM);
  static BOOL __cdecl is_editing(void* editp);
  static BOOL __cdecl wrong_slot(void*);
};

extern StandInHost host;

// A little-endian lparam point, each half a signed 16-bit value.
inline LPARAM point_lparam(int x, int y) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16) |
                             static_cast<std::uint16_t>(x));
}

}  // namespace standin

#endif
