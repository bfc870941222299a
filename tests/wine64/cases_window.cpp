// Registration, the docked window's layout, and the panel and buttons by
// mouse messages and clicks, read back through the module's live curves.
#include <algorithm>

#include "tests/wine/panel_pixels/panel_pixels.h"
#include "tests/wine64/cases.h"

namespace host2 {

namespace {

RECT rect_in_window(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(HWND_DESKTOP, host().registered().window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

void reset_curve(int n) {
  window().select_curve(n);
  window().click_button(kResetId);
  host().pump();
}

void registration() {
  const Registered& r = host().registered();
  CHECK_EQ(r.window_clients, 1);
  CHECK(r.window_name == L"トーンカーブ");
  CHECK(IsWindow(r.window));
  // Made on RegisterPlugin's thread, which runs its messages.
  CHECK_EQ(GetWindowThreadProcessId(r.window, nullptr), GetCurrentThreadId());
  CHECK_EQ(r.edit_handles, 1);
  CHECK_EQ(r.load_handlers, 1);
  CHECK_EQ(r.save_handlers, 1);
  CHECK_EQ(r.modules, 1);
  CHECK_EQ(host().module_name_utf8(), std::string("qiro_tonecurve"));
  const Exports& e = host().exports();
  CHECK(e.common_table != nullptr);
  if (e.common_table) {
    CommonPluginTable* t = e.common_table();
    CHECK(t && t->name && *t->name);
  }
  if (e.required_version) CHECK(e.required_version() <= kHostVersion);
}

void docking_and_layout() {
  HWND w = host().registered().window;
  CHECK(GetParent(w) == host().frame());
  CHECK((GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD) != 0);
  // Whatever size the host gives, the panel keeps its size; where the window
  // has room, every control lies inside it and none over the panel.
  const struct { int w, h; bool room; } sizes[] = {{700, 560, true}, {1200, 900, true}, {420, 520, true},
                                                   {120, 90, false}, {700, 560, true}};
  const int controls[] = {kCurveNumberId, 12004, 12005, 12006, 12007, 12008};
  for (const auto& s : sizes) {
    host().resize(s.w, s.h);
    HWND panel = window().panel();
    CHECK(panel != nullptr);
    if (!panel) return;
    RECT c;
    GetClientRect(panel, &c);
    CHECK_EQ(c.right - c.left, kPanelWidth);
    CHECK_EQ(c.bottom - c.top, kPanelHeight);
    if (!s.room) continue;
    RECT client;
    GetClientRect(w, &client);
    const RECT p = rect_in_window(panel);
    CHECK(p.left >= 0 && p.top >= 0 && p.right <= client.right && p.bottom <= client.bottom);
    for (int id : controls) {
      HWND ctl = find_control(w, id);
      CHECK_EQ(ctl != nullptr, true);
      if (!ctl) continue;
      const RECT r = rect_in_window(ctl);
      RECT overlap;
      CHECK_MSG(r.left < 0 || r.top < 0 || r.right > client.right || r.bottom > client.bottom
                    ? "control " + std::to_string(id) + " outside the window at " + std::to_string(s.w) + "x" +
                          std::to_string(s.h)
                    : "");
      CHECK_MSG(IntersectRect(&overlap, &r, &p) ? "control " + std::to_string(id) + " over the panel" : "");
    }
  }
}

void new_project_is_identity() {
  for (int n = 0; n <= 50; ++n) CHECK_MSG(curve_difference(script().curve(n), identity_curve()));
}

void strokes() {
  const Curve identity = identity_curve();
  Curve clicked = identity;
  clicked[10] = 200;
  struct Stroke {
    const char* what;
    void (*draw)();
    Curve want;
    int undo_steps;
  };
  const Stroke table[] = {
      {"right-button line at row 55", [] { window().line(0, 55, 255, 55); }, constant_curve(200), 1},
      {"right-button diagonal", [] { window().line(0, 255, 255, 0); }, identity, 1},
      {"freehand out of the panel and back",
       [] { window().freehand({{0, 100}, {130, 100}, {300, 100}, {250, 100}, {255, 100}}); }, constant_curve(155),
       1},
      {"freehand from the left frame",
       [] {
         window().frame_mouse(WM_NCLBUTTONDOWN, -2, 100);
         window().mouse(WM_MOUSEMOVE, 40, 100, MK_LBUTTON);
         window().mouse(WM_MOUSEMOVE, 255, 100, MK_LBUTTON);
         window().mouse(WM_LBUTTONUP, 255, 100, 0);
       },
       constant_curve(155), 1},
      {"right-button line from the left frame",
       [] {
         window().frame_mouse(WM_NCRBUTTONDOWN, -2, 55);
         window().mouse(WM_MOUSEMOVE, 255, 55, MK_RBUTTON);
         window().mouse(WM_RBUTTONUP, 255, 55, 0);
       },
       constant_curve(200), 1},
      {"right-button line cancelled by a press on the frame",
       [] {
         window().mouse(WM_RBUTTONDOWN, 100, 100, MK_RBUTTON);
         window().mouse(WM_MOUSEMOVE, 150, 120, MK_RBUTTON);
         window().frame_mouse(WM_NCLBUTTONDOWN, 255, 256);
       },
       identity, 0},
      {"left click at column 10", [] { window().freehand({{10, 55}}); }, clicked, 1},
      {"line below the panel is level 0", [] { window().line(0, 300, 255, 300); }, constant_curve(0), 1},
      {"line above the panel is level 255", [] { window().line(0, -40, 255, -40); }, constant_curve(255), 1},
  };
  for (const Stroke& s : table) {
    reset_curve(3);
    const int sections = host().edit_sections();
    s.draw();
    host().pump();
    const std::string diff = curve_difference(script().curve(3), s.want);
    CHECK_MSG(diff.empty() ? "" : std::string(s.what) + ": " + diff);
    // One undo step per stroke.
    CHECK_MSG(host().edit_sections() == sections + s.undo_steps
                  ? ""
                  : std::string(s.what) + ": " + std::to_string(host().edit_sections() - sections) + " edit sections");
    CHECK_MSG(GetCapture() == nullptr ? "" : std::string(s.what) + ": the capture stayed");
  }
  // The panel holds the capture while a button is down.
  window().mouse(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
  CHECK(GetCapture() == window().panel());
  window().mouse(WM_LBUTTONUP, 10, 10, 0);
  CHECK(GetCapture() == nullptr);
  // The strokes went to curve 3 alone.
  CHECK_MSG(curve_difference(script().curve(2), identity));
  CHECK_MSG(curve_difference(script().curve(4), identity));
  reset_curve(3);
}

void panel_paints_the_curve() {
  reset_curve(8);
  window().line(0, 255, 255, 130);  // up to level 125
  window().freehand({{40, 30}});
  host().pump();
  UpdateWindow(window().panel());
  const Curve c = script().curve(8);
  CHECK_EQ(static_cast<int>(c[40]), 225);
  CHECK_MSG(standin::compare_bars(standin::read_panel(window().panel()), c.data(), standin::BLACK));
  reset_curve(8);
  UpdateWindow(window().panel());
  const Curve id = identity_curve();
  CHECK_MSG(standin::compare_bars(standin::read_panel(window().panel()), id.data(), standin::BLACK));
}

void buttons() {
  reset_curve(5);
  window().freehand({{10, 55}});
  Curve want = script().curve(5);
  // Each click is one undo step.
  auto click = [](int id) {
    const int sections = host().edit_sections();
    window().click_button(id);
    CHECK_EQ(host().edit_sections(), sections + 1);
  };
  click(kFlipLeftRightId);
  std::reverse(want.begin(), want.end());
  CHECK_MSG(curve_difference(script().curve(5), want));
  click(kFlipUpDownId);
  for (auto& v : want) v = static_cast<std::uint8_t>(255 - v);
  CHECK_MSG(curve_difference(script().curve(5), want));
  click(kResetId);
  CHECK_MSG(curve_difference(script().curve(5), identity_curve()));
}

void redraw_after_edits() {
  auto snapshot = [] { return host().timeline(); };
  const int marks = host().edited_state_marks();
  reset_curve(6);
  const auto before = snapshot();
  window().line(0, 30, 255, 30);
  host().pump();
  const auto after = snapshot();
  // Each object carrying one of our effects had its redraw item changed
  // (a parameter change, so the host renders it again); the other object
  // was left alone.
  for (std::size_t i = 0; i < after.size(); ++i) {
    const bool ours = i < std::size(kEffectNames);
    const bool changed = after[i].items != before[i].items;
    CHECK_MSG(changed == ours ? "" : "object " + std::to_string(i) + (ours ? " was not redrawn" : " was touched"));
    if (ours) CHECK(after[i].items.at(L"再描画") != before[i].items.at(L"再描画"));
  }
  CHECK(host().edited_state_marks() > marks);
  // While the host writes its output no edit section opens; drawing still works.
  host().set_edit_state(FakeHost::kWritingOutput);
  window().line(0, 40, 255, 40);
  host().set_edit_state(0);
  CHECK_MSG(curve_difference(script().curve(6), constant_curve(215)));
  reset_curve(6);
}

}  // namespace host2
