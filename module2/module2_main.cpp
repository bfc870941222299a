// The exports of qiro_tonecurve.aux2: only those the host names and this
// module uses. Everything else happens in RegisterPlugin.
#include <windows.h>

#include "host2/host_handles.h"
#include "host2/window/plugin_entry.h"
#include "host2/sdk_layout_checks.h"

namespace {
HINSTANCE module_instance = nullptr;
}

// Only the instance is kept: the window classes are registered under it.
// Thread notifications stay on, as the static runtime wants them.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) module_instance = instance;
  return TRUE;
}

// The lowest host version whose tables hold every slot used here (the
// SDK's own sample asks for the same).
extern "C" __declspec(dllexport) DWORD RequiredVersion() { return 2003300; }

extern "C" __declspec(dllexport) qiro::host2::CommonPluginTable* GetCommonPluginTable() {
  return qiro::host2::common_plugin_table();
}

// Both come before InitializePlugin: the logger for the filter effects'
// warnings, the configuration for the window's texts in the host's language.
extern "C" __declspec(dllexport) void InitializeLogger(qiro::host2::LogHandle* handle) {
  qiro::host2::set_log_handle(handle);
}

extern "C" __declspec(dllexport) void InitializeConfig(qiro::host2::ConfigHandle* handle) {
  qiro::host2::set_config_handle(handle);
}

extern "C" __declspec(dllexport) void RegisterPlugin(qiro::host2::HostAppTable* host) {
  qiro::host2::register_plugin(host, module_instance);
}

extern "C" __declspec(dllexport) void UninitializePlugin() { qiro::host2::uninitialize_plugin(module_instance); }
