// What the module does when the host registers it: the bank, the window,
// the project handlers, the filter effects and the script module, in the
// host's one call.
#ifndef QIRO_HOST2_PLUGIN_ENTRY_H
#define QIRO_HOST2_PLUGIN_ENTRY_H

#include <windows.h>

#include "host2/sdk_records.h"

namespace qiro::host2 {

void register_plugin(HostAppTable* host, HINSTANCE instance);
void uninitialize_plugin(HINSTANCE instance);
CommonPluginTable* common_plugin_table();

}  // namespace qiro::host2

#endif
