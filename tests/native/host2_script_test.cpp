// The 64-bit face's script functions through a parameter object of our own,
// as the host hands them a call: arguments by type, results and errors
// recorded.
#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "curves/curve_bank.h"
#include "host2/bank_guard.h"
#include "host2/script_args.h"
#include "host2/script_functions.h"
#include "host2/sdk_layout_checks.h"

namespace qiro::host2 {
namespace {

struct Arg {
  ParamType type = PARAM_NIL;
  double number = 0;
  std::string text;
  void* data = nullptr;
  MetaMethod* meta = nullptr;  // set for a result made with push_result_meta_table
};
Arg num(double x) { return {PARAM_NUMBER, x, {}, nullptr, nullptr}; }
Arg str(const char* s) { return {PARAM_STRING, 0, s, nullptr, nullptr}; }
Arg light(void* p) { return {PARAM_LIGHTUSERDATA, 0, {}, p, nullptr}; }
Arg nil() { return {}; }

struct Call {
  std::vector<Arg> args;
  std::vector<Arg> results;
  std::string error;
};
Call* call = nullptr;  // the call the slots below answer

const Arg* arg(int i) { return i >= 0 && i < static_cast<int>(call->args.size()) ? &call->args[i] : nullptr; }

ScriptModuleParam make_param() {
  ScriptModuleParam p{};
  p.get_param_num = [] { return static_cast<int>(call->args.size()); };
  p.get_param_double = [](int i) { return arg(i) && arg(i)->type == PARAM_NUMBER ? arg(i)->number : 0.0; };
  p.get_param_string = [](int i) -> LPCSTR { return arg(i) && arg(i)->type == PARAM_STRING ? arg(i)->text.c_str() : nullptr; };
  p.get_param_data = [](int i) -> void* { return arg(i) && !arg(i)->meta ? arg(i)->data : nullptr; };
  p.push_result_data = [](void* d) { call->results.push_back(light(d)); };
  p.set_error = [](LPCSTR m) { call->error = m; };
  p.push_result_meta_table = [](MetaMethod* m, void* u) { call->results.push_back({PARAM_USERDATA, 0, {}, u, m}); };
  p.get_param_meta_table = [](int i, MetaMethod* m) -> void* { return arg(i) && arg(i)->meta == m ? arg(i)->data : nullptr; };
  p.get_param_type = [](int i) { return arg(i) ? arg(i)->type : PARAM_NONE; };
  return p;
}

ScriptFunction function(const wchar_t* name) {
  for (ScriptModuleFunction* f = script_module_table()->functions; f->name; ++f)
    if (std::wcscmp(f->name, name) == 0) return f->func;
  return nullptr;
}

class Host2Script : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_curves();
    invert_curve(2);  // curve 2: 255 - i
  }
  void TearDown() override {
    // What the script's collector would do with the curves it owned.
    for (Arg& owned : owned_) {
      ScriptModuleParam p = make_param();
      p.userdata = owned.data;
      owned.meta[0].func(&p);
    }
  }
  Call run(const wchar_t* name, std::vector<Arg> args) {
    Call c{std::move(args), {}, {}};
    call = &c;
    ScriptModuleParam p = make_param();
    function(name)(&p);
    call = nullptr;
    for (const Arg& r : c.results)
      if (r.meta) owned_.push_back(r);
    return c;
  }
  static const std::uint8_t* curve_of(const Arg& r) { return static_cast<const std::uint8_t*>(r.data); }
  std::vector<Arg> owned_;
};

TEST_F(Host2Script, CurveNumbersFollowTheLuaLibrarysRules) {
  struct Case { std::vector<Arg> args; int curve; };
  const std::vector<Case> cases = {
      {{}, 0}, {{num(0)}, 0}, {{num(51)}, 0}, {{num(-1)}, 0}, {{num(NAN)}, 0}, {{num(3.99)}, 3},
      {{num(4294967296.0 + 5)}, 5}, {{str("7")}, 7}, {{str(" 0x0A ")}, 10}, {{num(50.9)}, 50},
  };
  for (const Case& c : cases) {
    const Call result = run(L"get_tonecurve", c.args);
    ASSERT_EQ(result.results.size(), 1u);
    EXPECT_EQ(result.results[0].type, PARAM_LIGHTUSERDATA);
    EXPECT_EQ(result.results[0].data, curve_data(c.curve)) << "expected curve " << c.curve;
  }
}

TEST_F(Host2Script, ANonNumberCurveIsAnErrorOnlyInTheCheckedForms) {
  EXPECT_EQ(run(L"get_tonecurve", {str("x")}).error,
            "bad argument #1 to 'get_tonecurve' (number expected, got string)");
  EXPECT_EQ(run(L"get_tonecurve", {nil(), num(1)}).error,
            "bad argument #1 to 'get_tonecurve' (number expected, got nil)");
  EXPECT_TRUE(run(L"get_tonecurve", {str("x")}).results.empty());
  // Three arguments: nothing is validated, "x" reads as curve 0.
  const Call blend = run(L"get_tonecurve", {str("x"), num(2), num(255)});
  ASSERT_EQ(blend.results.size(), 1u);
  EXPECT_EQ(blend.error, "");
  EXPECT_EQ(0, std::memcmp(curve_of(blend.results[0]), curve_data(2), CURVE_SIZE));
}

TEST_F(Host2Script, RotationsAreNewCurvesTheScriptOwns) {
  std::uint8_t* five = curve_data(5);
  for (int i = 0; i < CURVE_SIZE; ++i) five[i] = static_cast<std::uint8_t>(i * 7);
  const Call one = run(L"get_tonecurve", {num(5), num(1)});
  ASSERT_EQ(one.results.size(), 1u);
  ASSERT_NE(one.results[0].meta, nullptr);
  EXPECT_EQ(one.results[0].meta, owned_curve_methods());
  EXPECT_EQ(curve_of(one.results[0])[0], five[1]);
  EXPECT_EQ(curve_of(one.results[0])[255], five[0]);
  struct Case { double shift; int same_as; };
  for (const Case c : {Case{-1, 255}, Case{256, 0}, Case{2.9, 2}, Case{1e300, 0}}) {
    const Call r = run(L"get_tonecurve", {num(5), num(c.shift)});
    for (int i = 0; i < CURVE_SIZE; ++i)
      ASSERT_EQ(curve_of(r.results[0])[i], five[(i + c.same_as) % 256]) << "shift " << c.shift;
  }
  // A second argument that is not a number shifts by 0.
  const Call copy = run(L"get_tonecurve", {num(5), nil()});
  EXPECT_EQ(0, std::memcmp(curve_of(copy.results[0]), five, CURVE_SIZE));
}

TEST_F(Host2Script, BlendsTakeTheWeightAsAByteOfItsInt32) {
  const Call half = run(L"get_tonecurve", {num(1), num(2), num(128)});
  EXPECT_EQ(curve_of(half.results[0])[0], 128);
  for (int i = 1; i < CURVE_SIZE; ++i) ASSERT_EQ(curve_of(half.results[0])[i], 127);
  struct Case { double weight; int curve; };
  for (const Case c : {Case{0, 1}, Case{255, 2}, Case{256, 1}, Case{-1, 2}, Case{4294967296.0 + 5, 1}}) {
    const Call r = run(L"get_tonecurve", {num(1), num(2), num(c.weight)});
    EXPECT_EQ(0, std::memcmp(curve_of(r.results[0]), curve_data(c.curve), CURVE_SIZE)) << "weight " << c.weight;
  }
}

TEST_F(Host2Script, SetToneCurveMapsRgbaBytesInOrder) {
  std::uint8_t pixels[4] = {10, 20, 30, 40};
  // Curve 2 (inverted) as r only: byte 0 changes; the rest go through curve 0.
  const Call r = run(L"set_tonecurve", {light(pixels), num(1), num(1), light(curve_data(2))});
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(pixels[0], 245);
  EXPECT_EQ(pixels[1], 20);
  EXPECT_EQ(pixels[2], 30);
  EXPECT_EQ(pixels[3], 40);
  ASSERT_EQ(r.results.size(), 1u);
  EXPECT_EQ(r.results[0].data, pixels);
  // A curve of the script's own, given back for alpha.
  const Arg owned = run(L"get_tonecurve", {num(2), num(0)}).results[0];
  run(L"set_tonecurve", {light(pixels), num(1), num(1), nil(), nil(), nil(), owned});
  EXPECT_EQ(pixels[3], 215);
}

TEST_F(Host2Script, SetToneCurveCountsOnlyTheSignedLow32BitsOfTheProduct) {
  struct Case { double w, h; int mapped; };
  const std::vector<Case> cases = {{-2, -3, 6}, {2.9, 1, 2}, {1, 4294967296.0 + 2, 2}, {65536, 65536, 0},
                                   {0, 100, 0}, {-2, 3, 0}};
  for (const Case& c : cases) {
    std::uint8_t pixels[8 * 4] = {};
    run(L"set_tonecurve", {light(pixels), num(c.w), num(c.h), light(curve_data(2))});
    int mapped = 0;
    for (int i = 0; i < 8; ++i) mapped += pixels[4 * i] == 255;
    EXPECT_EQ(mapped, c.mapped) << c.w << " x " << c.h;
  }
}

TEST_F(Host2Script, ABufferThatIsNotUserdataIsRefusedAndNothingChanges) {
  const std::vector<std::uint8_t> before(curve_data(0), curve_data(0) + CURVE_SIZE);
  EXPECT_EQ(run(L"set_tonecurve", {str("x"), num(1), num(1)}).error,
            "bad argument #1 to 'set_tonecurve' (userdata expected, got string)");
  EXPECT_EQ(run(L"set_tonecurve", {}).error, "bad argument #1 to 'set_tonecurve' (userdata expected, got no value)");
  EXPECT_EQ(run(L"set_tonecurve", {light(nullptr), num(1), num(1)}).error,
            "bad argument #1 to 'set_tonecurve' (userdata expected, got userdata)");
  EXPECT_EQ(0, std::memcmp(before.data(), curve_data(0), CURVE_SIZE));
}

TEST_F(Host2Script, MappingTheBankItselfWorksThroughTheLiveCurves) {
  // Curve 1's 256 bytes as 64 pixels, through the inverted curve 2.
  const Call r = run(L"set_tonecurve", {light(curve_data(1)), num(64), num(1), light(curve_data(2)),
                                        light(curve_data(2)), light(curve_data(2)), light(curve_data(2))});
  EXPECT_EQ(r.error, "");
  for (int i = 0; i < CURVE_SIZE; ++i) ASSERT_EQ(curve_data(1)[i], 255 - i);
}

// A writer flips curve 1 under the window's lock while a script maps through
// it: every call must see one whole state of the curve, never a mix.
TEST_F(Host2Script, AScriptNeverSeesAHalfWrittenCurve) {
  std::atomic<bool> stop{false};
  std::atomic<int> flips{0};
  std::thread writer([&] {
    while (!stop.load()) {
      ExclusiveBankAccess exclusive;
      invert_curve(1);
      flips.fetch_add(1);
    }
  });
  while (flips.load() == 0) std::this_thread::yield();
  std::vector<std::uint8_t> pixels(256 * 4);
  int mixed = 0;
  for (int round = 0; round < 20000; ++round) {
    for (int i = 0; i < 256; ++i) pixels[4 * i] = static_cast<std::uint8_t>(i);
    run(L"set_tonecurve", {light(pixels.data()), num(256), num(1), light(curve_data(1))});
    const bool inverted = pixels[0] == 255;
    for (int i = 0; i < 256; ++i)
      if (pixels[4 * i] != (inverted ? 255 - i : i)) {
        ++mixed;
        break;
      }
  }
  stop = true;
  writer.join();
  EXPECT_EQ(mixed, 0);
}

}  // namespace
}  // namespace qiro::host2
