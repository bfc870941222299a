#include "host2/script_functions.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "curves/curve_bank.h"
#include "curves/curve_mix.h"
#include "host2/bank_guard.h"
#include "host2/script_args.h"
#include "script/lua_numbers/lua_numbers.h"
#include "tone_map/tone_map.h"

namespace qiro::host2 {

namespace {

void free_curve(ScriptModuleParam* param) { std::free(param->userdata); }

MetaMethod curve_methods[] = {
    {"__gc", free_curve},
    {nullptr, nullptr},
};

void fail(ScriptModuleParam* param, const std::string& message) { param->set_error(message.c_str()); }

// A curve number: with one or two arguments (`checked`) a non-number is an
// argument error; with three or more it reads as 0.
std::optional<std::int32_t> curve_number_arg(ScriptModuleParam* param, int index, bool checked) {
  const std::optional<double> number = number_arg(param, index);
  if (!number && checked) return std::nullopt;
  return to_index(number.value_or(0.0));
}

// Rotation shift: the low byte of the truncated number; numbers beyond the
// 64-bit range shift by 0, as in the Lua library.
unsigned shift_arg(ScriptModuleParam* param, int index) { return rotation_shift(number_or_zero(param, index)); }

// The curve of a set_tonecurve argument: one of ours, any other userdata,
// or curve 0 for anything else.
const std::uint8_t* curve_arg(ScriptModuleParam* param, int index) {
  if (index < param->get_param_num() && param->get_param_type(index) != PARAM_LIGHTUSERDATA) {
    if (void* owned = param->get_param_meta_table(index, curve_methods)) return static_cast<std::uint8_t*>(owned);
  }
  if (void* p = userdata_arg(param, index)) return static_cast<std::uint8_t*>(p);
  return curve_data(0);
}

// A new curve that the script owns, handed back as its one result.
std::uint8_t* new_curve(ScriptModuleParam* param) {
  auto* curve = static_cast<std::uint8_t*>(std::malloc(CURVE_SIZE));
  if (!curve) fail(param, "not enough memory");
  return curve;
}

void get_tonecurve(ScriptModuleParam* param) {
  const int n = param->get_param_num();
  const bool checked = n < 3;
  if (n == 0) {
    param->push_result_data(curve_data(0));
    return;
  }
  const std::optional<std::int32_t> a = curve_number_arg(param, 0, checked);
  if (!a) return fail(param, type_error(param, 0, "get_tonecurve", "number"));
  if (n == 1) {
    param->push_result_data(curve_data(*a));
    return;
  }
  std::uint8_t out[CURVE_SIZE];
  if (n == 2) {
    const unsigned shift = shift_arg(param, 1);
    std::uint8_t curve[CURVE_SIZE];
    copy_curve(*a, curve);
    rotate_curve(curve, shift, out);
  } else {
    const std::int32_t b = *curve_number_arg(param, 1, checked);
    const std::uint8_t t = to_weight(number_or_zero(param, 2));
    std::uint8_t curve_a[CURVE_SIZE], curve_b[CURVE_SIZE];
    {
      SharedBankAccess shared;  // both curves from one state of the bank
      std::memcpy(curve_a, curve_data(*a), CURVE_SIZE);
      std::memcpy(curve_b, curve_data(b), CURVE_SIZE);
    }
    blend_curves(curve_a, curve_b, t, out);
  }
  std::uint8_t* owned = new_curve(param);
  if (!owned) return;
  std::memcpy(owned, out, CURVE_SIZE);
  param->push_result_meta_table(curve_methods, owned);
}

void set_tonecurve(ScriptModuleParam* param) {
  auto* data = static_cast<std::uint8_t*>(userdata_arg(param, 0));
  if (!data) return fail(param, type_error(param, 0, "set_tonecurve", "userdata"));
  const std::int32_t count = wrapped_product(to_int(number_or_zero(param, 1)), to_int(number_or_zero(param, 2)));
  if (count > 0) {
    // Arguments 4..7 (r, g, b, a) map bytes 0..3 of the host's R, G, B, A pixels.
    PixelCurves live;
    for (int k = 0; k < 4; ++k) live.curve[k] = curve_arg(param, 3 + k);
    const auto pixels = static_cast<std::uint32_t>(count);
    if (overlaps_bank(data, 4ull * pixels)) {
      // The script maps the bank itself: it writes the bank, so alone.
      ExclusiveBankAccess exclusive;
      map_pixels(data, pixels, live);
    } else {
      // Bank curves are copied in one shared hold, so the four come from one
      // state of the bank and no edit lands half-way through the mapping.
      std::uint8_t snapshot[4][CURVE_SIZE];
      PixelCurves curves = live;
      bool in_bank[4];
      bool any = false;
      for (int k = 0; k < 4; ++k) {
        in_bank[k] = overlaps_bank(live.curve[k], CURVE_SIZE);
        any = any || in_bank[k];
      }
      if (any) {
        SharedBankAccess shared;
        for (int k = 0; k < 4; ++k) {
          if (!in_bank[k]) continue;
          std::memcpy(snapshot[k], live.curve[k], CURVE_SIZE);
          curves.curve[k] = snapshot[k];
        }
      }
      map_pixels(data, pixels, curves);
    }
  }
  param->push_result_data(data);
}

ScriptModuleFunction functions[] = {
    {L"get_tonecurve", get_tonecurve},
    {L"set_tonecurve", set_tonecurve},
    {nullptr, nullptr},
};

ScriptModuleTable table = {L"qiro_tonecurve: tone curves drawn in its window", functions};

}  // namespace

unsigned rotation_shift(double x) {
  if (!fits_int64(x)) return 0;
  return static_cast<unsigned>(static_cast<std::uint64_t>(truncate_to_int64(x)) & 0xFFu);
}

ScriptModuleTable* script_module_table() { return &table; }
MetaMethod* owned_curve_methods() { return curve_methods; }

}  // namespace qiro::host2
