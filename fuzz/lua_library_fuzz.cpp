// The Lua library in a real Lua 5.1 state: the input decodes into values of
// every Lua type and into calls of Qiro.get_tonecurve / Qiro.set_tonecurve
// on them (through lua_pcall), each checked against LibraryModel. Every byte
// the calls can reach (bank, harness buffers, full userdata) is compared with
// the model after every call.
//
// Input: a header (bank contents, two buffer sizes), then operations, each
// an opcode byte and its operands; see Session::run_op.
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "curves/curve_bank.h"
#include "fuzz/harness_support.h"
#include "fuzz/lua_library_model.h"
#include "script/script_module.h"

namespace {

using namespace qiro_fuzz;

// Doubles as the default slot argument of the push functions, where it means "append", since
// store() treats a slot past the end as a new one.
constexpr std::size_t kPaletteCap = 64;
constexpr std::size_t kMaxArena = 4096;

// Stack slots kept for the whole session.
constexpr int kPaletteIdx = 1;  // table: palette slot k at [k + 1]
constexpr int kAnchorsIdx = 2;  // table: every full userdata, so light pointers into them stay valid
constexpr int kGetIdx = 3;
constexpr int kSetIdx = 4;

// Lua's allocator, with a switch that makes every growth fail for one call.
struct Allocator {
  bool failing = false;
  // Lua passes the Allocator given to lua_newstate as ud, so the switch belongs to one state.
  static void* fn(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
    if (nsize == 0) {
      std::free(ptr);
      return nullptr;
    }
    // Only growth may fail, because Lua 5.1 assumes that shrinking a block succeeds. A new block
    // has osize 0 and so counts as growth.
    if (static_cast<Allocator*>(ud)->failing && nsize > osize) return nullptr;
    return std::realloc(ptr, nsize);
  }
};

// Serves only as a value of function type for the palette.
int a_lua_function(lua_State*) { return 0; }

FUZZ_MODEL void fill_pattern(std::uint8_t* out, std::size_t n, std::uint8_t seed) {
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(seed + i * (2 * seed + 1) + i / 256);
}

// All zero, every curve the identity, or a pattern that tells curves apart.
FUZZ_MODEL void fill_bank(std::vector<std::uint8_t>& bank, std::uint8_t mode, std::uint8_t seed) {
  // Writes kBankCurves * kCurveSize bytes curve after curve, so the vector must be at least that
  // long.
  std::uint8_t* out = bank.data();
  for (std::size_t n = 0; n < kBankCurves; ++n)
    for (std::size_t i = 0; i < kCurveSize; ++i)
      *out++ = mode == 0 ? 0 : mode == 1 ? static_cast<std::uint8_t>(i) : static_cast<std::uint8_t>(n * 37 + i * (2 * seed + 1));
}

FUZZ_MODEL void expect_same_curve(const std::uint8_t* got, const std::uint8_t* want) {
  for (std::size_t i = 0; i < kCurveSize; ++i)
    if (got[i] != want[i]) {
      std::fprintf(stderr, "new curve byte %zu is %d, model %d\n", i, got[i], want[i]);
      FUZZ_CHECK(false, "new curve differs from model");
    }
}

FUZZ_MODEL bool same_number(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// Empty vectors may have no data pointer, which memcpy must not see.
void copy_out(const Region& r) {
  if (!r.model.empty()) std::memcpy(r.real, r.model.data(), r.model.size());
}

// Guards the casts to int64, which are undefined outside this range. 2^63 is a double but not an
// int64, hence the strict upper bound; NaN fails both comparisons.
FUZZ_MODEL bool in_int64_range(double d) { return d >= -9223372036854775808.0 && d < 9223372036854775808.0; }

// One session serves one input. It keeps three views in step: the Lua values in the palette table,
// their descriptions in palette_, and the bytes they point to in model_.regions. Code that adds a
// value must update all that apply, and leave the Lua stack at base_top_.
class Session {
 public:
  explicit Session(ByteReader& in) : in_(in) {
    L_ = lua_newstate(&Allocator::fn, &alloc_);
    FUZZ_CHECK(L_ != nullptr, "lua_newstate");
    // The push order fixes the kPaletteIdx..kSetIdx slots: two tables take 1 and 2, the module
    // lands on 3 with its functions at 4 and 5, and removing the module moves them down to 3 and
    // 4.
    lua_newtable(L_);
    lua_newtable(L_);
    lua_pushcfunction(L_, luaopen_qiro_tonecurve);
    lua_call(L_, 0, 1);
    lua_getfield(L_, -1, "get_tonecurve");
    lua_getfield(L_, -2, "set_tonecurve");
    lua_remove(L_, -3);
    FUZZ_CHECK(lua_isfunction(L_, kGetIdx) && lua_isfunction(L_, kSetIdx), "Qiro functions registered");
    base_top_ = lua_gettop(L_);
    // Memory comes first, because the palette holds light pointers into regions 0, 1 and 2.
    set_up_memory();
    set_up_palette();
  }

  // Runs before the members are destroyed, so alloc_ still exists while Lua frees its blocks
  // through it.
  ~Session() { lua_close(L_); }

  void run() {
    while (!in_.empty()) run_op();
  }

 private:
  // Region order matters: the bank first, then the two buffers, since set_up_palette and the
  // mismatch report refer to them by number.
  void set_up_memory() {
    auto* bank = reinterpret_cast<std::uint8_t*>(&qiro::curve_bank);
    const std::uint8_t mode = in_.u8() % 3, seed = in_.u8();
    Region r{bank, std::vector<std::uint8_t>(sizeof qiro::curve_bank)};
    fill_bank(r.model, mode, seed);
    std::memcpy(bank, r.model.data(), r.model.size());
    model_.regions.push_back(std::move(r));
    for (int k = 0; k < 2; ++k) {
      // Sizes 0..4096; for an empty buffer copy_out does nothing.
      const std::size_t size = in_.u16() % (kMaxArena + 1);
      arenas_.emplace_back(new std::uint8_t[size]);  // exact size: a stray read is a heap overflow
      Region a{arenas_.back().get(), std::vector<std::uint8_t>(size)};
      fill_pattern(a.model.data(), size, static_cast<std::uint8_t>(in_.u8()));
      copy_out(a);
      model_.regions.push_back(std::move(a));
    }
  }

  // Values that every input can use from its first call on.
  void set_up_palette() {
    // Takes no input bytes and leaves 43 entries, so call() can take a slot modulo the palette
    // size without dividing by zero.
    const double two31 = 2147483648.0, two32 = 4294967296.0, two63 = 9223372036854775808.0;
    const double nan = std::nan(""), inf = HUGE_VAL;
    push_misc(0);  // nil
    push_misc(1);
    push_misc(2);
    // The list brackets limits: 50.9 and 51 around the last curve index, 255 and 256 around a
    // byte. two32 + 5 would pass for 5 if cut to 32 bits.
    for (double d : {0.0, 1.0, -1.0, 3.99, 5.0, 50.0, 50.9, 51.0, 128.0, 255.0, 256.0, 300.0, 2.9, -0.5, 65536.0,
                     nan, inf, -inf, two31, -two31, two32 + 5, -two32 + 7, two63, -two63, 2 * two63})
      push_number(d);
    push_string("7", true, 7);
    push_string(" 0x10 ", true, 16);
    push_string("x", false, 0);
    for (int k = 3; k <= 6; ++k) push_misc(k);  // table, function, thread, null light userdata
    push_light(kBankRegion, 3 * kCurveSize);
    // Buffers 1 and 2 may be shorter than these offsets; push_light then uses their end.
    push_light(1, 0);
    push_light(1, 5);
    push_light(2, 0);
    push_full(1024, 1);
    push_full(256, 2);
    push_full(255, 3);
    push_full(0, 4);
  }

  // --- palette: Lua values in a table, their descriptions beside them

  // The destination slot of the next value: an existing one or a new one.
  std::size_t read_slot() {
    // With 43 entries, byte 100 gives 36 and replaces that entry, while byte 50 gives 50 and
    // appends as entry 43.
    const std::size_t s = in_.u8() % kPaletteCap;
    return s < palette_.size() ? s : palette_.size();
  }

  // Expects the Lua value on top of the stack and pops it. Once the palette is full, an append
  // replaces the last entry.
  void store(std::size_t slot, const Value& v) {
    if (slot >= palette_.size()) {
      slot = palette_.size();
      if (slot >= kPaletteCap) slot = kPaletteCap - 1;
    }
    if (slot == palette_.size()) palette_.push_back(v);
    else palette_[slot] = v;
    // The table index is one higher than the palette_ index. The replaced value may now be
    // collected, unless the anchors table also holds it.
    lua_rawseti(L_, kPaletteIdx, static_cast<int>(slot) + 1);
  }

  // The value must be on top of the stack, as a fraction such as 3.99 is converted by Lua from
  // there. NaN, infinities and numbers outside int64 keep has_integer unset.
  void describe_number(Value& v) {
    if (!in_int64_range(v.number)) return;
    v.has_integer = true;
    // Integral values are the model's to predict; how a fraction becomes an
    // integer is Lua's own business, so ask it.
    if (v.number == std::trunc(v.number)) v.integer = static_cast<std::int64_t>(v.number);
    else v.integer = static_cast<std::int64_t>(lua_tointeger(L_, -1));
  }

  void push_number(double d, std::size_t slot = kPaletteCap) {
    lua_pushnumber(L_, d);
    Value v;
    v.kind = Kind::Number;
    v.number = d;
    describe_number(v);
    store(slot, v);
  }

  void push_string(const std::string& s, bool numeric, double number, std::size_t slot = kPaletteCap) {
    // The length is passed along because the text may contain zero bytes.
    lua_pushlstring(L_, s.data(), s.size());
    Value v;
    v.kind = numeric ? Kind::NumericString : Kind::OtherString;
    // Checks the harness, not the library: the description must be right.
    FUZZ_CHECK((lua_isnumber(L_, -1) != 0) == numeric, "harness: string numeric-ness");
    if (numeric) {
      v.number = number;
      // lua_tonumber leaves the value on the stack a string, so the palette still receives a
      // string.
      FUZZ_CHECK(same_number(lua_tonumber(L_, -1), number), "harness: numeric string value");
      describe_number(v);
    }
    store(slot, v);
  }

  void push_full(std::size_t size, std::uint8_t seed, std::size_t slot = kPaletteCap) {
    // Lua owns this block and does not move it, so the region's pointer stays good for as long as
    // the userdata is anchored.
    auto* p = static_cast<std::uint8_t*>(lua_newuserdata(L_, size));
    Region r{p, std::vector<std::uint8_t>(size)};
    fill_pattern(r.model.data(), size, seed);
    copy_out(r);
    model_.regions.push_back(std::move(r));
    // Must precede store(), which pops the value; anchor_top works on a copy and leaves the
    // original in place.
    anchor_top();
    Value v;
    v.kind = Kind::Full;
    v.region = static_cast<int>(model_.regions.size()) - 1;
    store(slot, v);
  }

  void anchor_top() {
    // Anchors are not released before lua_close, so regions stay readable even after their palette
    // slot is reused.
    lua_pushvalue(L_, -1);
    lua_rawseti(L_, kAnchorsIdx, ++anchors_);
  }

  // Offsets past the end of the region are taken as its end.
  void push_light(int region, std::size_t offset, std::size_t slot = kPaletteCap) {
    // Offset 5 into a 3-byte region becomes 3, the one-past-the-end pointer, which may be formed
    // but not read.
    if (offset > model_.regions[region].model.size()) offset = model_.regions[region].model.size();
    lua_pushlightuserdata(L_, model_.regions[region].real + offset);
    Value v;
    v.kind = Kind::Light;
    v.region = region;
    v.offset = offset;
    store(slot, v);
  }

  void push_misc(int which, std::size_t slot = kPaletteCap) {
    Value v;
    switch (which) {
      case 0: lua_pushnil(L_); v.kind = Kind::Nil; break;
      case 1: lua_pushboolean(L_, 1); v.kind = Kind::Boolean; break;
      case 2: lua_pushboolean(L_, 0); v.kind = Kind::Boolean; break;
      case 3: lua_newtable(L_); v.kind = Kind::Table; break;
      case 4: lua_pushcfunction(L_, a_lua_function); v.kind = Kind::Function; break;
      case 5: lua_newthread(L_); v.kind = Kind::Thread; break;
      default: lua_pushlightuserdata(L_, nullptr); v.kind = Kind::LightNull; break;
    }
    store(slot, v);
  }

  // --- operations

  void run_op() {
    // Opcodes 0..2 get, 3..5 set, 15 controls, and 6..14 each make a value; only the last group
    // reads a slot byte here.
    const std::uint8_t op = in_.u8() % 16;
    if (op <= 2) return call(false);
    if (op <= 5) return call(true);
    if (op == 15) return control();
    const std::size_t slot = read_slot();
    switch (op) {
      case 6: return push_number(in_.f64(), slot);
      case 7: return push_number(in_.i16(), slot);
      case 8: return push_near_limit(slot);
      case 9: return push_number(read_fraction(), slot);
      case 10: return push_numeric_string(slot);
      case 11: return push_other_string(slot);
      case 12: {
        // The size has its own statement because argument evaluation order is unspecified, and the
        // seed must be read after it.
        const std::size_t size = read_full_size();
        return push_full(size, in_.u8(), slot);
      }
      case 13: {
        const int region = static_cast<int>(in_.u8() % model_.regions.size());
        // The + 1 lets the end itself be chosen and avoids a modulo by zero for an empty region.
        return push_light(region, in_.u16() % (model_.regions[region].model.size() + 1), slot);
      }
      default: return push_misc(in_.u8() % 7, slot);
    }
  }

  // ±2^31, ±2^32, ±2^53, ±2^63, ±2^64, each plus a small k.
  void push_near_limit(std::size_t slot) {
    static const double bases[] = {2147483648.0, 4294967296.0, 9007199254740992.0, 9223372036854775808.0,
                                   18446744073709551616.0};
    // The low bit is the sign and the rest picks the base: b = 3 with k = 5 gives -4294967296 + 5
    // = -4294967291. Next to 2^63 and 2^64 doubles are too far apart for k, so the sum rounds back
    // to the base.
    const std::uint8_t b = in_.u8();
    const double base = bases[(b >> 1) % 5];
    const double k = static_cast<std::int8_t>(in_.u8());
    push_number((b & 1 ? -base : base) + k, slot);
  }

  void push_numeric_string(std::size_t slot) {
    char buf[64];
    const std::uint8_t form = in_.u8() % 5;
    if (form == 0) {
      const std::int32_t k = in_.i32();
      std::snprintf(buf, sizeof buf, "%" PRId32, k);
      return push_string(buf, true, k, slot);
    }
    if (form == 1) {  // %.17g gives back the same double; nan and inf included
      const double d = in_.f64();
      std::snprintf(buf, sizeof buf, "%.17g", d);
      return push_string(buf, true, d, slot);
    }
    if (form == 2) {
      const std::int16_t k = in_.i16();
      // Lua accepts white space on both sides of a number, so this must still convert.
      std::snprintf(buf, sizeof buf, " \t%d \n", k);
      return push_string(buf, true, k, slot);
    }
    if (form == 3) {
      // Unsigned, so that 0xFFFFFFFF is described as 4294967295 and not as -1.
      const std::uint32_t k = in_.u32();
      std::snprintf(buf, sizeof buf, "0x%" PRIX32, k);
      return push_string(buf, true, k, slot);
    }
    const double d = read_fraction();
    std::snprintf(buf, sizeof buf, "%.17g", d);
    push_string(buf, true, d, slot);
  }

  // Starts with a letter that no number starts with (not i, n, e, x).
  void push_other_string(std::size_t slot) {
    static const char first[] = "ghjklmopqrstuvwz_";
    // The - 1 leaves out the array's closing zero. The bytes that follow may be anything, as the
    // first letter already rules out a number.
    std::string s(1, first[in_.u8() % (sizeof first - 1)]);
    const std::size_t len = in_.u8() % 12;
    for (std::size_t i = 0; i < len; ++i) s.push_back(static_cast<char>(in_.u8()));
    push_string(s, false, 0, slot);
  }

  std::size_t read_full_size() {
    switch (in_.u8() % 4) {
      case 0: return in_.u16() % 1100;
      case 1: return 256 + static_cast<std::int8_t>(in_.u8());  // around a curve's size
      case 2: return in_.u8() % 16;
      default: {  // around whole pixels
        const std::size_t pixels = in_.u8() % 128;
        // At most 4 * 127 + 3 = 511 bytes; 64 pixels and a remainder of 2 give 258, which is not a
        // whole number of pixels.
        return 4 * pixels + in_.u8() % 4;
      }
    }
  }

  // Reads stay one per statement: the order of operands is unspecified.
  double read_fraction() {
    // Steps of 1/256 are exact in a double: -1 and byte 64 give -0.75.
    const double whole = in_.i16();
    return whole + in_.u8() / 256.0;
  }

  void control() {
    switch (in_.u8() % 3) {
      // Frees replaced palette values, while anchored userdata survive, so the region pointers
      // remain usable.
      case 0: lua_gc(L_, LUA_GCCOLLECT, 0); break;
      // Stays set until a call is really made; one skipped as unsafe does not use it up.
      case 1: pressure_ = true; break;
      default: {  // change one byte anywhere, as the panel or a script could
        Region& r = model_.regions[in_.u8() % model_.regions.size()];
        const std::size_t off = in_.u16();
        const std::uint8_t v = in_.u8();
        // Both copies change together, so the next comparison still holds; an offset past the end
        // changes nothing.
        if (off < r.model.size()) r.real[off] = r.model[off] = v;
        break;
      }
    }
  }

  // Asks the model before touching the library, because the answer decides whether the call may
  // run at all. Afterwards the outcome is sorted in a fixed order: out of memory, expected error,
  // unexpected error, then success.
  void call(bool is_set) {
    const std::size_t n = in_.u8() % (is_set ? 9 : 6);
    // Read for both functions, though only a get result is stored there.
    const std::size_t dest = read_slot();
    std::vector<std::size_t> slots(n);
    std::vector<Value> args(n);
    for (std::size_t k = 0; k < n; ++k) {
      slots[k] = in_.u8() % palette_.size();
      args[k] = palette_[slots[k]];
    }
    const Expectation e = is_set ? model_.set_tonecurve(args) : model_.get_tonecurve(args);
    if (!e.safe) {
      if (trace_) std::fprintf(stderr, "  (skipped: would touch memory the harness does not own)\n");
      return;
    }

    if (trace_) describe_call(is_set, args, e);
    const bool pressure = pressure_;
    pressure_ = false;
    // The function goes below its arguments, as lua_pcall requires. At most 4 + 1 + 8 = 13 slots
    // are in use, within the 20 Lua provides without lua_checkstack.
    lua_pushvalue(L_, is_set ? kSetIdx : kGetIdx);
    for (std::size_t s : slots) lua_rawgeti(L_, kPaletteIdx, static_cast<int>(s) + 1);
    // Switched on for the pcall only, so the harness's own Lua calls do not meet the forced
    // failures.
    alloc_.failing = pressure;
    const int status = lua_pcall(L_, static_cast<int>(n), LUA_MULTRET, 0);
    alloc_.failing = false;
    const int results = lua_gettop(L_) - base_top_;
    if (trace_) std::fprintf(stderr, "  -> status %d%s %s\n", status, pressure ? " (allocations failing)" : "",
                             status ? lua_tostring(L_, -1) : "");

    // Lua itself may need memory for any call; failing is fine, but the
    // call must have changed nothing.
    if (status == LUA_ERRMEM && pressure) {
      lua_settop(L_, base_top_);
      expect_memory_matches("a call that ran out of memory");
      return;
    }
    if (e.outcome == Expectation::Raises) {
      expect_argument_error(status, e);
      lua_settop(L_, base_top_);
      expect_memory_matches("a call that raised an error");
      return;
    }
    if (status != 0) {
      std::fprintf(stderr, "unexpected error: %s\n", lua_tostring(L_, -1));
      FUZZ_CHECK(false, "call raised an error the model does not expect");
    }
    FUZZ_CHECK(results == 1, "exactly one result");
    // slots[0] needs at least one argument, so this relies on the model expecting an error for a
    // set call with none.
    check_result(e, is_set ? slots[0] : 0);
    // The model's bytes change only after a successful set and before the comparison; on the error
    // paths above they must stay as they were.
    if (e.outcome == Expectation::ReturnsData) model_.apply_set();
    expect_memory_matches(is_set ? "set_tonecurve" : "get_tonecurve");
    // A get result is left on the stack, because keep_result still needs it and pops it through
    // store().
    if (is_set) lua_settop(L_, base_top_);
    else keep_result(e, dest);
  }

  // QIRO_FUZZ_TRACE=1 prints each call, to see what an input does.
  void describe_call(bool is_set, const std::vector<Value>& args, const Expectation& e) {
    // Indexed by e.outcome, so the order must follow the values of the outcome enumerators.
    static const char* const outcomes[] = {"raises", "bank pointer", "new curve", "returns data"};
    std::fprintf(stderr, "%s(", is_set ? "set_tonecurve" : "get_tonecurve");
    for (std::size_t k = 0; k < args.size(); ++k) {
      const Value& v = args[k];
      std::fprintf(stderr, "%s%s", k ? ", " : "", type_name(v));
      if (is_number(v)) std::fprintf(stderr, " %.17g", v.number);
      if (v.kind == Kind::Light || v.kind == Kind::Full) std::fprintf(stderr, " r%d+%zu", v.region, v.offset);
    }
    std::fprintf(stderr, "): model %s", outcomes[e.outcome]);
    for (int k : e.error_args) std::fprintf(stderr, " #%d", k);
    std::fprintf(stderr, "\n");
  }

  void expect_argument_error(int status, const Expectation& e) {
    FUZZ_CHECK(status == LUA_ERRRUN, "an argument error is a runtime error");
    const char* msg = lua_tostring(L_, -1);
    FUZZ_CHECK(msg != nullptr, "error message is a string");
    bool named = false;
    // Naming any one of error_args is enough. The message must begin with the prefix, as in "bad
    // argument #2 to '?' (...)", and error_text, if given, must appear in the parentheses.
    for (int k : e.error_args) {
      const std::string prefix = "bad argument #" + std::to_string(k) + " ";
      named = named || std::strncmp(msg, prefix.c_str(), prefix.size()) == 0;
    }
    if (!named || (!e.error_text.empty() && !std::strstr(msg, ("(" + e.error_text + ")").c_str()))) {
      std::fprintf(stderr, "error message: %s\nexpected text: %s\n", msg, e.error_text.c_str());
      FUZZ_CHECK(false, "argument error names the wrong argument or type");
    }
  }

  // Expects the single result on top of the stack and leaves it there.
  void check_result(const Expectation& e, std::size_t data_slot) {
    switch (e.outcome) {
      case Expectation::BankPointer:
        FUZZ_CHECK(lua_type(L_, -1) == LUA_TLIGHTUSERDATA, "pointer form gives a light userdata");
        FUZZ_CHECK(lua_touserdata(L_, -1) == model_.regions[kBankRegion].real + e.bank_offset, "pointer to the right curve");
        break;
      case Expectation::NewCurve: {
        FUZZ_CHECK(lua_type(L_, -1) == LUA_TUSERDATA, "new curve is a full userdata");
        FUZZ_CHECK(lua_objlen(L_, -1) == kCurveSize, "new curve holds 256 bytes");
        FUZZ_CHECK(lua_getmetatable(L_, -1) == 0, "new curve has no metatable");
        expect_same_curve(static_cast<const std::uint8_t*>(lua_touserdata(L_, -1)), e.curve);
        break;
      }
      default:
        lua_rawgeti(L_, kPaletteIdx, static_cast<int>(data_slot) + 1);
        // After the push, -1 is the original argument and -2 the result; raw equality runs no
        // metamethod and tells two separate userdata with equal bytes apart.
        FUZZ_CHECK(lua_rawequal(L_, -1, -2), "set_tonecurve returns its first argument");
        lua_pop(L_, 1);
        break;
    }
  }

  // Results become values for later calls: pointers into the bank, and new
  // curves the model follows as regions of their own.
  void keep_result(const Expectation& e, std::size_t dest) {
    Value v;
    if (e.outcome == Expectation::BankPointer) {
      v.kind = Kind::Light;
      v.region = kBankRegion;
      v.offset = e.bank_offset;
    } else {
      // The expected bytes come from the model; check_result has already shown the real ones
      // equal. From here on the curve is watched like other regions.
      Region r{static_cast<std::uint8_t*>(lua_touserdata(L_, -1)), std::vector<std::uint8_t>(e.curve, e.curve + kCurveSize)};
      model_.regions.push_back(std::move(r));
      anchor_top();
      v.kind = Kind::Full;
      v.region = static_cast<int>(model_.regions.size()) - 1;
    }
    store(dest, v);
    FUZZ_CHECK(lua_gettop(L_) == base_top_, "stack back to its base");
  }

  // Covers all regions, not just the one a call should change, so a stray write into another
  // region is caught. Reports the first differing byte and aborts.
  FUZZ_MODEL void expect_memory_matches(const char* after) {
    for (std::size_t r = 0; r < model_.regions.size(); ++r) {
      const Region& reg = model_.regions[r];
      if (reg.model.empty() || std::memcmp(reg.real, reg.model.data(), reg.model.size()) == 0) continue;
      for (std::size_t i = 0; i < reg.model.size(); ++i)
        if (reg.real[i] != reg.model[i]) {
          std::fprintf(stderr, "after %s: region %zu (%s) byte %zu is %d, model %d\n", after, r,
                       r == 0 ? "bank" : r <= 2 ? "buffer" : "full userdata", i, reg.real[i], reg.model[i]);
          FUZZ_CHECK(false, "memory differs from model");
        }
    }
  }

  ByteReader& in_;
  // Lua holds this member's address, so the session must stay where it was built.
  Allocator alloc_;
  lua_State* L_ = nullptr;
  int base_top_ = 0;
  int anchors_ = 0;
  bool pressure_ = false;
  const bool trace_ = std::getenv("QIRO_FUZZ_TRACE") != nullptr;
  LibraryModel model_;
  std::vector<Value> palette_;
  // Owns the bytes behind regions 1 and 2; growth of the vector moves the owners, not the buffers.
  std::vector<std::unique_ptr<std::uint8_t[]>> arenas_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  // Each input gets a new Lua state and a refilled bank, so nothing carries over. Setup takes 8
  // bytes: mode and seed, then two bytes of size and one of seed for each buffer.
  Session session(in);
  session.run();
  return 0;
}
