#include "filter_host/filter_host.h"

#include "files/load_library.h"
#include "files/core/system_error.h"

namespace qiro {

bool FilterHost::load(const std::string& module_path, std::string* error) {
  module = load_library(module_path);
  if (!module) {
    *error = "cannot load " + module_path + " (" + last_system_error() + ")";
    return false;
  }
  using GetTable = FILTER_DLL*(__stdcall*)();
  auto get = reinterpret_cast<GetTable>(reinterpret_cast<void*>(GetProcAddress(module, "GetFilterTable")));
  if (!get) {
    *error = "no GetFilterTable in " + module_path;
    return false;
  }
  table = get();
  if (!table) {
    *error = "GetFilterTable of " + module_path + " returned no descriptor";
    return false;
  }
  return true;
}

void FilterHost::attach(const HostFields& fields) {
  fp = FILTER{};
  static_cast<FILTER_DLL&>(fp) = *table;
  fp.track = fields.track;
  fp.check = fields.check;
  fp.exfunc = fields.exfunc;
  fp.hwnd = fields.settings;
  fp.dll_hinst = module;
  attached_ = true;
}

BOOL FilterHost::forward(HWND window, UINT message, WPARAM wparam, LPARAM lparam, void* editp) {
  if (!attached_ || !fp.func_WndProc) return FALSE;
  return fp.func_WndProc(window, message, wparam, lparam, editp, &fp);
}

void FilterHost::unload() {
  attached_ = false;
  FreeLibrary(module);
  module = nullptr;
  table = nullptr;
}

}  // namespace qiro
