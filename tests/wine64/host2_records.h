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

// The host version the stand-in reports to InitializePlugin.
constexpr DWORD kHostVersion = 2003300;
// The largest block set_param_binary keeps.
constexpr int kMaxBinaryParam = 4096;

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

// The slots the stand-in answers; every other one is unexpected.
namespace host_app {
enum : int { register_window_client = 7, create_edit_handle = 8, register_project_load_handler = 9,
             register_project_save_handler = 10, register_script_module_name = 26 };
}
namespace edit_handle {
enum : int { call_edit_section = 0, get_host_app_window = 6 };
}
namespace edit_section {
enum : int { info = 0, find_object = 2, count_object_effect = 3, get_object_layer_frame = 4,
             set_object_item_value = 7, set_edited_state = 72 };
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
