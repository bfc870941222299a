/*
 * Lets Lua call the module's functions as the host would. call_module_function() builds a
 * parameter record and a CallState for one call and makes that state the thread's current one; the
 * record's functions then read arguments from the Lua stack and push results on top of it.
 * Functions reach Lua as closures over call_from_lua(), which makes such a call and turns a
 * reported failure into a Lua error. The state of the call in progress is per thread, while the
 * edit section put in each record is shared by all threads and has to be set before the calls that
 * need it.
 */
#include "tests/wine64/module_call.h"

#include <windows.h>

#include <climits>

#include "tests/wine64/unexpected_slots.h"

namespace host2 {

namespace {

// One call in progress. Arguments stay where they are and results pile up above them, so first_arg
// remains a valid absolute index and arg_count, fixed at the start, keeps a pushed result from
// being read as an argument.
struct CallState {
  lua_State* L;
  int first_arg;
  int arg_count;
  int results;
  bool failed;
  std::string error;
};
// The functions get no record, so the call in progress is per thread.
thread_local CallState* current = nullptr;
EditSection* module_edit_section = nullptr;

// A value pushed by push_result_meta_table: the module's methods and pointer.
struct MetaValue {
  // Kept beside the pointer so that get_param_meta_table() can tell which list the value was
  // pushed with.
  const MetaMethod* methods;
  void* userdata;
};

CallState* state(const char* what) {
  // Reports and returns null outside a call. Callers test the result before they touch current.
  if (!current) report_misuse(std::string("SCRIPT_MODULE_PARAM ") + what + " outside a module call");
  return current;
}

// The stack index of argument i, or 0 when there is none.
int arg(const char* what, int i) {
  CallState* s = state(what);
  // An index out of range is not a misuse: it yields 0, which is no valid stack index, and each
  // getter turns that into its own default. With first_arg 1, argument 2 is stack index 3.
  if (!s || i < 0 || i >= s->arg_count) return 0;
  return s->first_arg + i;
}

// lua_isnumber also accepts strings that read as numbers, so "12" gives 12.0; a table, nil or a
// boolean gives 0.
double number_at(lua_State* L, int idx) { return lua_isnumber(L, idx) ? lua_tonumber(L, idx) : 0.0; }

int int_of(double d) {
  // Out of int's range (or NaN) the host has no int to give: 0, as a failed read.
  if (!(d > -2147483649.0 && d < 2147483648.0)) return 0;
  return static_cast<int>(d);
}

// Must follow every value left for Lua, since this count decides how many stack values the closure
// returns.
void pushed() { ++current->results; }

int get_param_num() {
  CallState* s = state("get_param_num");
  return s ? s->arg_count : 0;
}
int get_param_int(int i) {
  int idx = arg("get_param_int", i);
  return idx ? int_of(number_at(current->L, idx)) : 0;
}
double get_param_double(int i) {
  int idx = arg("get_param_double", i);
  return idx ? number_at(current->L, idx) : 0.0;
}
LPCSTR get_param_string(int i) {
  int idx = arg("get_param_string", i);
  // The type test comes first because lua_tostring would convert a number in place and so change
  // the caller's argument. A number gives null here.
  return idx && lua_type(current->L, idx) == LUA_TSTRING ? lua_tostring(current->L, idx) : nullptr;
}
void* get_param_data(int i) {
  int idx = arg("get_param_data", i);
  // Only light userdata counts; a value from push_result_meta_table() is full userdata and gives
  // null.
  return idx && lua_type(current->L, idx) == LUA_TLIGHTUSERDATA ? lua_touserdata(current->L, idx) : nullptr;
}
bool get_param_boolean(int i) {
  int idx = arg("get_param_boolean", i);
  return idx && lua_type(current->L, idx) == LUA_TBOOLEAN && lua_toboolean(current->L, idx);
}
int get_param_type(int i) {
  int idx = arg("get_param_type", i);
  // A missing argument gives LUA_TNONE, which differs from the LUA_TNIL of a nil that was passed.
  return idx ? lua_type(current->L, idx) : LUA_TNONE;
}

// Field key of table argument i pushed on the stack (nil if none).
bool push_field(const char* what, int i, LPCSTR key) {
  int idx = arg(what, i);
  // On false nothing has been pushed, so the callers return at once without a pop. On true they
  // owe exactly one.
  if (!idx || !key || lua_type(current->L, idx) != LUA_TTABLE) return false;
  lua_getfield(current->L, idx, key);
  return true;
}
bool push_element(const char* what, int i, int k) {
  int idx = arg(what, i);
  // The module counts elements from 0 and Lua from 1, so k = 0 reads element 1. INT_MAX is refused
  // because k + 1 would overflow.
  if (!idx || k < 0 || k == INT_MAX || lua_type(current->L, idx) != LUA_TTABLE) return false;
  lua_rawgeti(current->L, idx, k + 1);
  return true;
}
int get_param_table_int(int i, LPCSTR key) {
  if (!push_field("get_param_table_int", i, key)) return 0;
  int v = int_of(number_at(current->L, -1));
  lua_pop(current->L, 1);
  return v;
}
double get_param_table_double(int i, LPCSTR key) {
  if (!push_field("get_param_table_double", i, key)) return 0;
  double v = number_at(current->L, -1);
  lua_pop(current->L, 1);
  return v;
}
LPCSTR get_param_table_string(int i, LPCSTR key) {
  // Still referenced by the table argument after the pop.
  if (!push_field("get_param_table_string", i, key)) return nullptr;
  LPCSTR v = lua_type(current->L, -1) == LUA_TSTRING ? lua_tostring(current->L, -1) : nullptr;
  lua_pop(current->L, 1);
  return v;
}
bool get_param_table_boolean(int i, LPCSTR key) {
  if (!push_field("get_param_table_boolean", i, key)) return false;
  // A missing field reads as nil and so gives false, as does a number, though Lua itself would
  // treat a number as true.
  bool v = lua_type(current->L, -1) == LUA_TBOOLEAN && lua_toboolean(current->L, -1);
  lua_pop(current->L, 1);
  return v;
}
int get_param_array_num(int i) {
  int idx = arg("get_param_array_num", i);
  // This is Lua's length operator without metamethods; for a table with holes it may stop at any
  // border.
  return idx && lua_type(current->L, idx) == LUA_TTABLE ? static_cast<int>(lua_objlen(current->L, idx)) : 0;
}
int get_param_array_int(int i, int k) {
  if (!push_element("get_param_array_int", i, k)) return 0;
  int v = int_of(number_at(current->L, -1));
  lua_pop(current->L, 1);
  return v;
}
double get_param_array_double(int i, int k) {
  if (!push_element("get_param_array_double", i, k)) return 0;
  double v = number_at(current->L, -1);
  lua_pop(current->L, 1);
  return v;
}
LPCSTR get_param_array_string(int i, int k) {
  if (!push_element("get_param_array_string", i, k)) return nullptr;
  LPCSTR v = lua_type(current->L, -1) == LUA_TSTRING ? lua_tostring(current->L, -1) : nullptr;
  lua_pop(current->L, 1);
  return v;
}

void push_result_int(int v) {
  if (!state("push_result_int")) return;
  lua_pushinteger(current->L, v);
  pushed();
}
void push_result_double(double v) {
  if (!state("push_result_double")) return;
  lua_pushnumber(current->L, v);
  pushed();
}
void push_result_string(LPCSTR v) {
  if (!state("push_result_string")) return;
  // A null string still counts as a result, passed as nil, so the results after it keep their
  // positions.
  if (v) lua_pushstring(current->L, v); else lua_pushnil(current->L);
  pushed();
}
void push_result_data(void* v) {
  if (!state("push_result_data")) return;
  lua_pushlightuserdata(current->L, v);
  pushed();
}
void push_result_boolean(bool v) {
  if (!state("push_result_boolean")) return;
  lua_pushboolean(current->L, v);
  pushed();
}

template <typename T, typename Push>
void push_table(const char* what, LPCSTR* keys, T* values, int num, Push push) {
  if (!state(what)) return;
  // Bad arrays leave no result at all, while num = 0 is valid with null pointers and gives an
  // empty table.
  if (num < 0 || (num > 0 && (!keys || !values))) return report_misuse(std::string(what) + " with bad arrays");
  lua_createtable(current->L, 0, num);
  for (int k = 0; k < num; ++k) {
    // Skipped before the value is pushed; a value left behind would sit on top of the table and
    // upset the -2 index below. The other entries are still stored.
    if (!keys[k]) {
      report_misuse(std::string(what) + " with a null key");
      continue;
    }
    push(values[k]);
    // The value is on top and the table just under it. lua_setfield pops the value, leaving the
    // table on top for the next round.
    lua_setfield(current->L, -2, keys[k]);
  }
  pushed();
}
template <typename T, typename Push>
void push_array(const char* what, T* values, int num, Push push) {
  if (!state(what)) return;
  if (num < 0 || (num > 0 && !values)) return report_misuse(std::string(what) + " with a bad array");
  lua_createtable(current->L, num, 0);
  for (int k = 0; k < num; ++k) {
    push(values[k]);
    // Shifts to Lua's numbering: values {10, 20} become t[1] = 10 and t[2] = 20.
    lua_rawseti(current->L, -2, k + 1);
  }
  pushed();
}
void push_int(int v) { lua_pushinteger(current->L, v); }
void push_double(double v) { lua_pushnumber(current->L, v); }
// A null element is stored as a string, not as nil, because assigning nil would drop the key or
// leave a hole in the array. A single null result, by contrast, is passed as nil.
void push_string(LPCSTR v) { lua_pushstring(current->L, v ? v : ""); }
void push_bool(bool v) { lua_pushboolean(current->L, v); }
void push_result_table_int(LPCSTR* k, int* v, int n) { push_table("push_result_table_int", k, v, n, push_int); }
void push_result_table_double(LPCSTR* k, double* v, int n) {
  push_table("push_result_table_double", k, v, n, push_double);
}
void push_result_table_string(LPCSTR* k, LPCSTR* v, int n) {
  push_table("push_result_table_string", k, v, n, push_string);
}
void push_result_table_boolean(LPCSTR* k, bool* v, int n) {
  push_table("push_result_table_boolean", k, v, n, push_bool);
}
void push_result_array_int(int* v, int n) { push_array("push_result_array_int", v, n, push_int); }
void push_result_array_double(double* v, int n) { push_array("push_result_array_double", v, n, push_double); }
void push_result_array_string(LPCSTR* v, int n) { push_array("push_result_array_string", v, n, push_string); }
void push_result_array_boolean(bool* v, int n) { push_array("push_result_array_boolean", v, n, push_bool); }

void set_error(LPCSTR message) {
  if (!state("set_error")) return;
  // With a length of -1 the terminator is counted, so a valid message never converts to 0 units; 0
  // means malformed UTF-8. The call is marked failed even then, and a later message replaces an
  // earlier one.
  if (!message || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, message, -1, nullptr, 0) == 0)
    report_misuse("set_error without a UTF-8 message");
  current->failed = true;
  current->error = message ? message : "";
}

// Lua side of a module function, meta method or pushed function: upvalue 1
// the function, upvalue 2 its userdata (a light userdata, or nil), upvalue 3
// true for a meta method, which gets the pointer of the value it acts on.
int call_from_lua(lua_State* L) {
  auto func = reinterpret_cast<ModuleFunction>(lua_touserdata(L, lua_upvalueindex(1)));
  void* userdata = lua_touserdata(L, lua_upvalueindex(2));
  // The first argument is the value itself for a meta method, so its stored pointer goes into the
  // record in place of upvalue 2.
  if (lua_toboolean(L, lua_upvalueindex(3)) && lua_type(L, 1) == LUA_TUSERDATA)
    userdata = static_cast<MetaValue*>(lua_touserdata(L, 1))->userdata;
  {
    // Nothing of C++ may be alive when lua_error unwinds this frame.
    CallOutcome out = call_module_function(L, 1, func, userdata);
    if (!out.failed) return out.results;
    // Results pushed before the failure are dropped. The message is copied into Lua here, before
    // out and its string are destroyed.
    lua_settop(L, 0);
    lua_pushstring(L, out.error.c_str());
  }
  return lua_error(L);
}

void push_function(lua_State* L, ModuleFunction func, void* userdata, bool meta_method = false) {
  lua_pushlightuserdata(L, reinterpret_cast<void*>(func));
  // A nil upvalue reads back as a null pointer through lua_touserdata, so the callee sees null in
  // both cases.
  if (userdata) lua_pushlightuserdata(L, userdata); else lua_pushnil(L);
  lua_pushboolean(L, meta_method);
  lua_pushcclosure(L, call_from_lua, 3);
}

void push_result_function(ModuleFunction func, void* userdata) {
  if (!state("push_result_function")) return;
  if (!func) return report_misuse("push_result_function with no function");
  push_function(current->L, func, userdata);
  pushed();
}

// One metatable per method list, kept in the registry under the list's address.
void push_metatable(lua_State* L, const MetaMethod* methods) {
  lua_pushlightuserdata(L, const_cast<MetaMethod*>(methods));
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_isnil(L, -1)) return;
  lua_pop(L, 1);
  lua_newtable(L);
  for (const MetaMethod* m = methods; m->method; ++m) {
    // No userdata is bound, because one metatable serves many values; call_from_lua() takes the
    // pointer from the value being acted on.
    push_function(L, m->func, nullptr, true);
    lua_setfield(L, -2, m->method);
  }
  lua_pushlightuserdata(L, const_cast<MetaMethod*>(methods));
  // Duplicates the table so that lua_rawset can pop the key and the copy and still leave the
  // original on top.
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

void push_result_meta_table(MetaMethod* methods, void* userdata) {
  if (!state("push_result_meta_table")) return;
  if (!methods) return report_misuse("push_result_meta_table with no methods");
  // Lua owns this small block, while the userdata pointer in it stays the module's, to be released
  // by its own __gc if it has one. Both fields are filled before the metatable is attached, so no
  // meta method can see them unset.
  auto* value = static_cast<MetaValue*>(lua_newuserdata(current->L, sizeof(MetaValue)));
  *value = {methods, userdata};
  push_metatable(current->L, methods);
  lua_setmetatable(current->L, -2);
  pushed();
}

void* get_param_meta_table(int i, MetaMethod* methods) {
  int idx = arg("get_param_meta_table", i);
  if (!idx || lua_type(current->L, idx) != LUA_TUSERDATA) return nullptr;
  auto* value = static_cast<MetaValue*>(lua_touserdata(current->L, idx));
  // Only values pushed with this very list (a full userdata of someone else's is not ours to read).
  if (!lua_getmetatable(current->L, idx)) return nullptr;
  push_metatable(current->L, methods);
  // The metatable is compared before value->methods is read, since only a match shows that the
  // block is a MetaValue. Both tables are popped whatever the outcome.
  bool same = lua_rawequal(current->L, -1, -2);
  lua_pop(current->L, 2);
  return same && value->methods == methods ? value->userdata : nullptr;
}

ModuleParam make_template() {
  ModuleParam p;
  // Fills the slots first so that those not assigned below keep reporting. The edit and userdata
  // slots are set for each call in call_module_function().
  fill_unexpected(Record::module_param, p);
  namespace mp = module_param;
  p.slot[mp::get_param_num] = as_slot(&host2::get_param_num);
  p.slot[mp::get_param_int] = as_slot(&host2::get_param_int);
  p.slot[mp::get_param_double] = as_slot(&host2::get_param_double);
  p.slot[mp::get_param_string] = as_slot(&host2::get_param_string);
  p.slot[mp::get_param_data] = as_slot(&host2::get_param_data);
  p.slot[mp::get_param_table_int] = as_slot(&host2::get_param_table_int);
  p.slot[mp::get_param_table_double] = as_slot(&host2::get_param_table_double);
  p.slot[mp::get_param_table_string] = as_slot(&host2::get_param_table_string);
  p.slot[mp::get_param_array_num] = as_slot(&host2::get_param_array_num);
  p.slot[mp::get_param_array_int] = as_slot(&host2::get_param_array_int);
  p.slot[mp::get_param_array_double] = as_slot(&host2::get_param_array_double);
  p.slot[mp::get_param_array_string] = as_slot(&host2::get_param_array_string);
  p.slot[mp::push_result_int] = as_slot(&host2::push_result_int);
  p.slot[mp::push_result_double] = as_slot(&host2::push_result_double);
  p.slot[mp::push_result_string] = as_slot(&host2::push_result_string);
  p.slot[mp::push_result_data] = as_slot(&host2::push_result_data);
  p.slot[mp::push_result_table_int] = as_slot(&host2::push_result_table_int);
  p.slot[mp::push_result_table_double] = as_slot(&host2::push_result_table_double);
  p.slot[mp::push_result_table_string] = as_slot(&host2::push_result_table_string);
  p.slot[mp::push_result_array_int] = as_slot(&host2::push_result_array_int);
  p.slot[mp::push_result_array_double] = as_slot(&host2::push_result_array_double);
  p.slot[mp::push_result_array_string] = as_slot(&host2::push_result_array_string);
  p.slot[mp::set_error] = as_slot(&host2::set_error);
  p.slot[mp::get_param_boolean] = as_slot(&host2::get_param_boolean);
  p.slot[mp::push_result_boolean] = as_slot(&host2::push_result_boolean);
  p.slot[mp::get_param_table_boolean] = as_slot(&host2::get_param_table_boolean);
  p.slot[mp::push_result_array_boolean] = as_slot(&host2::push_result_array_boolean);
  p.slot[mp::push_result_table_boolean] = as_slot(&host2::push_result_table_boolean);
  p.slot[mp::push_result_function] = as_slot(&host2::push_result_function);
  // deprecated_push_result_meta_table stays unexpected: the SDK marks it deprecated.
  p.slot[mp::push_result_meta_table] = as_slot(&host2::push_result_meta_table);
  p.slot[mp::get_param_meta_table] = as_slot(&host2::get_param_meta_table);
  p.slot[mp::get_param_type] = as_slot(&host2::get_param_type);
  return p;
}

}  // namespace

// Stores the pointer only, so the section has to outlive all later module calls.
void set_module_edit_section(EditSection* section) { module_edit_section = section; }

CallOutcome call_module_function(lua_State* L, int first_arg, ModuleFunction func, void* userdata) {
  // Built once, on the first call. Each call then works on its own copy, so nested calls and calls
  // on other threads do not overwrite each other's userdata.
  static const ModuleParam prototype = make_template();
  ModuleParam record = prototype;
  record.slot[module_param::edit] = module_edit_section;
  record.slot[module_param::userdata] = userdata;
  // With three values on the stack and first_arg 1 there are 3 arguments; with an empty stack, 0.
  // A first_arg further past the top would give a negative count, hence the clamp.
  CallState s{L, first_arg, lua_gettop(L) - first_arg + 1, 0, false, {}};
  if (s.arg_count < 0) s.arg_count = 0;
  // Calls can nest: a push may allocate, the allocation may start a collection, and a __gc method
  // then enters here again. Restoring the outer state lets the interrupted call carry on with its
  // own stack and count.
  CallState* outer = current;
  current = &s;
  func(&record);
  current = outer;
  // The results themselves stay on top of the Lua stack; only their number is returned, and the
  // caller has to take them from there.
  return {s.results, s.failed, s.error};
}

// Leaves one new table on the stack, mapping each function's UTF-8 name to a closure. The list
// ends at the first null name, and a null list gives an empty table.
void push_module_table(lua_State* L, const ScriptModuleTable* module) {
  lua_newtable(L);
  for (const ModuleFunctionEntry* f = module->functions; f && f->name; ++f) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, f->name, -1, nullptr, 0, nullptr, nullptr);
    std::string name(n > 0 ? n - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, f->name, -1, name.data(), n, nullptr, nullptr);
    // Plain module functions carry no userdata, so their record holds null in that slot.
    push_function(L, f->func, nullptr);
    lua_setfield(L, -2, name.c_str());
  }
}

}  // namespace host2
