#include "host2/script_args.h"

#include "script/lua_numbers/lua_numbers.h"

namespace qiro::host2 {

namespace {

ParamType type_of(ScriptModuleParam* param, int index) {
  if (index >= param->get_param_num()) return PARAM_NONE;
  return param->get_param_type(index);
}

}  // namespace

std::optional<double> number_arg(ScriptModuleParam* param, int index) {
  switch (type_of(param, index)) {
    case PARAM_NUMBER:
      return param->get_param_double(index);
    case PARAM_STRING: {
      const char* text = param->get_param_string(index);
      if (!text) return std::nullopt;
      return qiro::lua_string_number(text);
    }
    default:
      return std::nullopt;
  }
}

double number_or_zero(ScriptModuleParam* param, int index) { return number_arg(param, index).value_or(0.0); }

void* userdata_arg(ScriptModuleParam* param, int index) {
  const ParamType type = type_of(param, index);
  if (type != PARAM_LIGHTUSERDATA && type != PARAM_USERDATA) return nullptr;
  return param->get_param_data(index);
}

const char* type_name(ScriptModuleParam* param, int index) {
  switch (type_of(param, index)) {
    case PARAM_NONE: return "no value";
    case PARAM_NIL: return "nil";
    case PARAM_BOOLEAN: return "boolean";
    case PARAM_LIGHTUSERDATA: return "userdata";
    case PARAM_NUMBER: return "number";
    case PARAM_STRING: return "string";
    case PARAM_TABLE: return "table";
    case PARAM_FUNCTION: return "function";
    case PARAM_USERDATA: return "userdata";
    case PARAM_THREAD: return "thread";
    default: return "cdata";  // LuaJIT's one further type
  }
}

std::string type_error(ScriptModuleParam* param, int index, const char* function, const char* expected) {
  return "bad argument #" + std::to_string(index + 1) + " to '" + function + "' (" + expected +
         " expected, got " + type_name(param, index) + ")";
}

}  // namespace qiro::host2
