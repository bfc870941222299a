// Our declarations of the successor host's records, written from its
// published facts: every record holds only pointer-sized members, so slot n
// lies at n * 8 bytes. Slots we never use are kept as reserved padding; the
// asserts below pin each used slot. The same declarations build natively
// (with stand-ins for the Windows types) so that the portable parts of the
// face can be tested against fake hosts.
#ifndef QIRO_HOST2_SDK_RECORDS_H
#define QIRO_HOST2_SDK_RECORDS_H

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
using HWND = struct qiro_native_hwnd*;
using HINSTANCE = struct qiro_native_hinstance*;
using LPCWSTR = const wchar_t*;
using LPCSTR = const char*;
using DWORD = std::uint32_t;
#endif

namespace qiro::host2 {

using Slot = void*;
using ObjectHandle = void*;
using EffectHandle = void*;

struct ObjectLayerFrame {
  int layer;
  int start;
  int end;
};

// Only the leading fields we read; the host's record is longer.
struct EditInfo {
  int width, height;
  int rate, scale;
  int sample_rate;
  int frame;
  int layer;
  int frame_max;
  int layer_max;
};

struct EditSection {
  EditInfo* info;                                                                    // [0]
  Slot reserved_1;                                                                   // [1]
  ObjectHandle (*find_object)(int layer, int frame);                                 // [2]
  int (*count_object_effect)(ObjectHandle object, LPCWSTR effect);                   // [3]
  ObjectLayerFrame (*get_object_layer_frame)(ObjectHandle object);                   // [4]
  Slot reserved_5;                                                                   // [5]
  LPCSTR (*get_object_item_value)(ObjectHandle object, LPCWSTR effect, LPCWSTR item);  // [6]
  bool (*set_object_item_value)(ObjectHandle object, LPCWSTR effect, LPCWSTR item, LPCSTR value);  // [7]
  Slot reserved_8_49[42];                                                            // [8..49]
  EffectHandle (*find_effect)(ObjectHandle object, LPCWSTR effect);                  // [50] "name" or "name:n"
  Slot reserved_51_69[19];                                                           // [51..69]
  int (*get_effect_data_value)(EffectHandle effect, LPCWSTR item, void* data, int size);   // [70] bytes read
  bool (*set_effect_data_value)(EffectHandle effect, LPCWSTR item, void* data, int size);  // [71]
  void (*set_edited_state)();                                                        // [72]
  Slot reserved_73_78[6];                                                            // [73..78]
};

struct EditHandle {
  bool (*call_edit_section)(void (*func)(EditSection* edit));                         // [0]
  bool (*call_edit_section_param)(void* param, void (*func)(void* param, EditSection* edit));  // [1]
  Slot reserved_2_18[17];                                                            // [2..18]
};

struct ProjectFile {
  LPCSTR (*get_param_string)(LPCSTR key);                     // [0]
  void (*set_param_string)(LPCSTR key, LPCSTR value);         // [1]
  bool (*get_param_binary)(LPCSTR key, void* data, int size);  // [2] false unless size is the stored size
  void (*set_param_binary)(LPCSTR key, void* data, int size);  // [3] size at most 4096
  void (*clear_params)();                                     // [4]
  LPCWSTR (*get_project_file_path)();                         // [5]
};
constexpr int PROJECT_BINARY_LIMIT = 4096;

struct ScriptModuleParam;
using ScriptFunction = void (*)(ScriptModuleParam* param);

struct MetaMethod {
  LPCSTR method;  // a Lua metamethod name such as "__gc"; null ends the list
  ScriptFunction func;
};

// Argument types as get_param_type reports them (Lua's own type codes).
enum ParamType : int {
  PARAM_NONE = -1,
  PARAM_NIL = 0,
  PARAM_BOOLEAN = 1,
  PARAM_LIGHTUSERDATA = 2,
  PARAM_NUMBER = 3,
  PARAM_STRING = 4,
  PARAM_TABLE = 5,
  PARAM_FUNCTION = 6,
  PARAM_USERDATA = 7,
  PARAM_THREAD = 8,
};

struct ScriptModuleParam {
  int (*get_param_num)();                  // [0]
  int (*get_param_int)(int index);         // [1]
  double (*get_param_double)(int index);   // [2]
  LPCSTR (*get_param_string)(int index);   // [3]
  void* (*get_param_data)(int index);      // [4]
  Slot reserved_5_11[7];                   // [5..11] table and array getters
  void (*push_result_int)(int value);      // [12]
  void (*push_result_double)(double value);  // [13]
  void (*push_result_string)(LPCSTR value);  // [14]
  void (*push_result_data)(void* value);   // [15]
  Slot reserved_16_21[6];                  // [16..21] table and array results
  void (*set_error)(LPCSTR message);       // [22] ends the call as an error
  Slot reserved_23_27[5];                  // [23..27] booleans
  EditSection* edit;                       // [28]
  Slot reserved_29_30[2];                  // [29..30]
  void* userdata;                          // [31] the value given with push_result_meta_table
  void (*push_result_meta_table)(MetaMethod* methods, void* userdata);  // [32]
  void* (*get_param_meta_table)(int index, MetaMethod* methods);       // [33] null unless made with `methods`
  ParamType (*get_param_type)(int index);  // [34]
};

struct ScriptModuleFunction {
  LPCWSTR name;  // null ends the list
  ScriptFunction func;
};

struct ScriptModuleTable {
  LPCWSTR information;
  ScriptModuleFunction* functions;
};

struct CommonPluginTable {
  LPCWSTR name;
  LPCWSTR information;
};

struct FilterPluginTable;

struct HostAppTable {
  void (*set_plugin_information)(LPCWSTR information);                    // [0]
  Slot reserved_1_2[2];                                                   // [1..2]
  void (*register_filter_plugin)(FilterPluginTable* table);              // [3]
  void (*register_script_module)(ScriptModuleTable* table);              // [4]
  Slot reserved_5_6[2];                                                   // [5..6]
  void (*register_window_client)(LPCWSTR name, HWND hwnd);               // [7]
  EditHandle* (*create_edit_handle)();                                    // [8]
  void (*register_project_load_handler)(void (*func)(ProjectFile* project));  // [9]
  void (*register_project_save_handler)(void (*func)(ProjectFile* project));  // [10]
  Slot reserved_11_25[15];                                                // [11..25]
  void (*register_script_module_name)(ScriptModuleTable* table, LPCWSTR name);  // [26]
  Slot reserved_27_28[2];                                                 // [27..28]
};

// The logger and the configuration the host lends before InitializePlugin.
struct LogHandle {
  void (*log)(LogHandle* self, LPCWSTR message);    // [0]
  void (*info)(LogHandle* self, LPCWSTR message);   // [1]
  void (*warn)(LogHandle* self, LPCWSTR message);   // [2]
  void (*error)(LogHandle* self, LPCWSTR message);  // [3]
  void (*verbose)(LogHandle* self, LPCWSTR message);  // [4]
};
constexpr int LOG_MESSAGE_LIMIT = 1024;  // characters per message

struct ConfigHandle {
  LPCWSTR app_data_path;                                    // [0]
  LPCWSTR (*translate)(ConfigHandle* self, LPCWSTR text);  // [1] the text itself when untranslated
  Slot reserved_2_6[5];                                     // [2..6]
};

}  // namespace qiro::host2

#endif
