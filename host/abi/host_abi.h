// Our own declarations of the video editing host's filter records, written
// from their documented 32-bit layout: every field is 4 bytes, default
// packing. The host builds its FILTER instance from the FILTER_DLL that
// GetFilterTable returns, so the instance is declared as the descriptor's
// layout with nothing added.
#ifndef QIRO_HOST_HOST_ABI_H
#define QIRO_HOST_HOST_ABI_H

#include <windows.h>

#include <cstddef>

#include "host/abi/control_ids.h"

struct FILTER;

// The host's function table. The real one is much longer; only slot 4 is
// ever called here, and nothing past it is read.
struct EXFUNC {
  void* unused[4];
  BOOL(__cdecl* is_editing)(void* editp);
};

// The filter descriptor. Captions are const: the host only reads them.
struct FILTER_DLL {
  int flag;
  int x;
  int y;
  const char* name;
  int track_n;
  const char* const* track_name;  // track_n captions
  const int* track_default;
  const int* track_s;  // minimums
  const int* track_e;  // maximums
  int check_n;
  const char* const* check_name;
  const int* check_default;  // -1 makes the entry a push button
  BOOL(__cdecl* func_proc)(FILTER* fp, void* proc_info);
  BOOL(__cdecl* func_init)(FILTER* fp);
  BOOL(__cdecl* func_exit)(FILTER* fp);
  BOOL(__cdecl* func_update)(FILTER* fp, int status);
  BOOL(__cdecl* func_WndProc)(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, void* editp,
                              FILTER* fp);
  int* track;  // current track bar values, filled by the host
  int* check;
  void* ex_data_ptr;
  int ex_data_size;
  const char* information;
  BOOL(__cdecl* func_save_start)(FILTER* fp, int s, int e, void* editp);
  BOOL(__cdecl* func_save_end)(FILTER* fp, void* editp);
  EXFUNC* exfunc;    // filled by the host
  HWND hwnd;         // the filter's settings window, filled by the host
  HINSTANCE dll_hinst;  // the module, filled by the host
  void* ex_data_def;
  BOOL(__cdecl* func_is_saveframe)(FILTER* fp, void* editp, int saveno, int frame, int fps,
                                   int edit_flag, int inter);
  BOOL(__cdecl* func_project_load)(FILTER* fp, void* editp, void* data, int size);
  BOOL(__cdecl* func_project_save)(FILTER* fp, void* editp, void* data, int* size);
  BOOL(__cdecl* func_modify_title)(FILTER* fp, void* editp, int frame, char* title, int max_title);
  char* dll_path;
  int reserve[2];
};

// The instance record the host passes to every callback: the descriptor's
// layout, with the host's fields (track, exfunc, hwnd, dll_hinst) filled in.
struct FILTER : FILTER_DLL {};

// Host window message: the editing state changed (WM_USER + 112).
constexpr UINT WM_FILTER_EDITING_CHANGED = WM_USER + 112;
// func_update statuses.
constexpr int FILTER_UPDATE_STATUS_ALL = 0;
constexpr int FILTER_UPDATE_STATUS_TRACK = 0x10000;  // + track bar index
constexpr int FILTER_UPDATE_STATUS_CHECK = 0x20000;  // + check index
// flag bits used here.
constexpr int FILTER_FLAG_ALWAYS_ACTIVE = 0x4;
constexpr int FILTER_FLAG_WINDOW_SIZE = 0x4000;
// With FILTER_FLAG_WINDOW_SIZE, x and y of FILTER_WINDOW_SIZE_ADD + n add n
// pixels to the settings window's default width and height.
constexpr int FILTER_WINDOW_SIZE_ADD = 0x30000000;

static_assert(sizeof(void*) == 4, "the host's records are 32-bit");
static_assert(sizeof(FILTER_DLL) == 140, "FILTER_DLL is 140 bytes");
static_assert(sizeof(FILTER) == 140, "FILTER is 140 bytes");
static_assert(offsetof(FILTER_DLL, name) == 12);
static_assert(offsetof(FILTER_DLL, check_default) == 44);
static_assert(offsetof(FILTER_DLL, func_proc) == 48);
static_assert(offsetof(FILTER_DLL, func_WndProc) == 64);
static_assert(offsetof(FILTER_DLL, track) == 68);
static_assert(offsetof(FILTER_DLL, exfunc) == 96);
static_assert(offsetof(FILTER_DLL, hwnd) == 100);
static_assert(offsetof(FILTER_DLL, dll_hinst) == 104);
static_assert(offsetof(FILTER_DLL, func_project_load) == 116);
static_assert(offsetof(FILTER_DLL, func_project_save) == 120);
static_assert(offsetof(FILTER_DLL, reserve) == 132);
static_assert(offsetof(EXFUNC, is_editing) == 16, "is_editing is slot 4");

#endif
