// The successor host's records as the stand-in host fills them: our own
// declarations, slot by slot (every member is 8 bytes, so a record is an
// array of slots). Their functions get no record pointer, so the stand-in
// keeps the state of the call in progress itself.
#ifndef QIRO_TESTS_WINE64_HOST2_RECORDS_H
#define QIRO_TESTS_WINE64_HOST2_RECORDS_H

#include <windows.h>

#include <cstdint>

namespace host2 {

constexpr int kHostAppSlots = 29;
constexpr int kEditHandleSlots = 19;
constexpr int kEditSectionSlots = 79;
constexpr int kProjectFileSlots = 6;
constexpr int kModuleParamSlots = 35;
constexpr int kLogSlots = 5;
constexpr int kConfigSlots = 7;
constexpr int kFilterVideoSlots = 38;

// The host version the stand-in reports to InitializePlugin.
constexpr DWORD kHostVersion = 2003300;
// The largest block set_param_binary keeps.
constexpr int kMaxBinaryParam = 4096;
// The largest data a filter's data item holds.
constexpr int kMaxFilterData = 16 * 1024;

template <int N>
struct Slots {
  void* slot[N];
};
using HostAppTable = Slots<kHostAppSlots>;
using EditHandle = Slots<kEditHandleSlots>;
using EditSection = Slots<kEditSectionSlots>;
using ProjectFile = Slots<kProjectFileSlots>;
using ModuleParam = Slots<kModuleParamSlots>;
using LogHandle = Slots<kLogSlots>;
using ConfigHandle = Slots<kConfigSlots>;
using FilterProcVideo = Slots<kFilterVideoSlots>;

// The slots the stand-in answers; every other one is unexpected.
namespace host_app {
enum : int { register_filter_plugin = 3, register_window_client = 7, create_edit_handle = 8, register_project_load_handler = 9,
             register_project_save_handler = 10, register_script_module_name = 26 };
}
namespace edit_handle {
enum : int { call_edit_section = 0, get_host_app_window = 6 };
}
namespace edit_section {
enum : int { info = 0, find_object = 2, count_object_effect = 3, get_object_layer_frame = 4,
             set_object_item_value = 7, find_effect = 50, get_effect_data_value = 70, set_effect_data_value = 71,
             set_edited_state = 72 };
}
namespace project_file {
enum : int { get_param_string, set_param_string, get_param_binary, set_param_binary, clear_params,
             get_project_file_path };
}
namespace module_param {
enum : int {
  get_param_num, get_param_int, get_param_double, get_param_string, get_param_data,
  get_param_table_int, get_param_table_double, get_param_table_string,
  get_param_array_num, get_param_array_int, get_param_array_double, get_param_array_string,
  push_result_int, push_result_double, push_result_string, push_result_data,
  push_result_table_int, push_result_table_double, push_result_table_string,
  push_result_array_int, push_result_array_double, push_result_array_string,
  set_error, get_param_boolean, push_result_boolean, get_param_table_boolean,
  push_result_array_boolean, push_result_table_boolean,
  edit, push_result_function, deprecated_push_result_meta_table, userdata,
  push_result_meta_table, get_param_meta_table, get_param_type,
};
}

namespace filter_video {
enum : int { scene = 0, object = 1, get_image_data = 2, set_image_data = 3, edit = 6 };
}

using ModuleFunction = void (*)(ModuleParam*);
struct ModuleFunctionEntry {
  LPCWSTR name;
  ModuleFunction func;
};
struct ScriptModuleTable {
  LPCWSTR information;
  ModuleFunctionEntry* functions;  // ends with a null name
};
struct MetaMethod {
  LPCSTR method;  // "__gc", "__index", ...; the list ends with a null method
  ModuleFunction func;
};
struct CommonPluginTable {
  LPCWSTR name;
  LPCWSTR information;
};

// A filter plug-in's table and the item records the stand-in reads and
// writes, as the SDK's filter header lays them out.
struct FilterPluginTable {
  int flag;  // 1 video, 2 audio, 4 media input, 8 filter object, 16 user data
  LPCWSTR name;
  LPCWSTR label;
  LPCWSTR information;
  void** items;  // item records, null-terminated
  bool (*func_proc_video)(FilterProcVideo*);
  bool (*func_proc_audio)(void*);
  void* (*func_create)(std::int64_t);
  void (*func_destroy)(std::int64_t, void*);
};
struct ItemHead {
  LPCWSTR type;
  LPCWSTR name;
};
struct TrackItem {
  ItemHead head;
  double value;
  double s, e, step;
  LPCWSTR zero_display;
  double slider_ratio;
};
struct CheckItem {
  ItemHead head;
  bool value;
};
struct DataItem {
  ItemHead head;
  void* value;
  int size;
};
struct PixelRgba {
  std::uint8_t r, g, b, a;
};
struct SceneInfo {
  int width, height, rate, scale, sample_rate;
};
struct ObjectInfo {
  std::int64_t id;
  int frame, frame_total;
  double time, time_total;
  int width, height;
  std::int64_t sample_index, sample_total;
  int sample_num, channel_num;
  std::int64_t effect_id;
  int flag;  // 1: a filter object
  int layer, index, num, frame_s, frame_e, effect_layer;
};

using ProjectHandler = void (*)(ProjectFile*);
using EditCallback = void (*)(EditSection*);

// The exports, by the names the SDK gives them.
using RegisterPluginFn = void (*)(HostAppTable*);
using GetCommonPluginTableFn = CommonPluginTable* (*)();
using RequiredVersionFn = DWORD (*)();
using InitializePluginFn = bool (*)(DWORD);
using UninitializePluginFn = void (*)();
using InitializeLoggerFn = void (*)(LogHandle*);
using InitializeConfigFn = void (*)(ConfigHandle*);

// Stores a function in a slot (the records hold them as 8-byte pointers).
template <typename F>
void* as_slot(F f) {
  return reinterpret_cast<void*>(f);
}

}  // namespace host2

#endif
