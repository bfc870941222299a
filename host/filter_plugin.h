// The filter plug-in face: the descriptor that GetFilterTable hands the
// host, and the host's callbacks it names. They create and destroy the
// editor panel, follow the track bar, run the five buttons, follow the
// host's editing state and exchange the curves with the host's project.
#ifndef QIRO_HOST_FILTER_PLUGIN_H
#define QIRO_HOST_FILTER_PLUGIN_H

#include "host/abi/host_abi.h"

// The host finds the descriptor by this plain name (--kill-at drops the @0).
extern "C" __declspec(dllexport) FILTER_DLL* __stdcall GetFilterTable();

namespace qiro {

BOOL __cdecl func_init(FILTER* fp);
BOOL __cdecl func_exit(FILTER* fp);
BOOL __cdecl func_update(FILTER* fp, int status);
BOOL __cdecl func_WndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, void* editp,
                          FILTER* fp);
BOOL __cdecl func_project_load(FILTER* fp, void* editp, void* data, int size);
BOOL __cdecl func_project_save(FILTER* fp, void* editp, void* data, int* size);

}  // namespace qiro

#endif
