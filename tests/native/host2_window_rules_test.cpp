// The 64-bit window's portable rules: panel operations held back under the
// bank's lock and replayed in order, one redraw per stroke, the layout for
// any size, the number bar, and the edit section that makes the host render
// the objects carrying our effects and filter effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "curves/curve_bank.h"
#include "host/panel_logic/panel_logic.h"
#include "host2/deferred_panel_window.h"
#include "host2/effect_touch.h"
#include "host2/filter_effects.h"
#include "host2/number_bar.h"
#include "host2/sdk_layout_checks.h"
#include "host2/stroke_redraw.h"
#include "host2/window_layout.h"

namespace qiro::host2 {
namespace {

// Logs each window operation as text; the capture and the frame offset are
// simulated.
class LogWindow final : public PanelWindow {
 public:
  void set_capture() override { captured = true, log.push_back("capture"); }
  void release_capture() override { captured = false, log.push_back("release"); }
  bool has_capture() override { return captured; }
  PanelPoint screen_to_client(PanelPoint s) override { return {s.x - 100, s.y - 100}; }
  void invert_segments(const PanelSegment* seg, int count) override {
    std::string line = "band";
    for (int i = 0; i < count; ++i)
      line += " " + std::to_string(seg[i].from.x) + "," + std::to_string(seg[i].from.y) + "-" +
              std::to_string(seg[i].to.x) + "," + std::to_string(seg[i].to.y);
    log.push_back(line);
  }
  void invalidate(PanelRect r) override { log.push_back("invalidate " + std::to_string(r.left) + ".." + std::to_string(r.right)); }
  void update_window() override { log.push_back("update"); }
  void notify_parent() override { log.push_back("notify"); }
  bool captured = false;
  std::vector<std::string> log;
};

std::intptr_t at(int x, int y) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) | (x & 0xFFFF));
}

TEST(Host2DeferredPanel, ReplaysWhatThePanelDoesInTheSameOrder) {
  const std::vector<std::pair<std::uint32_t, std::intptr_t>> messages = {
      {PANEL_WM_LBUTTONDOWN, at(10, 55)}, {PANEL_WM_MOUSEMOVE, at(20, 40)}, {PANEL_WM_MOUSEMOVE, at(-5, 300)},
      {PANEL_WM_LBUTTONUP, at(-5, 300)},  {PANEL_WM_RBUTTONDOWN, at(0, 254)}, {PANEL_WM_MOUSEMOVE, at(90, 9)},
      {PANEL_WM_RBUTTONUP, at(255, 0)},   {PANEL_WM_NCRBUTTONDOWN, at(130, 130)}, {PANEL_WM_LBUTTONDOWN, at(3, 3)},
  };
  reset_all_curves();
  current_curve = 4;
  LogWindow direct_window;
  PanelLogic direct;
  for (const auto& [message, lparam] : messages) direct.handle(direct_window, message, lparam);
  std::vector<std::uint8_t> direct_curve(curve_data(4), curve_data(4) + CURVE_SIZE);

  reset_all_curves();
  LogWindow real;
  PanelLogic logic;
  for (const auto& [message, lparam] : messages) {
    DeferredPanelWindow deferred(real);
    const std::size_t before = real.log.size();
    logic.handle(deferred, message, lparam);
    EXPECT_EQ(real.log.size(), before) << "nothing reaches the window before the replay";
    deferred.replay();
  }
  EXPECT_EQ(real.log, direct_window.log);
  EXPECT_EQ(std::vector<std::uint8_t>(curve_data(4), curve_data(4) + CURVE_SIZE), direct_curve);
}

TEST(Host2StrokeRedraw, OneRedrawPerStroke) {
  StrokeRedraw freehand;
  EXPECT_FALSE(freehand.changed(true));
  EXPECT_FALSE(freehand.changed(true));
  EXPECT_TRUE(freehand.capture_ended());
  EXPECT_FALSE(freehand.capture_ended());

  StrokeRedraw line;  // released first, written after
  EXPECT_FALSE(line.capture_ended());
  EXPECT_TRUE(line.changed(false));
  EXPECT_FALSE(line.capture_ended());
}

TEST(Host2WindowLayout, ThePanelKeepsItsSizeAndNothingOverlaps) {
  for (int width : {120, 200, 330, 800}) {
    const WindowLayout l = layout_window(width, 200, 3, 3);
    EXPECT_EQ(l.panel.width, PANEL_WIDTH + 6);
    EXPECT_EQ(l.panel.height, PANEL_HEIGHT + 6);
    EXPECT_GE(l.panel.x, 0);
    std::vector<ControlRect> all(std::begin(l.buttons), std::end(l.buttons));
    all.push_back(l.number_label), all.push_back(l.number_bar), all.push_back(l.number_value);
    for (std::size_t a = 0; a < all.size(); ++a) {
      EXPECT_LE(all[a].y + all[a].height, l.panel.y) << "above the panel, width " << width;
      for (std::size_t b = a + 1; b < all.size(); ++b) {
        const bool apart = all[a].x + all[a].width <= all[b].x || all[b].x + all[b].width <= all[a].x ||
                           all[a].y + all[a].height <= all[b].y || all[b].y + all[b].height <= all[a].y;
        EXPECT_TRUE(apart) << "controls " << a << " and " << b << ", width " << width;
      }
    }
    if (width >= 800) {
      EXPECT_EQ(l.buttons[4].y, l.buttons[0].y) << "one row when it fits";
    }
  }
}

TEST(Host2NumberBar, StaysWithinOneToFifty) {
  struct Case { int code, current, thumb, expected; };
  for (const Case c : {Case{SCROLL_LINE_LEFT, 1, 0, 1}, Case{SCROLL_LINE_RIGHT, 50, 0, 50},
                       Case{SCROLL_PAGE_RIGHT, 45, 0, 50}, Case{SCROLL_PAGE_LEFT, 15, 0, 5},
                       Case{SCROLL_THUMB_TRACK, 3, 33, 33}, Case{SCROLL_THUMB_POSITION, 3, 99, 50},
                       Case{SCROLL_LEFT, 20, 0, 1}, Case{SCROLL_RIGHT, 20, 0, 50}, Case{8 /* end scroll */, 20, 0, 20}})
    EXPECT_EQ(scrolled_number(c.code, c.current, c.thumb), c.expected) << c.code;
}

// Objects on layers with named effects, as the host's edit section shows
// them: what its item writes record, and each filter effect's redraw data.
struct Timeline {
  struct Effect {
    std::wstring name;
    std::vector<std::uint8_t> redraw{0, 0, 0, 0};  // a new filter effect's default
  };
  struct Object {
    int layer, start, end;
    std::vector<Effect> effects;
  };
  std::vector<Object> objects;
  std::map<std::pair<int, std::wstring>, std::string> written;  // (object, "effect") -> value
  int edited = 0;
  EditInfo info{};
};
Timeline* timeline = nullptr;

// The effect `which` ("name" or "name:n", the n-th of that name) of an object.
Timeline::Effect* nth_effect(ObjectHandle h, const std::wstring& which) {
  auto* o = static_cast<Timeline::Object*>(h);
  const std::size_t colon = which.find(L':');
  const std::wstring name = which.substr(0, colon);
  int n = colon == std::wstring::npos ? 0 : std::stoi(which.substr(colon + 1));
  for (Timeline::Effect& e : o->effects)
    if (e.name == name && n-- == 0) return &e;
  return nullptr;
}

EditSection make_section() {
  EditSection e{};
  e.info = &timeline->info;
  e.find_object = [](int layer, int frame) -> ObjectHandle {
    for (auto& o : timeline->objects)
      if (o.layer == layer && o.end >= frame) return &o;
    return nullptr;
  };
  e.count_object_effect = [](ObjectHandle h, LPCWSTR effect) {
    int n = 0;
    for (auto& fx : static_cast<Timeline::Object*>(h)->effects) n += fx.name == effect;
    return n;
  };
  e.get_object_layer_frame = [](ObjectHandle h) {
    auto* o = static_cast<Timeline::Object*>(h);
    return ObjectLayerFrame{o->layer, o->start, o->end};
  };
  e.set_object_item_value = [](ObjectHandle h, LPCWSTR effect, LPCWSTR item, LPCSTR value) {
    if (std::wstring(item) != REDRAW_ITEM) return false;
    const int index = static_cast<int>(static_cast<Timeline::Object*>(h) - timeline->objects.data());
    timeline->written[{index, effect}] = value;
    return true;
  };
  e.find_effect = [](ObjectHandle h, LPCWSTR effect) -> EffectHandle { return nth_effect(h, effect); };
  e.get_effect_data_value = [](EffectHandle h, LPCWSTR name, void* data, int size) {
    auto* fx = static_cast<Timeline::Effect*>(h);
    if (std::wstring(name) != REDRAW_ITEM) return 0;
    const int n = std::min(size, static_cast<int>(fx->redraw.size()));
    if (n > 0) std::memcpy(data, fx->redraw.data(), static_cast<std::size_t>(n));  // an empty vector's data may be null
    return n;
  };
  e.set_effect_data_value = [](EffectHandle h, LPCWSTR name, void* data, int size) {
    if (std::wstring(name) != REDRAW_ITEM) return false;
    auto* bytes = static_cast<std::uint8_t*>(data);
    static_cast<Timeline::Effect*>(h)->redraw.assign(bytes, bytes + size);
    return true;
  };
  e.set_edited_state = [] { ++timeline->edited; };
  return e;
}

std::uint32_t counter(const Timeline::Effect& e) {
  std::uint32_t v = 0;
  if (e.redraw.size() == 4) std::memcpy(&v, e.redraw.data(), 4);
  return v;
}

TEST(Host2EffectTouch, WritesTheRedrawItemOfOurEffectsOnly) {
  Timeline t;
  timeline = &t;
  t.info.layer_max = 2;
  t.objects = {
      {0, 0, 9, {{L"トーンカーブ適用"}}},
      {0, 10, 19, {{L"ぼかし"}}},
      {2, 5, 30, {{L"トーンカーブ回転@qiro_tonecurve"}, {L"トーンカーブ回転@qiro_tonecurve"}, {L"トーンカーブ混合"}}},
  };
  EditSection section = make_section();
  EXPECT_EQ(touch_effects(&section, 1), 4);
  EXPECT_EQ(t.edited, 1);
  const std::map<std::pair<int, std::wstring>, std::string> expected = {
      {{0, L"トーンカーブ適用"}, "1"},
      {{2, L"トーンカーブ混合"}, "1"},
      {{2, L"トーンカーブ回転@qiro_tonecurve"}, "1"},
      {{2, L"トーンカーブ回転@qiro_tonecurve:1"}, "1"},
  };
  EXPECT_EQ(t.written, expected);
  timeline = nullptr;
}

TEST(Host2EffectTouch, AnObjectThatDoesNotMoveOnEndsTheWalk) {
  Timeline t;
  timeline = &t;
  t.objects = {{0, 0, -1, {{L"トーンカーブ適用"}}}};  // a place before the frame asked for
  t.info.layer_max = 0;
  EditSection section = make_section();
  section.find_object = [](int, int) -> ObjectHandle { return &timeline->objects[0]; };
  EXPECT_EQ(touch_effects(&section, 0), 1);
  timeline = nullptr;
}

TEST(Host2EffectTouch, GivesEachFilterEffectARedrawValueItDidNotHold) {
  Timeline t;
  timeline = &t;
  t.info.layer_max = 3;
  const std::wstring apply = FILTER_NAMES[0], blend = FILTER_NAMES[1], rotate = FILTER_NAMES[2];
  t.objects = {
      {0, 0, 9, {{apply}, {L"ぼかし"}, {apply, {0xFF, 0xFF, 0xFF, 0xFF}}}},  // twice; the second about to wrap
      {1, 0, 99, {{rotate, {}}}},                                          // a filter object holding no data yet
      {3, 5, 30, {{blend, {7, 0, 0, 0}}, {L"トーンカーブ混合"}}},
  };
  EditSection section = make_section();
  EXPECT_EQ(touch_effects(&section, 1), 5);  // the four filter effects and the .anm2 one
  EXPECT_EQ(counter(t.objects[0].effects[0]), 1u);
  EXPECT_EQ(counter(t.objects[0].effects[2]), 0u);  // wrapped, still a change
  EXPECT_EQ(t.objects[0].effects[1].redraw, (std::vector<std::uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(counter(t.objects[1].effects[0]), 1u);
  EXPECT_EQ(counter(t.objects[2].effects[0]), 8u);
  // The next stroke changes each again.
  EXPECT_EQ(touch_effects(&section, 0), 5);
  EXPECT_EQ(counter(t.objects[2].effects[0]), 9u);
  timeline = nullptr;
}

}  // namespace
}  // namespace qiro::host2
