// SCRIPT_MODULE_PARAM as the host hands it to a module function: the
// arguments are Lua values on a stack, each push_result_* adds one return
// value, set_error ends the call as an error. Any thread may call, each with
// a Lua state of its own.
#ifndef QIRO_TESTS_WINE64_MODULE_CALL_H
#define QIRO_TESTS_WINE64_MODULE_CALL_H

#include <lua.hpp>

#include <string>

#include "tests/wine64/host2_records.h"

namespace host2 {

struct CallOutcome {
  int results = 0;    // pushed on the stack, above the arguments
  bool failed = false;  // set_error was called
  std::string error;
};

// Calls func with the values from stack index first_arg to the top as its
// arguments; userdata fills the record's userdata slot (a meta method's).
CallOutcome call_module_function(lua_State* L, int first_arg, ModuleFunction func, void* userdata = nullptr);

// Pushes a table of Lua functions, one per entry of the module's list, each
// calling it through call_module_function and raising its error.
void push_module_table(lua_State* L, const ScriptModuleTable* module);

// The EDIT_SECTION handed to module functions (read-only; none of its
// functions is expected to be called).
void set_module_edit_section(EditSection* section);

}  // namespace host2

#endif
