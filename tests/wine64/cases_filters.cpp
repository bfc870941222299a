// The filter effects played from the host's filter side: registered beside
// the .anm2 effects with the same items, mapping a picture to the very bytes
// the matching .anm2 effect gives, leaving pictures of no pixels or no memory
// alone, called from threads while the window draws, and rendered again
// after each edit in the window. Also the window's texts in the host's
// language.
#include <atomic>
#include <climits>
#include <memory>

#include "files/core/utf16.h"
#include "tests/wine64/cases.h"
#include "tests/wine64/filter_driver.h"

namespace host2 {

namespace {

// The filter whose name begins with the .anm2 effect's (k: apply, blend, rotate).
std::unique_ptr<FilterDriver> filter_for(int k) {
  const std::wstring effect = kEffectNames[k];
  const Registered& r = host().registered();
  for (std::size_t i = 0; i < r.filters.size(); ++i)
    if (std::wstring(r.filters[i]->name).rfind(effect, 0) == 0)
      return std::make_unique<FilterDriver>(r.filters[i], r.filter_defaults[i]);
  CHECK_MSG("no filter effect named after " + std::to_string(k));
  return nullptr;
}

// The .anm2 effect's values for the filter's: its variables by their labels.
std::map<std::string, double> effect_values(const Effect& e, const ItemValues& values) {
  std::map<std::string, double> out;
  for (const EffectItem& item : e.items) {
    auto it = values.find(qiro::to_utf16(item.label));
    if (it != values.end()) out[item.variable] = it->second;
  }
  return out;
}

// Objects carrying each filter effect with its redraw data at the default,
// after the .anm2 effects' objects.
void add_filter_objects() {
  int layer = 20;
  for (const FilterPluginTable* t : host().registered().filters) {
    TimelineObject o{layer, 0, 299, t->name, {}, {{L"再描画", std::string(4, '\0')}}};
    host().timeline().push_back(o);
    layer += 2;
  }
}

}  // namespace

void filters_registered() {
  const std::vector<const FilterPluginTable*>& filters = host().registered().filters;
  CHECK_EQ(filters.size(), std::size_t{3});
  for (const FilterPluginTable* t : filters) {
    CHECK_EQ(t->flag, 1 | 8);  // video, on objects and as filter objects
    CHECK(t->func_proc_video != nullptr && t->func_proc_audio == nullptr);
    CHECK(t->label && *t->label && t->information && *t->information);
    // Not a name a saved project gives an .anm2 effect, nor another filter's.
    for (const wchar_t* name : kEffectNames) CHECK(std::wstring(t->name) != name);
    for (const FilterPluginTable* other : filters) CHECK(other == t || std::wstring(other->name) != t->name);
  }
  // Each has the .anm2 effect's items in its order with its defaults; the
  // hidden redraw item is data.
  for (int k = 0; k < 3; ++k) {
    const std::unique_ptr<FilterDriver> f = filter_for(k);
    if (!f) continue;
    std::vector<std::pair<std::wstring, std::wstring>> want;
    for (const EffectItem& item : read_effect(effect_path(kEffectNames[k])).items) {
      const std::wstring label = qiro::to_utf16(item.label);
      want.emplace_back(label == L"再描画" ? L"data" : item.boolean ? L"check" : L"track2", label);
      if (label != L"再描画") CHECK_EQ(f->default_of(label), item.initial);
    }
    CHECK(f->items() == want);
  }
}

void filters_give_the_effect_files_bytes() {
  const std::array<Curve, 4> c = draw_curves_one_to_three();
  struct Case {
    int effect;
    ItemValues values;
    Curve want[4];
  };
  const Case table[] = {
      {0, {}, {c[1], c[1], c[1], c[0]}},
      {0, {{L"赤", 1}, {L"緑", 2}, {L"青", 3}, {L"アルファ", 2}}, {c[1], c[2], c[3], c[2]}},
      {0, {{L"赤", 2}, {L"緑", 3}, {L"青", 1}, {L"赤の番号を全色に", 1}}, {c[2], c[2], c[2], c[0]}},
      {1, {{L"比率", 0}}, {c[1], c[1], c[1], c[0]}},
      {1, {}, {blend(c[1], c[2], 128), blend(c[1], c[2], 128), blend(c[1], c[2], 128), c[0]}},
      {1, {{L"カーブA", 3}, {L"カーブB", 2}, {L"比率", 255}}, {c[2], c[2], c[2], c[0]}},
      {2, {{L"番号", 3}}, {c[3], c[3], c[3], c[0]}},
      {2, {{L"番号", 3}, {L"シフト", 100}}, {rotate(c[3], 100), rotate(c[3], 100), rotate(c[3], 100), c[0]}},
  };
  for (const Case& t : table) {
    const std::unique_ptr<FilterDriver> f = filter_for(t.effect);
    if (!f) return;
    const ObjectImage before = test_object();
    ObjectImage through_script = before;
    const Effect e = read_effect(effect_path(kEffectNames[t.effect]));
    CHECK_MSG(run_effect(e, through_script, effect_values(e, t.values), host().modules()));
    for (bool filter_object : {false, true}) {
      ObjectImage img = before;
      f->set(t.values);
      const FilterCall call = f->call(img, filter_object);
      CHECK(call.result);
      CHECK_EQ(call.gets, 1);
      CHECK_EQ(call.sets, 1);
      CHECK_MSG(call.fault);
      const std::string wrong = mapping_difference(before, img, t.want);
      CHECK_MSG(wrong.empty() ? wrong : "filter " + std::to_string(t.effect) + ": " + wrong);
      CHECK(img.rgba == through_script.rgba);
    }
  }
  for (int n = 1; n <= 3; ++n) reset_curve(n);
}

void filter_pictures_without_pixels_or_memory() {
  const std::unique_ptr<FilterDriver> f = filter_for(0);
  if (!f) return;
  f->set({});
  const int logged = host().log_messages();
  const struct { int w, h; } empty[] = {{0, 0}, {0, 9}, {9, 0}, {-4, 4}, {INT_MIN, INT_MIN}};
  for (const auto& size : empty) {
    ObjectImage img;
    img.w = size.w;
    img.h = size.h;
    const FilterCall call = f->call(img, true);
    CHECK(call.result);  // the filters after it still run
    CHECK_EQ(call.gets + call.sets, 0);
  }
  CHECK_EQ(host().log_messages(), logged);
  // A picture no copy of fits in memory: left as it is, told once.
  for (int round = 0; round < 3; ++round) {
    ObjectImage img;
    img.w = INT_MAX;
    img.h = INT_MAX;
    const FilterCall call = f->call(img);
    CHECK(call.result);
    CHECK_EQ(call.gets + call.sets, 0);
  }
  CHECK_EQ(host().log_messages(), logged + 1);
  // And the next picture that fits is mapped again.
  ObjectImage img = test_object();
  CHECK_EQ(f->call(img).sets, 1);
}

namespace {

constexpr int kWatched = 11;

struct Caller {
  const FilterDriver* filter = nullptr;
  bool exact = false;  // maps test_object() through fixed curves; else a ramp through curve 11
  const Curve* want = nullptr;
  std::atomic<bool>* stop = nullptr;
  HANDLE started = nullptr;
  int calls = 0;
  std::string fault;  // the caller's own; read after the join
};

DWORD WINAPI call_filter(void* arg) {
  auto* c = static_cast<Caller*>(arg);
  const ObjectImage ramp = [] {
    ObjectImage r;
    r.w = 16;
    r.h = 16;
    r.rgba = level_ramp(256);
    return r;
  }();
  while (!*c->stop && c->fault.empty()) {
    ObjectImage img = c->exact ? test_object() : ramp;
    const ObjectImage before = img;
    const FilterCall call = c->filter->call(img, c->calls % 2 == 1);
    if (!call.result || call.sets != 1) c->fault = "a call did not map its picture";
    if (c->exact) {
      const Curve want[4] = {c->want[0], c->want[1], c->want[2], c->want[3]};
      const std::string wrong = mapping_difference(before, img, want);
      if (c->fault.empty() && !wrong.empty()) c->fault = wrong;
    } else {
      for (int i = 0; i < 256 && c->fault.empty(); ++i) {
        const std::uint8_t* p = img.rgba.data() + i * 4;
        if (p[1] != p[0] || p[2] != p[0] || p[3] != p[0])
          c->fault = "pixel " + std::to_string(i) + " mapped through different curves in one call";
      }
      if (c->fault.empty() && !whole_stroke_state(img.rgba.data())) c->fault = "a half-written curve was seen";
    }
    if (c->calls++ == 0) SetEvent(c->started);
  }
  SetEvent(c->started);
  return 0;
}

}  // namespace

void filters_from_threads_while_the_window_draws() {
  const std::unique_ptr<FilterDriver> apply = filter_for(0), mix = filter_for(1);
  if (!apply || !mix) return;
  const std::array<Curve, 4> c = draw_curves_one_to_three();
  reset_curve(kWatched);
  // The host writes the items before the calls; the calls only read them.
  apply->set({{L"赤", kWatched}, {L"緑", kWatched}, {L"青", kWatched}, {L"アルファ", kWatched}});
  mix->set({{L"カーブA", 3}, {L"カーブB", 1}, {L"比率", 77}});
  const Curve mixed = blend(c[3], c[1], 77);
  const Curve want[4] = {mixed, mixed, mixed, c[0]};
  std::atomic<bool> stop{false};
  Caller callers[4];
  HANDLE threads[4];
  for (int i = 0; i < 4; ++i) {
    Caller& k = callers[i];
    k.filter = i == 3 ? mix.get() : apply.get();
    k.exact = i == 3;
    k.want = want;
    k.stop = &stop;
    k.started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    threads[i] = CreateThread(nullptr, 0, call_filter, &k, 0, nullptr);
  }
  for (Caller& k : callers) host().wait_pumping(k.started);
  std::vector<POINT> row;
  for (int x = 0; x < 256; x += 3) row.push_back({x, 55});
  row.push_back({255, 55});
  auto failed = [&] {
    for (Caller& k : callers)
      if (WaitForSingleObject(threads[&k - callers], 0) == WAIT_OBJECT_0) return true;
    return false;
  };
  for (int round = 0; round < 30 && !failed(); ++round) {
    window().freehand(row);
    window().line(0, 255, 255, 0);
    window().line(0, 55, 255, 55);
    window().click_button(kResetId);
  }
  stop = true;
  for (int i = 0; i < 4; ++i) {
    host().wait_pumping(threads[i]);
    CloseHandle(threads[i]);
    CloseHandle(callers[i].started);
    CHECK_MSG(callers[i].fault);
    CHECK(callers[i].calls > 0);
  }
  reset_curve(kWatched);
  for (int n = 1; n <= 3; ++n) reset_curve(n);
}

void redraw_reaches_filter_effects() {
  add_filter_objects();
  auto redraw_data = [] {
    std::vector<std::string> v;
    for (const TimelineObject& o : host().timeline()) v.push_back(o.data.count(L"再描画") ? o.data.at(L"再描画") : "-");
    return v;
  };
  reset_curve(6);
  for (int stroke = 0; stroke < 3; ++stroke) {
    const std::vector<std::string> before = redraw_data();
    const std::vector<TimelineObject> objects = host().timeline();
    window().line(0, 30 + stroke, 255, 30);
    host().pump();
    const std::vector<std::string> after = redraw_data();
    int changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
      const bool filter = before[i] != "-";
      CHECK_MSG(filter == (after[i] != before[i]) ? "" : "object " + std::to_string(i) + "'s redraw data");
      CHECK_EQ(after[i].size(), before[i].size());  // only the module's own 4 bytes
      changed += after[i] != before[i];
    }
    CHECK_EQ(changed, 3);
  }
  reset_curve(6);
  // The objects stay for the cases after this one: the window's edits reach them too.
}

void window_texts_in_the_hosts_language() {
  // Every text the window showed was asked of the host, and the language
  // file had each one; none shows as it was written.
  for (const std::wstring& text : host().untranslated()) CHECK_MSG("not in the language file: " + qiro::to_utf8(text));
  std::vector<HWND> children;
  EnumChildWindows(
      host().registered().window,
      [](HWND child, LPARAM lp) {
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  int texts = 0;
  for (HWND child : children) {
    wchar_t text[256] = {};
    GetWindowTextW(child, text, 256);
    const std::wstring shown = text;
    if (shown.empty() || shown.find_first_not_of(L"0123456789") == std::wstring::npos) continue;
    ++texts;
    for (wchar_t ch : shown) CHECK(ch < 0x3000);  // no kana or kanji left
  }
  CHECK_EQ(texts, 8);  // the number's label and the seven buttons
  CHECK(host().translation_of(L"トーンカーブを保存") != L"トーンカーブを保存");
}

}  // namespace host2
