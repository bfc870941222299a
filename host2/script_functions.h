// The script module qiro_tonecurve: get_tonecurve and set_tonecurve with
// the Lua library's rules, spoken through the host's parameter object.
#ifndef QIRO_HOST2_SCRIPT_FUNCTIONS_H
#define QIRO_HOST2_SCRIPT_FUNCTIONS_H

#include <cstdint>

#include "host2/sdk_records.h"

namespace qiro::host2 {

// The module's table, registered under the name "qiro_tonecurve".
ScriptModuleTable* script_module_table();

// The metamethods of the curves get_tonecurve makes: the script owns each
// one, and its collection frees it.
MetaMethod* owned_curve_methods();

// get_tonecurve's rotation shift, for the filter effects too: the low byte
// of the truncated number (0 beyond the 64-bit range). The rotation and the
// blend themselves are curves/curve_mix.h's, as for every face.
unsigned rotation_shift(double x);

}  // namespace qiro::host2

#endif
