// The module's script functions through the stand-in's SCRIPT_MODULE_PARAM:
// the library's number rules, the R, G, B, A byte order, refusals that
// change nothing, results the script owns, and calls from a second thread
// while the panel is being drawn on.
#include <atomic>
#include <cstring>

#include "tests/wine64/cases.h"

namespace host2 {

namespace {

// Curve 1 level 200, curve 2 the inverse, curve 3 the identity.
void draw_three_curves() {
  reset_curve(1);
  window().line(0, 55, 255, 55);
  reset_curve(2);
  window().line(0, 0, 255, 255);
  reset_curve(3);
}

std::string pixel_difference(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& want) {
  for (std::size_t i = 0; i < got.size() && i < want.size(); ++i)
    if (got[i] != want[i])
      return "pixel " + std::to_string(i / 4) + " byte " + std::to_string(i % 4) + ": " + std::to_string(got[i]) +
             " not " + std::to_string(want[i]);
  return got.size() == want.size() ? "" : "sizes differ";
}

// Pixel i of the ramp through the curves, one per byte.
std::vector<std::uint8_t> mapped_ramp(int pixels, const Curve* per_byte[4]) {
  std::vector<std::uint8_t> px = level_ramp(pixels);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = (*per_byte[i % 4])[px[i]];
  return px;
}

}  // namespace

void curve_numbers() {
  const struct { const char* arg; const char* same_as; } table[] = {
      {"", "0"}, {"3.7", "3"}, {"50.9", "50"}, {"-1", "0"}, {"51", "0"},
      {"1e300", "0"}, {"-1e300", "0"}, {"0/0", "0"}, {"1/0", "0"}, {"-0.5", "0"}, {"'12'", "12"},
      {"'0x1.8p3'", "12"}, {"' 0B101 '", "5"},
  };
  for (const auto& t : table) {
    const std::uint8_t* got = script().curve_pointer(t.arg);
    CHECK_MSG(got && got == script().curve_pointer(t.same_as)
                  ? ""
                  : std::string("get_tonecurve(") + t.arg + ") is not curve " + t.same_as);
  }
  CHECK(script().curve_pointer("1") != script().curve_pointer("2"));
  // The pointer is the live curve: it sees the next edit.
  const std::uint8_t* seven = script().curve_pointer("7");
  reset_curve(7);
  window().line(0, 55, 255, 55);
  CHECK(seven && seven[0] == 200 && seven[255] == 200);
  reset_curve(7);
  CHECK(seven && seven[0] == 0 && seven[255] == 255);
}

void mapping_bytes_and_sizes() {
  draw_three_curves();
  const Curve c1 = script().curve(1), c2 = script().curve(2), id = identity_curve();
  CHECK_EQ(static_cast<int>(c2[0]), 255);
  std::vector<std::uint8_t> px = level_ramp(256);
  script().lend("px", px);
  // r, g, b, a act on bytes 0 to 3; a missing curve is curve 0 (the identity).
  CHECK_MSG(script().run("local d = M.set_tonecurve(px, 16, 16, M.get_tonecurve(1), M.get_tonecurve(2), "
                         "M.get_tonecurve(3)) assert(d == px, 'returns its data')"));
  const Curve* rgba[4] = {&c1, &c2, &id, &id};
  CHECK_MSG(pixel_difference(px, mapped_ramp(256, rgba)));
  // Only the first w * h pixels, and none when w * h is 0 or less.
  const struct { const char* w; const char* h; int mapped; } sizes[] = {
      {"0", "5", 0}, {"-3", "2", 0}, {"3", "-1", 0}, {"-2", "-2", 4}, {"3", "1", 3}, {"4", "2", 8}};
  for (const auto& s : sizes) {
    std::vector<std::uint8_t> eight = level_ramp(8);
    script().lend("px", eight);
    CHECK_MSG(script().run(std::string("M.set_tonecurve(px, ") + s.w + ", " + s.h + ", M.get_tonecurve(1))"));
    std::vector<std::uint8_t> want = level_ramp(8);
    for (int i = 0; i < s.mapped; ++i) want[i * 4] = 200;
    const std::string diff = pixel_difference(eight, want);
    CHECK_MSG(diff.empty() ? "" : std::string("w ") + s.w + ", h " + s.h + ": " + diff);
  }
  reset_curve(1);
  reset_curve(2);
}

void wrong_types_change_nothing() {
  draw_three_curves();
  // As the Lua library: the pixels must be a userdata and a lone curve
  // number a number; widths, heights, shifts and weights that are not
  // numbers read as 0, and curves that are not userdata as curve 0. Either
  // way the pixels stay as they were.
  const struct { const char* call; bool refused; } table[] = {
      {"M.set_tonecurve()", true},
      {"M.set_tonecurve('x', 4, 1, c)", true},
      {"M.set_tonecurve(nil, 4, 1, c)", true},
      {"M.get_tonecurve({})", true},
      {"M.get_tonecurve(nil)", true},
      {"M.set_tonecurve(px, 'wide', 1, c)", false},
      {"M.set_tonecurve(px, 4, {}, c)", false},
      {"M.set_tonecurve(px, 4, 1, 5, 'x', true)", false},
      {"M.set_tonecurve(px, 4, 1, M.get_tonecurve(3, {}))", false},
  };
  for (const auto& t : table) {
    std::vector<std::uint8_t> px = level_ramp(4);
    script().lend("px", px);
    const std::string e = script().run(std::string("local c = M.get_tonecurve(1) ") +
                                       "local ok, e = pcall(function() return " + t.call + " end) " +
                                       (t.refused ? "assert(not ok, 'no error') "
                                                    "assert(type(e) == 'string' and #e > 0, 'no text')"
                                                  : "assert(ok, e)"));
    CHECK_MSG(e.empty() ? "" : std::string(t.call) + ": " + e);
    CHECK_MSG(px == level_ramp(4) ? "" : std::string(t.call) + " changed the pixels");
  }
  reset_curve(1);
  reset_curve(2);
}

void rotation_and_blend_results() {
  draw_three_curves();  // 2 is the inverse, 3 the identity
  const Curve id = identity_curve();
  auto through = [&](const std::string& make, Curve want) {
    std::vector<std::uint8_t> px = level_ramp(256);
    script().lend("px", px);
    const std::string e = script().run("local k = " + make +
                                       " assert(type(k) == 'userdata', 'a result the script owns') "
                                       "M.set_tonecurve(px, 256, 1, k, k, k)");
    const Curve* rgba[4] = {&want, &want, &want, &id};
    const std::string diff = e.empty() ? pixel_difference(px, mapped_ramp(256, rgba)) : e;
    CHECK_MSG(diff.empty() ? "" : make + ": " + diff);
  };
  for (int shift : {0, 1, 64, 255, 256, 300}) {
    Curve want;
    for (int i = 0; i < 256; ++i) want[i] = static_cast<std::uint8_t>((i + shift) % 256);
    through("M.get_tonecurve(3, " + std::to_string(shift) + ")", want);
  }
  for (int t : {0, 1, 128, 255, 256, 511}) {
    const int w = t % 256;
    Curve want;
    for (int i = 0; i < 256; ++i) want[i] = static_cast<std::uint8_t>((i * (255 - w) + (255 - i) * w) / 255);
    through("M.get_tonecurve(3, 2, " + std::to_string(t) + ")", want);
  }
  // An owned result is a copy: a later edit of its curve leaves it as it was.
  CHECK_MSG(script().run("kept = M.get_tonecurve(3, 0)"));
  window().line(0, 55, 255, 55);
  std::vector<std::uint8_t> px = level_ramp(256);
  script().lend("px", px);
  CHECK_MSG(script().run("M.set_tonecurve(px, 256, 1, kept, kept, kept, kept) kept = nil collectgarbage()"));
  CHECK(px == level_ramp(256));
  reset_curve(3);
  reset_curve(2);
  reset_curve(1);
}

// Level 200 (row 55) up to some column, the identity after it.
bool whole_stroke_state(const std::uint8_t* r) {
  constexpr int stroke_level = 200;
  int k = 0;
  while (k < 256 && r[k * 4] == stroke_level) ++k;
  for (int i = k; i < 256; ++i)
    if (r[i * 4] != i) return false;
  return true;
}

namespace {

constexpr int kWatched = 11;


struct Observer {
  const ScriptModuleTable* module = nullptr;
  HANDLE started = nullptr;
  std::atomic<bool> stop{false};
  std::atomic<int> calls{0};
  std::atomic<bool> failed{false};
  std::string fault;  // the observer's own; read after the join
};

DWORD WINAPI observe(void* arg) {
  auto* o = static_cast<Observer*>(arg);
  ModuleClient client(o->module);
  std::vector<std::uint8_t> live(256 * 4), owned(256 * 4);
  client.lend("live", live);
  client.lend("owned", owned);
  const std::vector<std::uint8_t> ramp = level_ramp(256);
  while (!o->stop && o->fault.empty()) {
    std::memcpy(live.data(), ramp.data(), ramp.size());
    std::memcpy(owned.data(), ramp.data(), ramp.size());
    o->fault = client.run("local c = M.get_tonecurve(11) M.set_tonecurve(live, 256, 1, c, c, c, c) "
                          "local k = M.get_tonecurve(11, 0) M.set_tonecurve(owned, 256, 1, k, k, k, k)");
    for (const auto* px : {&live, &owned}) {
      for (int i = 0; i < 256 && o->fault.empty(); ++i) {
        const std::uint8_t* p = px->data() + i * 4;
        if (p[1] != p[0] || p[2] != p[0] || p[3] != p[0])
          o->fault = "pixel " + std::to_string(i) + " mapped through different curves in one call";
      }
      if (o->fault.empty() && !whole_stroke_state(px->data())) o->fault = "a half-written curve was seen";
    }
    if (!o->fault.empty()) o->failed = true;
    if (o->calls++ == 0) SetEvent(o->started);
  }
  SetEvent(o->started);
  return 0;
}

}  // namespace

void calls_from_a_second_thread_during_strokes() {
  reset_curve(kWatched);
  Observer o;
  o.module = host().registered().module;
  o.started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, observe, &o, 0, nullptr);
  host().wait_pumping(o.started);
  std::vector<POINT> row;
  for (int x = 0; x < 256; x += 3) row.push_back({x, 55});
  row.push_back({255, 55});
  for (int round = 0; round < 40 && !o.failed; ++round) {
    window().freehand(row);      // column by column
    window().line(0, 255, 255, 0);  // the identity, at once
    window().line(0, 55, 255, 55);  // level 200, at once
    window().click_button(kResetId);
  }
  o.stop = true;
  host().wait_pumping(thread);
  CloseHandle(thread);
  CloseHandle(o.started);
  CHECK_MSG(o.fault);
  CHECK(o.calls > 0);
  reset_curve(kWatched);
}

}  // namespace host2
