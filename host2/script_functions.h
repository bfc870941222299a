// The script module qiro_tonecurve: get_tonecurve and set_tonecurve with
// the Lua library's rules, spoken through the host's parameter object.
#ifndef QIRO_HOST2_SCRIPT_FUNCTIONS_H
#define QIRO_HOST2_SCRIPT_FUNCTIONS_H

#include "host2/sdk_records.h"

namespace qiro::host2 {

// The module's table, registered under the name "qiro_tonecurve".
ScriptModuleTable* script_module_table();

// The metamethods of the curves get_tonecurve makes: the script owns each
// one, and its collection frees it.
MetaMethod* owned_curve_methods();

}  // namespace qiro::host2

#endif
