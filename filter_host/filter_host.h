// The video editing host's side of the filter ABI, for our programs that
// play the host (the preview, and the stand-in host of the tests): load the
// module and take its descriptor, build the FILTER instance from it (a copy
// of the descriptor, then the host's own fields), and hand the settings
// window's messages to func_WndProc.
#ifndef QIRO_FILTER_HOST_FILTER_HOST_H
#define QIRO_FILTER_HOST_FILTER_HOST_H

#include <windows.h>

#include <string>

#include "host/abi/host_abi.h"

namespace qiro {

// What the host fills in of the instance.
struct HostFields {
  int* track = nullptr;
  int* check = nullptr;
  EXFUNC* exfunc = nullptr;
  HWND settings = nullptr;  // the filter's settings window
};

class FilterHost {
 public:
  // LoadLibrary of exactly that file (a UTF-8 path) and GetFilterTable;
  // false with what failed.
  bool load(const std::string& module_path, std::string* error);
  // The instance built anew from the loaded descriptor with the host's
  // fields. Messages reach func_WndProc from here on.
  void attach(const HostFields& fields);
  bool attached() const { return attached_; }
  // A message of the settings window to func_WndProc, with the host's edit
  // handle; what it answered, or FALSE while no instance is attached or the
  // filter takes no messages.
  BOOL forward(HWND window, UINT message, WPARAM wparam, LPARAM lparam, void* editp);
  // The end of a host session: no more messages to the filter, then the
  // module is freed. load() starts the next one.
  void unload();

  HMODULE module = nullptr;
  FILTER_DLL* table = nullptr;  // the descriptor, as the module keeps it
  FILTER fp{};                  // the instance every callback gets

 private:
  bool attached_ = false;
};

}  // namespace qiro

#endif
