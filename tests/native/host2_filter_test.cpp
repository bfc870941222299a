// The filter effects through a processing record of our own, as the host
// makes one: pictures mapped by the items' values against curves worked out
// here, the pictures left alone, threads beside a writer of the bank, and the
// edit section that makes the host render them again.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "curves/curve_bank.h"
#include "host2/bank_guard.h"
#include "host2/effect_touch.h"
#include "host2/filter_effects.h"
#include "host2/host_handles.h"
#include "host2/sdk_layout_checks.h"
#include "tests/support/random.h"

namespace qiro::host2 {
namespace {

using Curve = std::vector<std::uint8_t>;

// The item of a filter by its name; fails the test when there is none.
template <typename Item>
Item* item(FilterEffect which, const wchar_t* name) {
  for (void** p = filter_table(which)->items; *p; ++p) {
    auto* it = static_cast<Item*>(*p);
    if (std::wcscmp(it->name, name) == 0) return it;
  }
  ADD_FAILURE() << "no item";
  static Item none{};
  return &none;
}
void set_track(FilterEffect which, const wchar_t* name, double v) { item<FilterItemTrack>(which, name)->value = v; }

// Every filter item back at its default.
void default_items() {
  for (int k = 0; k < FILTER_EFFECT_COUNT; ++k) {
    const auto which = static_cast<FilterEffect>(k);
    for (void** p = filter_table(which)->items; *p; ++p)
      if (std::wcscmp(*static_cast<LPCWSTR*>(*p), ITEM_CHECK) == 0) static_cast<FilterItemCheck*>(*p)->value = false;
    const std::map<std::wstring, double> defaults = {{L"赤", 1},     {L"緑", 1},     {L"青", 1},   {L"アルファ", 0},
                                                     {L"カーブA", 1}, {L"カーブB", 2}, {L"比率", 128}, {L"番号", 1},
                                                     {L"シフト", 0}};
    for (void** p = filter_table(which)->items; *p; ++p)
      if (std::wcscmp(*static_cast<LPCWSTR*>(*p), ITEM_TRACK) == 0) {
        auto* t = static_cast<FilterItemTrack*>(*p);
        t->value = defaults.at(t->name);
      }
  }
}

// Curve n of the bank: a permutation of its own, curve 0 too, so a wrong
// curve or a wrong byte shows.
void distinct_bank() {
  test_support::Random random{12345};
  ExclusiveBankAccess exclusive;
  for (int n = 0; n < CURVE_COUNT; ++n) {
    std::uint8_t table[256];
    random.permutation(table);
    std::memcpy(curve_data(n), table, CURVE_SIZE);
  }
}
Curve bank(int n) { return Curve(curve_data(n), curve_data(n) + CURVE_SIZE); }
Curve blended(const Curve& a, const Curve& b, int t) {
  Curve c(256);
  for (int i = 0; i < 256; ++i) c[i] = static_cast<std::uint8_t>((a[i] * (255 - t) + b[i] * t) / 255);
  return c;
}
Curve rotated(const Curve& a, int shift) {
  Curve c(256);
  for (int i = 0; i < 256; ++i) c[i] = a[(i + shift) % 256];
  return c;
}

// The host's side of one processing call: the picture it copies out and
// what it was handed back.
struct Picture {
  ObjectInfo info{};
  std::vector<PixelRgba> pixels;
  std::vector<PixelRgba> written;
  int gets = 0, sets = 0;
};
thread_local Picture* picture = nullptr;

FilterProcVideo make_video(Picture& p) {
  FilterProcVideo v{};
  v.object = &p.info;
  v.get_image_data = [](PixelRgba* buffer) {
    ++picture->gets;
    std::memcpy(buffer, picture->pixels.data(), picture->pixels.size() * sizeof(PixelRgba));
  };
  v.set_image_data = [](const PixelRgba* buffer, int w, int h) {
    ++picture->sets;
    EXPECT_EQ(w, picture->info.width);
    EXPECT_EQ(h, picture->info.height);
    picture->written.assign(buffer, buffer + static_cast<std::size_t>(w) * h);
  };
  return v;
}

Picture random_picture(int w, int h, std::uint32_t seed) {
  Picture p;
  p.info.width = w;
  p.info.height = h;
  p.pixels.resize(static_cast<std::size_t>(w > 0 ? w : 0) * (h > 0 ? h : 0));
  test_support::Random random{seed};
  random.fill(reinterpret_cast<std::uint8_t*>(p.pixels.data()), p.pixels.size() * sizeof(PixelRgba));
  return p;
}

// Through the registered function, or with memory of the test's own.
bool run(FilterEffect which, Picture& p, const PictureMemory* memory = nullptr) {
  picture = &p;
  FilterProcVideo video = make_video(p);
  const bool result = memory ? process_video(which, &video, *memory) : filter_table(which)->func_proc_video(&video);
  picture = nullptr;
  return result;
}

TEST(Host2Filters, RegisterAsVideoEffectsForObjectsAndFilterObjects) {
  for (int k = 0; k < FILTER_EFFECT_COUNT; ++k) {
    const FilterPluginTable* t = filter_table(static_cast<FilterEffect>(k));
    EXPECT_EQ(t->flag, FILTER_FLAG_VIDEO | FILTER_FLAG_FILTER_OBJECT);
    EXPECT_NE(t->func_proc_video, nullptr);
    EXPECT_EQ(t->func_proc_audio, nullptr);
    EXPECT_STREQ(t->label, FILTER_LABEL);
    for (const wchar_t* anm2 : EFFECT_NAMES) EXPECT_STRNE(t->name, anm2);
    for (int j = 0; j < k; ++j) EXPECT_STRNE(t->name, filter_table(static_cast<FilterEffect>(j))->name);
    // Every item but the hidden redraw data is one the .anm2 effect shows.
    int data = 0;
    for (void** p = t->items; *p; ++p)
      if (std::wcscmp(*static_cast<LPCWSTR*>(*p), ITEM_DATA) == 0) {
        EXPECT_STREQ(static_cast<FilterItemData*>(*p)->name, REDRAW_ITEM);
        ++data;
      }
    EXPECT_EQ(data, 1);
  }
}

struct MappingCase {
  const char* what;
  FilterEffect which;
  std::map<std::wstring, double> tracks;
  bool same;
  int want[4];        // curve numbers for R, G, B, A (apply)
  int blend_t = -1;   // blend: want[0] and want[1] are the curves
  int shift = -1;     // rotate: want[0] is the curve
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.what; }

class Host2FilterMapping : public ::testing::TestWithParam<MappingCase> {
 protected:
  void SetUp() override {
    distinct_bank();
    default_items();
  }
  void TearDown() override {
    default_items();
    ExclusiveBankAccess exclusive;
    reset_all_curves();
  }
};

TEST_P(Host2FilterMapping, EachByteThroughItsCurve) {
  const MappingCase& c = GetParam();
  for (const auto& [name, v] : c.tracks) set_track(c.which, name.c_str(), v);
  if (c.which == FilterEffect::apply) item<FilterItemCheck>(c.which, L"赤の番号を全色に")->value = c.same;
  Curve want[4];
  if (c.blend_t >= 0) {
    want[0] = want[1] = want[2] = blended(bank(c.want[0]), bank(c.want[1]), c.blend_t);
    want[3] = bank(0);
  } else if (c.shift >= 0) {
    want[0] = want[1] = want[2] = rotated(bank(c.want[0]), c.shift);
    want[3] = bank(0);
  } else {
    for (int k = 0; k < 4; ++k) want[k] = bank(c.want[k]);
  }
  // Sizes around the kernels' block widths, and a single pixel.
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {7, 3}, {64, 33}, {1, 1000}}) {
    Picture p = random_picture(w, h, 99u + static_cast<std::uint32_t>(w));
    EXPECT_TRUE(run(c.which, p));
    ASSERT_EQ(p.written.size(), p.pixels.size()) << c.what;
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
      const std::uint8_t* in = &p.pixels[i].r;
      const std::uint8_t* out = &p.written[i].r;
      for (int k = 0; k < 4; ++k)
        ASSERT_EQ(out[k], want[k][in[k]]) << c.what << ": " << w << "x" << h << " pixel " << i << " byte " << k;
    }
  }
}

const double nan = std::numeric_limits<double>::quiet_NaN();
INSTANTIATE_TEST_SUITE_P(
    Cases, Host2FilterMapping,
    ::testing::Values(
        MappingCase{"apply's defaults", FilterEffect::apply, {}, false, {1, 1, 1, 0}},
        MappingCase{"apply, four curves", FilterEffect::apply, {{L"赤", 4}, {L"緑", 50}, {L"青", 0}, {L"アルファ", 9}},
                    false, {4, 50, 0, 9}},
        MappingCase{"apply, red for all colours", FilterEffect::apply,
                    {{L"赤", 7}, {L"緑", 2}, {L"青", 3}, {L"アルファ", 5}}, true, {7, 7, 7, 5}},
        // Values a host never sends read as the script's get_tonecurve reads them.
        MappingCase{"apply, numbers outside 0..50", FilterEffect::apply,
                    {{L"赤", -1}, {L"緑", 51}, {L"青", nan}, {L"アルファ", 3.9}}, false, {0, 0, 0, 3}},
        MappingCase{"blend's defaults", FilterEffect::blend, {}, false, {1, 2}, 128},
        MappingCase{"blend, all of b", FilterEffect::blend, {{L"カーブA", 5}, {L"カーブB", 6}, {L"比率", 255}}, false,
                    {5, 6}, 255},
        MappingCase{"blend, a weight past a byte", FilterEffect::blend, {{L"比率", 257}}, false, {1, 2}, 1},
        MappingCase{"rotate's defaults", FilterEffect::rotate, {}, false, {1}, -1, 0},
        MappingCase{"rotate by 200", FilterEffect::rotate, {{L"番号", 8}, {L"シフト", 200}}, false, {8}, -1, 200},
        MappingCase{"rotate, a shift beyond 64 bits", FilterEffect::rotate, {{L"シフト", 1e300}}, false, {1}, -1, 0}));

// The host's logger, counting warnings.
std::atomic<int> warnings{0};
LogHandle counting_log() {
  LogHandle log{};
  log.warn = [](LogHandle*, LPCWSTR message) {
    EXPECT_LT(std::wcslen(message), static_cast<std::size_t>(LOG_MESSAGE_LIMIT));
    ++warnings;
  };
  return log;
}

TEST(Host2Filters, PicturesWithoutPixelsOrMemoryAreLeftAlone) {
  LogHandle log = counting_log();
  set_log_handle(&log);
  warnings = 0;
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 0}, {0, 5}, {5, 0}, {-3, 4}, {INT32_MIN, -1}}) {
    Picture p = random_picture(w, h, 7);
    EXPECT_TRUE(run(FilterEffect::apply, p)) << w << "x" << h;
    EXPECT_EQ(p.gets + p.sets, 0) << w << "x" << h;
  }
  EXPECT_EQ(warnings, 0);
  // No copy to be had: nothing is read or written, and the log hears of it once.
  const PictureMemory none = {[](std::size_t) -> void* { return nullptr; }, [](void*) { ADD_FAILURE(); }};
  for (int round = 0; round < 3; ++round) {
    Picture p = random_picture(4, 4, 7);
    EXPECT_TRUE(run(FilterEffect::rotate, p, &none));
    EXPECT_EQ(p.gets + p.sets, 0);
  }
  EXPECT_EQ(warnings, 1);
  set_log_handle(nullptr);
}

// Each call maps all four bytes through one state of the bank, while the
// panel's writer (under the exclusive hold) rewrites curve 11 whole.
TEST(Host2Filters, CallsFromThreadsSeeOneStateOfTheBank) {
  default_items();
  for (const wchar_t* name : {L"赤", L"緑", L"青", L"アルファ"}) set_track(FilterEffect::apply, name, 11);
  {
    ExclusiveBankAccess exclusive;
    std::memset(curve_data(11), 0, CURVE_SIZE);  // constant from the first call on
  }
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int round = 0; !stop; ++round) {
      ExclusiveBankAccess exclusive;
      std::memset(curve_data(11), round & 0xFF, CURVE_SIZE);
    }
  });
  std::vector<std::thread> callers;
  std::atomic<int> mixed{0};
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&, t] {
      for (int call = 0; call < 200; ++call) {
        Picture p = random_picture(32, 32, 1u + static_cast<std::uint32_t>(t * 1000 + call));
        run(FilterEffect::apply, p);
        const std::uint8_t level = p.written[0].r;
        for (const PixelRgba& px : p.written)
          if (px.r != level || px.g != level || px.b != level || px.a != level) ++mixed;
      }
    });
  for (std::thread& c : callers) c.join();
  stop = true;
  writer.join();
  EXPECT_EQ(mixed, 0);
  default_items();
  ExclusiveBankAccess exclusive;
  reset_all_curves();
}

}  // namespace
}  // namespace qiro::host2
