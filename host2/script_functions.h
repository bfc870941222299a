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

// get_tonecurve's rotation and blend, for the filter effects too: the shift
// is the low byte of the truncated number (0 beyond the 64-bit range), the
// blend out = (a * (255 - t) + b * t) / 255 with t in 0..255.
unsigned rotation_shift(double x);
void rotate_curve(const std::uint8_t* curve, unsigned shift, std::uint8_t* out);
void blend_curves(const std::uint8_t* a, const std::uint8_t* b, unsigned t, std::uint8_t* out);

}  // namespace qiro::host2

#endif
