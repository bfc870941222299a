#include "host2/script_args.h"

#include <clocale>
#include <cstdlib>

namespace qiro::host2 {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// strtod as Lua calls it (correctly rounded on both systems; HUGE_VAL or 0
// out of range). It reads the C runtime's decimal point, which anything in
// the process may set, so the text takes that point in place of '.', as
// Lua's own lexer does; a text holding the locale's point itself is none.
// Not from_chars: libstdc++ builds it with exceptions, which the module
// must not link.
std::optional<double> decimal_number(std::string_view body) {
  if (body.empty() || is_space(body.front())) return std::nullopt;  // strtod would skip it after the sign
  std::string text(body);
  const char* point = std::localeconv()->decimal_point;
  if (point[0] != '.' && point[0] != '\0' && point[1] == '\0') {
    if (text.find(point[0]) != std::string::npos) return std::nullopt;
    for (char& c : text)
      if (c == '.') c = point[0];
  }
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  return value;
}

ParamType type_of(ScriptModuleParam* param, int index) {
  if (index >= param->get_param_num()) return PARAM_NONE;
  return param->get_param_type(index);
}

}  // namespace

std::optional<double> lua_string_number(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  std::string_view body = text;
  const bool negative = body.front() == '-';
  if (body.front() == '-' || body.front() == '+') body.remove_prefix(1);
  if (body.empty() || body.front() == '-' || body.front() == '+') return std::nullopt;
  if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
    double value = 0;
    for (char c : body.substr(2)) {
      const int d = hex_digit(c);
      if (d < 0) return std::nullopt;
      value = value * 16 + d;
    }
    return negative ? -value : value;
  }
  const std::optional<double> value = decimal_number(body);
  if (!value) return std::nullopt;
  return negative ? -*value : *value;
}

std::optional<double> number_arg(ScriptModuleParam* param, int index) {
  switch (type_of(param, index)) {
    case PARAM_NUMBER:
      return param->get_param_double(index);
    case PARAM_STRING: {
      const char* text = param->get_param_string(index);
      if (!text) return std::nullopt;
      return lua_string_number(text);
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
