#include "host2/filter_effects.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "curves/curve_bank.h"
#include "curves/curve_mix.h"
#include "host2/bank_guard.h"
#include "host2/effect_touch.h"
#include "host2/host_handles.h"
#include "host2/script_functions.h"
#include "script/lua_numbers/lua_numbers.h"
#include "tone_map/tone_map.h"

namespace qiro::host2 {

namespace {

constexpr FilterItemTrack curve_item(const wchar_t* name, double initial) {
  return {ITEM_TRACK, name, initial, 0, CURVE_COUNT - 1, 1, nullptr, 1};
}
constexpr FilterItemTrack byte_item(const wchar_t* name, double initial) {
  return {ITEM_TRACK, name, initial, 0, 255, 1, nullptr, 1};
}
// The item the window's edits change so that the host renders the effect
// again (effect_touch.h); hidden, as data items are.
constexpr FilterItemData redraw_item() { return {ITEM_DATA, REDRAW_ITEM, nullptr, 4, 0}; }

// The .anm2 effects' items, with their labels and defaults.
struct ApplyItems {
  FilterItemTrack red = curve_item(L"赤", 1), green = curve_item(L"緑", 1), blue = curve_item(L"青", 1),
                  alpha = curve_item(L"アルファ", 0);
  FilterItemCheck same{ITEM_CHECK, L"赤の番号を全色に", false};
  FilterItemData redraw = redraw_item();
} apply;
void* apply_items[] = {&apply.red, &apply.green, &apply.blue, &apply.alpha, &apply.same, &apply.redraw, nullptr};

struct BlendItems {
  FilterItemTrack curve_a = curve_item(L"カーブA", 1), curve_b = curve_item(L"カーブB", 2),
                  ratio = byte_item(L"比率", 128);
  FilterItemData redraw = redraw_item();
} blend;
void* blend_items[] = {&blend.curve_a, &blend.curve_b, &blend.ratio, &blend.redraw, nullptr};

struct RotateItems {
  FilterItemTrack curve = curve_item(L"番号", 1), shift = byte_item(L"シフト", 0);
  FilterItemData redraw = redraw_item();
} rotate;
void* rotate_items[] = {&rotate.curve, &rotate.shift, &rotate.redraw, nullptr};

template <FilterEffect which>
bool proc(FilterProcVideo* video) {
  return process_video(which, video, HEAP_MEMORY);
}

constexpr int FLAGS = FILTER_FLAG_VIDEO | FILTER_FLAG_FILTER_OBJECT;
FilterPluginTable tables[FILTER_EFFECT_COUNT] = {
    {FLAGS, FILTER_NAMES[0], FILTER_LABEL, L"qiro_tonecurve: the window's curves on red, green, blue and alpha",
     apply_items, proc<FilterEffect::apply>, nullptr, nullptr, nullptr},
    {FLAGS, FILTER_NAMES[1], FILTER_LABEL, L"qiro_tonecurve: two of the window's curves blended, on red, green, blue",
     blend_items, proc<FilterEffect::blend>, nullptr, nullptr, nullptr},
    {FLAGS, FILTER_NAMES[2], FILTER_LABEL, L"qiro_tonecurve: one of the window's curves rotated, on red, green, blue",
     rotate_items, proc<FilterEffect::rotate>, nullptr, nullptr, nullptr},
};

// The item's number as the .anm2 effect's script hands it to get_tonecurve.
std::int32_t number_of(const FilterItemTrack& item) { return to_index(item.value); }

void copy(std::int32_t number, std::uint8_t* out) { std::memcpy(out, curve_data(number), CURVE_SIZE); }

// One message for the module's lifetime: a host short of memory would
// otherwise log every frame. Written without the heap, which just failed.
std::atomic<bool> memory_reported{false};

void append(wchar_t*& at, const wchar_t* end, const wchar_t* text) {
  while (*text && at < end) *at++ = *text++;
}
void append(wchar_t*& at, const wchar_t* end, int number) {
  wchar_t digits[12];
  int n = 0;
  auto v = static_cast<unsigned>(number);  // the sizes reported are positive
  do digits[n++] = static_cast<wchar_t>(L'0' + v % 10); while ((v /= 10) != 0);
  while (n > 0 && at < end) *at++ = digits[--n];
}

void report_no_memory(FilterEffect which, int w, int h) {
  if (memory_reported.exchange(true)) return;
  wchar_t message[256];
  wchar_t* at = message;
  const wchar_t* end = message + 255;
  append(at, end, FILTER_NAMES[static_cast<int>(which)]);
  append(at, end, L": no memory for a picture of ");
  append(at, end, w);
  append(at, end, L" x ");
  append(at, end, h);
  append(at, end, L" pixels; pictures the filter effects cannot copy are left as they are");
  *at = L'\0';
  log_warning(message);
}

void* heap_allocate(std::size_t bytes) { return std::malloc(bytes); }

}  // namespace

const PictureMemory HEAP_MEMORY = {heap_allocate, std::free};

FilterPluginTable* filter_table(FilterEffect which) { return &tables[static_cast<int>(which)]; }

void filter_curves(FilterEffect which, std::uint8_t out[4][CURVE_SIZE]) {
  // Items first, then one hold of the bank for every curve the call uses.
  switch (which) {
    case FilterEffect::apply: {
      const std::int32_t red = number_of(apply.red);
      const bool same = apply.same.value;
      const std::int32_t green = same ? red : number_of(apply.green), blue = same ? red : number_of(apply.blue);
      const std::int32_t alpha = number_of(apply.alpha);
      SharedBankAccess shared;
      copy(red, out[0]);
      copy(green, out[1]);
      copy(blue, out[2]);
      copy(alpha, out[3]);
      return;
    }
    case FilterEffect::blend: {
      const std::int32_t a = number_of(blend.curve_a), b = number_of(blend.curve_b);
      const std::uint8_t t = to_weight(blend.ratio.value);
      std::uint8_t curve_a[CURVE_SIZE], curve_b[CURVE_SIZE];
      {
        SharedBankAccess shared;
        copy(a, curve_a);
        copy(b, curve_b);
        copy(0, out[3]);  // the script leaves alpha to curve 0
      }
      blend_curves(curve_a, curve_b, t, out[0]);
      break;
    }
    case FilterEffect::rotate: {
      const std::int32_t n = number_of(rotate.curve);
      const unsigned shift = rotation_shift(rotate.shift.value);
      std::uint8_t curve[CURVE_SIZE];
      {
        SharedBankAccess shared;
        copy(n, curve);
        copy(0, out[3]);
      }
      rotate_curve(curve, shift, out[0]);
      break;
    }
  }
  std::memcpy(out[1], out[0], CURVE_SIZE);
  std::memcpy(out[2], out[0], CURVE_SIZE);
}

bool process_video(FilterEffect which, FilterProcVideo* video, const PictureMemory& memory) {
  if (!video || !video->object || !video->get_image_data || !video->set_image_data) return true;
  const int w = video->object->width, h = video->object->height;
  if (w <= 0 || h <= 0) return true;
  // Below 2^62 pixels: the product of two positive ints cannot overflow here.
  const std::uint64_t pixels = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
  auto* buffer = static_cast<PixelRgba*>(memory.allocate(static_cast<std::size_t>(pixels * sizeof(PixelRgba))));
  if (!buffer) {
    report_no_memory(which, w, h);
    return true;
  }
  video->get_image_data(buffer);
  std::uint8_t curves[4][CURVE_SIZE];
  filter_curves(which, curves);
  const PixelCurves by_byte = {{curves[0], curves[1], curves[2], curves[3]}};
  // The kernels count pixels in 32 bits; a larger picture goes in parts.
  constexpr std::uint64_t part = 1u << 30;
  auto* bytes = reinterpret_cast<std::uint8_t*>(buffer);
  for (std::uint64_t done = 0; done < pixels; done += part) {
    const std::uint64_t n = pixels - done < part ? pixels - done : part;
    map_pixels(bytes + done * sizeof(PixelRgba), static_cast<std::uint32_t>(n), by_byte);
  }
  video->set_image_data(buffer, w, h);
  memory.release(buffer);
  return true;
}

}  // namespace qiro::host2
