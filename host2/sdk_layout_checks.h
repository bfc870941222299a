// The slot of every member we use, and each record's length in slots, as
// the host's published facts give them. Included where the records are used.
#ifndef QIRO_HOST2_SDK_LAYOUT_CHECKS_H
#define QIRO_HOST2_SDK_LAYOUT_CHECKS_H

#include <cstddef>

#include "host2/filter_records.h"
#include "host2/sdk_records.h"

namespace qiro::host2 {

static_assert(sizeof(void*) == 8, "the successor host is 64-bit only; so are these records");

#define QIRO_SLOT(record, member, n) \
  static_assert(offsetof(record, member) == (n) * 8, #record "." #member " is slot " #n)

QIRO_SLOT(EditSection, find_object, 2);
QIRO_SLOT(EditSection, count_object_effect, 3);
QIRO_SLOT(EditSection, get_object_layer_frame, 4);
QIRO_SLOT(EditSection, get_object_item_value, 6);
QIRO_SLOT(EditSection, set_object_item_value, 7);
QIRO_SLOT(EditSection, find_effect, 50);
QIRO_SLOT(EditSection, get_effect_data_value, 70);
QIRO_SLOT(EditSection, set_effect_data_value, 71);
QIRO_SLOT(EditSection, set_edited_state, 72);
static_assert(sizeof(EditSection) == 79 * 8);
QIRO_SLOT(EditHandle, call_edit_section_param, 1);
static_assert(sizeof(EditHandle) == 19 * 8);
QIRO_SLOT(ProjectFile, get_project_file_path, 5);
static_assert(sizeof(ProjectFile) == 6 * 8);
QIRO_SLOT(ScriptModuleParam, get_param_data, 4);
QIRO_SLOT(ScriptModuleParam, push_result_int, 12);
QIRO_SLOT(ScriptModuleParam, push_result_data, 15);
QIRO_SLOT(ScriptModuleParam, set_error, 22);
QIRO_SLOT(ScriptModuleParam, edit, 28);
QIRO_SLOT(ScriptModuleParam, userdata, 31);
QIRO_SLOT(ScriptModuleParam, push_result_meta_table, 32);
QIRO_SLOT(ScriptModuleParam, get_param_meta_table, 33);
QIRO_SLOT(ScriptModuleParam, get_param_type, 34);
static_assert(sizeof(ScriptModuleParam) == 35 * 8);
QIRO_SLOT(HostAppTable, register_filter_plugin, 3);
QIRO_SLOT(HostAppTable, register_script_module, 4);
QIRO_SLOT(HostAppTable, register_window_client, 7);
QIRO_SLOT(HostAppTable, create_edit_handle, 8);
QIRO_SLOT(HostAppTable, register_project_load_handler, 9);
QIRO_SLOT(HostAppTable, register_project_save_handler, 10);
QIRO_SLOT(HostAppTable, register_script_module_name, 26);
static_assert(sizeof(HostAppTable) == 29 * 8);
static_assert(sizeof(LogHandle) == 5 * 8);
QIRO_SLOT(ConfigHandle, translate, 1);
static_assert(sizeof(ConfigHandle) == 7 * 8);
QIRO_SLOT(FilterProcVideo, object, 1);
QIRO_SLOT(FilterProcVideo, get_image_data, 2);
QIRO_SLOT(FilterProcVideo, set_image_data, 3);
QIRO_SLOT(FilterPluginTable, name, 1);
QIRO_SLOT(FilterPluginTable, items, 4);
QIRO_SLOT(FilterPluginTable, func_proc_video, 5);
static_assert(sizeof(FilterPluginTable) == 9 * 8);
// Item records and OBJECT_INFO have natural alignment, not slots.
static_assert(offsetof(FilterItemTrack, value) == 16 && sizeof(FilterItemTrack) == 64);
static_assert(offsetof(FilterItemCheck, value) == 16 && offsetof(FilterItemSelect, list) == 24);
static_assert(offsetof(FilterItemData, size) == 24 && offsetof(FilterItemData, default_value) == 28);
static_assert(offsetof(ObjectInfo, width) == 32 && offsetof(ObjectInfo, height) == 36);
static_assert(sizeof(PixelRgba) == 4);
static_assert(sizeof(ScriptModuleFunction) == 16 && sizeof(MetaMethod) == 16 && sizeof(CommonPluginTable) == 16);

#undef QIRO_SLOT

}  // namespace qiro::host2

#endif
