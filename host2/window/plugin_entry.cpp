#include "host2/window/plugin_entry.h"

#include "curves/curve_bank.h"
#include "host2/bank_guard.h"
#include "host2/window/docked_window.h"
#include "host2/filter_effects.h"
#include "host2/project_storage.h"
#include "host2/script_functions.h"
#include "host2/window_texts.h"

namespace qiro::host2 {

namespace {

bool registered = false;

CommonPluginTable plugin_table = {texts::window_name, texts::plugin_information};

void on_project_load(ProjectFile* project) {
  load_project(project);
  invalidate_docked_panel();
}

}  // namespace

void register_plugin(HostAppTable* host, HINSTANCE instance) {
  // One host, one registration: a second call would register everything twice.
  if (!host || registered) return;
  registered = true;
  {
    // Identity curves until a project brings its own.
    ExclusiveBankAccess exclusive;
    write_identity_bank(exclusive);
  }
  if (host->register_window_client) {
    if (HWND window = create_docked_window(instance)) host->register_window_client(texts::window_name, window);
  }
  if (host->create_edit_handle) set_edit_handle(host->create_edit_handle());
  if (host->register_filter_plugin) {
    for (int k = 0; k < FILTER_EFFECT_COUNT; ++k)
      host->register_filter_plugin(filter_table(static_cast<FilterEffect>(k)));
  }
  if (host->register_project_load_handler) host->register_project_load_handler(on_project_load);
  if (host->register_project_save_handler) host->register_project_save_handler(save_project);
  // Under our name where the host can be told one; the unnamed call otherwise.
  if (host->register_script_module_name)
    host->register_script_module_name(script_module_table(), L"qiro_tonecurve");
  else if (host->register_script_module)
    host->register_script_module(script_module_table());
}

void uninitialize_plugin(HINSTANCE instance) {
  destroy_docked_window(instance);
  registered = false;  // a host that registers the module again gets it whole
}

CommonPluginTable* common_plugin_table() { return &plugin_table; }

}  // namespace qiro::host2
