// Reading a script call's arguments through the host's parameter object
// with the Lua library's own rules: what counts as a number (a number, or a
// string Lua would convert), what reads as 0, which type names an error
// gives. Argument positions here are the host's, from 0.
#ifndef QIRO_HOST2_SCRIPT_ARGS_H
#define QIRO_HOST2_SCRIPT_ARGS_H

#include <optional>
#include <string>

#include "host2/sdk_records.h"

namespace qiro::host2 {

// The argument as a number, if it is one or a string that converts (by
// lua_string_number; the host's string getter ends the text at a NUL).
std::optional<double> number_arg(ScriptModuleParam* param, int index);

// As lua_tonumber reads it: a non-number is 0.
double number_or_zero(ScriptModuleParam* param, int index);

// The pointer of a userdata argument (light or full), else null.
void* userdata_arg(ScriptModuleParam* param, int index);

// Lua's name for the argument's type ("no value" for a missing one).
const char* type_name(ScriptModuleParam* param, int index);

// "bad argument #N to 'function' (expected expected, got type)", as
// luaL_typerror words it, with N counted from 1 as Lua counts.
std::string type_error(ScriptModuleParam* param, int index, const char* function, const char* expected);

}  // namespace qiro::host2

#endif
