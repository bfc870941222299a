// The 64-bit face's argument rules against LuaJIT, the successor host's
// runtime, linked natively: the harness plays the host, answering the
// parameter object's getters from a real LuaJIT stack as the host answers
// them from a script's call. Each string is read by lua_string_number and
// by LuaJIT (the same number, or nil from both); each argument's number,
// type name and userdata as the face reads it; and get_tonecurve's result
// against the Lua library's model, given the numbers LuaJIT reads.
//
// Input: a bank header (mode, seed), then operations, each an opcode byte
// and its operands; see run_op.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "curves/curve_bank.h"
#include "fuzz/harness_support.h"
#include "fuzz/lua_library_model.h"
#include "host2/script_args.h"
#include "host2/script_functions.h"
#include "script/lua_numbers/lua_numbers.h"

namespace {

using namespace qiro_fuzz;
using qiro::host2::ParamType;
using qiro::host2::ScriptModuleParam;

constexpr int kMaxArgs = 7;

lua_State* lua() {
  static lua_State* L = luaL_newstate();
  return L;
}

// What the face handed back through the parameter object in one call.
struct Results {
  std::vector<void*> data;
  std::vector<void*> owned;
  std::string error;
};
Results* results = nullptr;

// Arguments are the whole stack, from 0 as the host counts them.
bool present(int i) { return i >= 0 && i < lua_gettop(lua()); }

ScriptModuleParam host_param() {
  ScriptModuleParam p{};
  p.get_param_num = [] { return lua_gettop(lua()); };
  p.get_param_type = [](int i) { return present(i) ? static_cast<ParamType>(lua_type(lua(), i + 1)) : qiro::host2::PARAM_NONE; };
  p.get_param_double = [](int i) { return present(i) ? lua_tonumber(lua(), i + 1) : 0.0; };
  p.get_param_string = [](int i) -> const char* {
    return present(i) && lua_type(lua(), i + 1) == LUA_TSTRING ? lua_tostring(lua(), i + 1) : nullptr;
  };
  p.get_param_data = [](int i) { return present(i) ? lua_touserdata(lua(), i + 1) : nullptr; };
  p.push_result_data = [](void* d) { results->data.push_back(d); };
  p.push_result_meta_table = [](qiro::host2::MetaMethod*, void* u) { results->owned.push_back(u); };
  p.get_param_meta_table = [](int, qiro::host2::MetaMethod*) -> void* { return nullptr; };
  p.set_error = [](const char* m) { results->error = m; };
  return p;
}

FUZZ_MODEL bool same_number(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// LuaJIT's reading of a text: its number, or nothing for nil.
std::optional<double> luajit_number(std::string_view text) {
  lua_State* L = lua();
  lua_pushlstring(L, text.data(), text.size());
  int ok = 0;
  const double value = lua_tonumberx(L, -1, &ok);
  lua_pop(L, 1);
  if (!ok) return std::nullopt;
  return value;
}

FUZZ_MODEL void expect_same_reading(std::string_view text, std::optional<double> ours, std::optional<double> model,
                                    const char* what) {
  if (ours.has_value() == model.has_value() && (!ours || same_number(*ours, *model))) return;
  std::fprintf(stderr, "text \"");
  for (char c : text) std::fprintf(stderr, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02X", static_cast<unsigned char>(c));
  std::fprintf(stderr, "\": ours %s %.17g, LuaJIT %s %.17g\n", ours ? "number" : "nil", ours.value_or(0),
               model ? "number" : "nil", model.value_or(0));
  FUZZ_CHECK(false, what);
}

class Session {
 public:
  explicit Session(ByteReader& in) : in_(in) {
    lua_settop(lua(), 0);
    auto* bank = reinterpret_cast<std::uint8_t*>(&qiro::curve_bank);
    const std::uint8_t mode = in_.u8() % 3, seed = in_.u8();
    Region r{bank, std::vector<std::uint8_t>(sizeof qiro::curve_bank)};
    for (std::size_t i = 0; i < r.model.size(); ++i)
      r.model[i] = mode == 0 ? 0 : mode == 1 ? static_cast<std::uint8_t>(i) : static_cast<std::uint8_t>(i * (2 * seed + 1) + i / 256);
    std::memcpy(bank, r.model.data(), r.model.size());
    model_.regions.push_back(std::move(r));
  }

  ~Session() { lua_settop(lua(), 0); }

  void run() {
    while (!in_.empty()) run_op();
  }

 private:
  void run_op() {
    switch (in_.u8() % 4) {
      case 0: return check_string(raw_text());
      case 1: return check_string(number_like_text());
      default: return check_call();
    }
  }

  std::string raw_text() {
    std::string s(in_.u8() % 32, '\0');
    for (char& c : s) c = static_cast<char>(in_.u8());
    return s;
  }

  // Pieces numbers are made of, so that most texts are near a number.
  std::string number_like_text() {
    static const char* const pieces[] = {
        "0", "1", "5", "9", "00000000", "99999999", "123456789", ".", "e", "E", "p", "P", "x", "X", "b",
        "B", "+", "-", " ", "\t", "\n", "\v", "a", "f", "F", "g", "i", "l", "u", "inf", "inity", "nan",
        "0x", "0b", "1e308", "e-", "p-", "1048576", "1048575", "\0", "\x80", "7fffffffffffffff",
        "ffffffffffffffffff", "2.4703282292062327e-324", "0x1.fffffffffffff8p", "4.9e-324"};
    std::string s;
    const std::size_t n = in_.u8() % 24;
    for (std::size_t k = 0; k < n; ++k) {
      const char* piece = pieces[in_.u8() % (sizeof pieces / sizeof pieces[0])];
      s.append(piece, *piece ? std::strlen(piece) : 1);
    }
    return s;
  }

  void check_string(const std::string& text) {
    expect_same_reading(text, qiro::lua_string_number(text), luajit_number(text), "string reads unlike LuaJIT");
  }

  void push_argument(std::vector<Value>& args) {
    lua_State* L = lua();
    Value v;
    switch (in_.u8() % 9) {
      case 0: lua_pushnil(L); v.kind = Kind::Nil; break;
      case 1: lua_pushboolean(L, in_.u8() & 1); v.kind = Kind::Boolean; break;
      case 2: push_number(in_.f64(), v); break;
      case 3: {
        const double whole = in_.i16();
        push_number(whole + in_.u8() / 64.0, v);
        break;
      }
      case 4:
      case 5: {
        const std::string text = in_.u8() & 1 ? raw_text() : number_like_text();
        lua_pushlstring(L, text.data(), text.size());
        // The host's getter ends the text at its first NUL: what LuaJIT
        // makes of that much is what the face can see.
        const std::optional<double> seen = luajit_number(std::string_view(text.c_str()));
        v.kind = seen ? Kind::NumericString : Kind::OtherString;
        if (seen) describe_number(*seen, v);
        break;
      }
      case 6: {
        const std::size_t offset = kCurveSize * (in_.u8() % kBankCurves);
        lua_pushlightuserdata(L, model_.regions[kBankRegion].real + offset);
        v.kind = Kind::Light;
        v.region = kBankRegion;
        v.offset = offset;
        break;
      }
      case 7: lua_newtable(L); v.kind = Kind::Table; break;
      default: lua_pushlightuserdata(L, nullptr); v.kind = Kind::LightNull; break;
    }
    args.push_back(v);
  }

  void push_number(double d, Value& v) {
    lua_pushnumber(lua(), d);
    v.kind = Kind::Number;
    describe_number(d, v);
  }

  // LuaJIT's lua_tointeger on this 64-bit machine truncates; beyond int64
  // it has no defined answer, and the library's rules do not ask for one.
  static void describe_number(double d, Value& v) {
    v.number = d;
    v.has_integer = d >= -9223372036854775808.0 && d < 9223372036854775808.0;
    if (v.has_integer) v.integer = static_cast<std::int64_t>(d);
  }

  void check_call() {
    std::vector<Value> args;
    const int n = in_.u8() % (kMaxArgs + 1);
    for (int k = 0; k < n; ++k) push_argument(args);
    ScriptModuleParam param = host_param();
    for (int i = 0; i <= n; ++i) check_argument(&param, i, i < n ? args[i] : Value{});
    check_get_tonecurve(&param, args);
    lua_settop(lua(), 0);
  }

  FUZZ_MODEL void check_argument(ScriptModuleParam* param, int i, const Value& v) {
    const std::optional<double> number = qiro::host2::number_arg(param, i);
    FUZZ_CHECK(number.has_value() == is_number(v), "an argument counts as a number as LuaJIT counts it");
    if (number) FUZZ_CHECK(same_number(*number, v.number), "an argument's number is LuaJIT's");
    FUZZ_CHECK(std::strcmp(qiro::host2::type_name(param, i), type_name(v)) == 0, "an argument's type name");
    const bool pointer = v.kind == Kind::Light;
    FUZZ_CHECK(qiro::host2::userdata_arg(param, i) == (pointer ? lua_touserdata(lua(), i + 1) : nullptr),
               "an argument's userdata");
  }

  FUZZ_MODEL void check_get_tonecurve(ScriptModuleParam* param, const std::vector<Value>& args) {
    const Expectation e = model_.get_tonecurve(args);
    Results got;
    results = &got;
    call("get_tonecurve", param);
    results = nullptr;
    const std::size_t made = got.data.size() + got.owned.size();
    switch (e.outcome) {
      case Expectation::Raises:
        FUZZ_CHECK(made == 0, "an argument error gives no result");
        FUZZ_CHECK(got.error == "bad argument #1 to 'get_tonecurve' (" + e.error_text + ")", "argument error text");
        break;
      case Expectation::BankPointer:
        FUZZ_CHECK(got.error.empty() && made == 1 && got.data.size() == 1, "one bank pointer");
        FUZZ_CHECK(got.data[0] == model_.regions[kBankRegion].real + e.bank_offset, "pointer to the right curve");
        break;
      default:
        FUZZ_CHECK(got.error.empty() && made == 1 && got.owned.size() == 1, "one new curve the script owns");
        if (std::memcmp(got.owned[0], e.curve, kCurveSize) != 0) FUZZ_CHECK(false, "new curve differs from model");
        break;
    }
    for (void* owned : got.owned) {
      ScriptModuleParam p = host_param();
      p.userdata = owned;
      qiro::host2::owned_curve_methods()[0].func(&p);
    }
  }

  static void call(const char* name, ScriptModuleParam* param) {
    for (auto* f = qiro::host2::script_module_table()->functions; f->name; ++f) {
      std::string ascii;
      for (const wchar_t* c = f->name; *c; ++c) ascii.push_back(static_cast<char>(*c));
      if (ascii == name) return f->func(param);
    }
    FUZZ_CHECK(false, "function registered");
  }

  ByteReader& in_;
  LibraryModel model_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  Session session(in);
  session.run();
  return 0;
}
