#include "host/filter_plugin.h"

#include "curves/curve_bank.h"
#include "curves/curve_file/curve_file.h"
#include "host/host_texts.h"
#include "host/editor_panel.h"
#include "host/panel_logic/panel_logic.h"

namespace qiro {

namespace {

constexpr int TRACK_COUNT = 1;
constexpr int BUTTON_COUNT = 5;

constexpr const char* track_names[TRACK_COUNT] = {sjis::track_number};
constexpr int track_default[TRACK_COUNT] = {1};
constexpr int track_min[TRACK_COUNT] = {1};
constexpr int track_max[TRACK_COUNT] = {CURVE_COUNT - 1};  // 50
constexpr const char* button_names[BUTTON_COUNT] = {
    sjis::button_flip_lr, sjis::button_flip_ud, sjis::button_reset, sjis::button_load,
    sjis::button_save};
constexpr int button_default[BUTTON_COUNT] = {-1, -1, -1, -1, -1};  // -1: a push button

// The descriptor; the module never changes it. The host fills in its own
// fields (track, exfunc, hwnd, dll_hinst, ...) in its FILTER copy.
constinit FILTER_DLL filter_descriptor = {
    .flag = FILTER_FLAG_ALWAYS_ACTIVE | FILTER_FLAG_WINDOW_SIZE,
    .x = FILTER_WINDOW_SIZE_ADD + 0,  // settings window: default width
    .y = FILTER_WINDOW_SIZE_ADD + SETTINGS_ADDED_HEIGHT,  // default height + room for the panel
    .name = sjis::filter_name,
    .track_n = TRACK_COUNT,
    .track_name = track_names,
    .track_default = track_default,
    .track_s = track_min,
    .track_e = track_max,
    .check_n = BUTTON_COUNT,
    .check_name = button_names,
    .check_default = button_default,
    .func_proc = nullptr,  // no image processing of its own
    .func_init = func_init,
    .func_exit = func_exit,
    .func_update = func_update,
    .func_WndProc = func_WndProc,
    .track = nullptr,
    .check = nullptr,
    .ex_data_ptr = nullptr,
    .ex_data_size = 0,
    .information = nullptr,
    .func_save_start = nullptr,
    .func_save_end = nullptr,
    .exfunc = nullptr,
    .hwnd = nullptr,
    .dll_hinst = nullptr,
    .ex_data_def = nullptr,
    .func_is_saveframe = nullptr,
    .func_project_load = func_project_load,
    .func_project_save = func_project_save,
    .func_modify_title = nullptr,
    .dll_path = nullptr,
    .reserve = {0, 0},
};

// The host's answer to "is a file being edited?". A host that filled in no
// table is taken as editing nothing.
bool is_editing(FILTER* fp, void* editp) {
  return fp->exfunc && fp->exfunc->is_editing && fp->exfunc->is_editing(editp) != FALSE;
}

// What the last message 1136 reported (false from func_init until one
// arrives), and whether a project block was loaded while no file was being
// edited. A host may load a project's curves before it reports the file it
// opened: the 1136 that then reports that file keeps them, once, instead of
// resetting them away.
bool file_open = false;
bool project_awaits_file = false;

void editing_changed(bool editing) {
  file_open = editing;
  const bool keep = editing && project_awaits_file;
  project_awaits_file = false;
  if (!keep) reset_all_curves();
}

// The track bar's value, read at the moment of the call. Without a track
// array, an index outside the bank, which every curve operation ignores.
std::int32_t track_value(FILTER* fp) { return fp->track ? fp->track[0] : CURVE_COUNT; }

// Buttons 0-2 act on the track value read from the instance now, while the
// panel and the load and save buttons act on current_curve: by design.
BOOL run_button(int id, FILTER* fp) {
  switch (id) {
    case BUTTON_FLIP_LR:
      reverse_curve(track_value(fp));
      invalidate_panel();
      return TRUE;
    case BUTTON_FLIP_UD:
      invert_curve(track_value(fp));
      invalidate_panel();
      return TRUE;
    case BUTTON_RESET:
      reset_curve(track_value(fp));
      invalidate_panel();
      return TRUE;
    case BUTTON_LOAD:
      if (!load_curve_file(fp->hwnd)) return FALSE;
      invalidate_panel();
      return TRUE;
    case BUTTON_SAVE:
      save_curve_file(fp->hwnd);
      return FALSE;  // whatever the outcome
    default:
      return FALSE;
  }
}

}  // namespace

BOOL __cdecl func_init(FILTER* fp) {
  file_open = false;
  project_awaits_file = false;
  // A second func_init in the same module fails here: the panel's class
  // stays registered after func_exit, as the host expects of filters.
  if (!create_panel(fp->hwnd, fp->dll_hinst)) return FALSE;
  if (!create_pens()) return FALSE;
  reset_all_curves();
  return TRUE;
}

BOOL __cdecl func_exit(FILTER*) {
  destroy_panel();  // the pens and the window class stay
  return TRUE;
}

BOOL __cdecl func_update(FILTER* fp, int status) {
  if ((status == FILTER_UPDATE_STATUS_ALL || status == FILTER_UPDATE_STATUS_TRACK) && fp->track) {
    current_curve = fp->track[0];
    invalidate_panel();
  }
  return TRUE;
}

BOOL __cdecl func_WndProc(HWND, UINT message, WPARAM wparam, LPARAM lparam, void* editp,
                          FILTER* fp) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Keys belong to the host: hand them to the owner of the settings window.
      SendMessageA(GetWindow(fp->hwnd, GW_OWNER), message, wparam, lparam);
      return FALSE;
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      if (id >= BUTTON_FLIP_LR && id <= BUTTON_SAVE) {
        if (!is_editing(fp, editp)) return FALSE;
        return run_button(id, fp);
      }
      return id == EDITOR_ID ? TRUE : FALSE;  // the panel changed the curve: redraw
    }
    case WM_FILTER_EDITING_CHANGED: {
      const bool editing = is_editing(fp, editp);
      enable_panel(editing);
      editing_changed(editing);
      invalidate_panel();
      return FALSE;
    }
    default:
      return FALSE;
  }
}

BOOL __cdecl func_project_load(FILTER*, void*, void* data, int size) {
  import_project(data, size);
  if (!file_open) project_awaits_file = true;
  return TRUE;
}

BOOL __cdecl func_project_save(FILTER*, void*, void* data, int* size) {
  if (!data) {
    if (size) *size = PROJECT_BLOB_SIZE;
    return TRUE;
  }
  export_project(data);  // exactly PROJECT_BLOB_SIZE bytes
  return TRUE;
}

}  // namespace qiro

FILTER_DLL* __stdcall GetFilterTable() { return &qiro::filter_descriptor; }
