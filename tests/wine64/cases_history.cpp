// The window's undo and redo: its buttons and keys step through its own
// edits (strokes, lines, buttons, file loads) on every curve, each step
// rendered as an edit is; a project load starts a new history. The keys
// and one stroke go through the system's input path.
#include <fstream>
#include <vector>

#include "tests/wine64/cases.h"

namespace host2 {

namespace {

// A new project: identity curves and nothing to undo.
void new_project() {
  ProjectStore empty;
  host().project_load(empty);
  host().pump();
}

// One rendering as after an edit: one edit section that gave our first
// effect's object a new redraw value.
class RedrawWatch {
 public:
  RedrawWatch() : sections_(host().edit_sections()), value_(redraw_value()) {}
  bool one() const { return host().edit_sections() == sections_ + 1 && redraw_value() != value_; }
  bool none() const { return host().edit_sections() == sections_; }

 private:
  static std::string redraw_value() { return host().timeline().at(0).items.at(L"再描画"); }
  int sections_;
  std::string value_;
};

int shown_curve() { return GetScrollPos(find_control(host().registered().window, kCurveNumberId), SB_CTL); }

}  // namespace

void history_steps_through_every_kind_of_edit() {
  new_project();
  window().select_curve(14);
  const std::string file = temp_file("qiro host64 history.tcdata");
  {
    std::vector<char> bytes(10);
    for (int i = 0; i < 10; ++i) bytes[i] = static_cast<char>(255 - i);
    std::ofstream(file, std::ios::binary).write(bytes.data(), 10);
  }
  struct Edit {
    const char* what;
    void (*edit)(const std::string& file);
  };
  const Edit edits[] = {
      {"freehand stroke", [](const std::string&) { window().freehand({{0, 100}, {128, 100}, {255, 100}}); }},
      {"right-button line", [](const std::string&) { window().line(0, 55, 255, 55); }},
      {"flip up-down", [](const std::string&) { window().click_button(kFlipUpDownId); }},
      {"file load", [](const std::string& f) { CHECK_MSG(through_dialog(kLoadId, f)); }},
      {"reset", [](const std::string&) { window().click_button(kResetId); }},
      {"flip left-right", [](const std::string&) { window().click_button(kFlipLeftRightId); }},
  };
  std::vector<Curve> states = {script().curve(14)};
  for (const Edit& e : edits) {
    e.edit(file);
    host().pump();
    states.push_back(script().curve(14));
    CHECK_MSG(states.back() == states[states.size() - 2] ? std::string(e.what) + " changed nothing" : "");
  }
  DeleteFileA(file.c_str());

  // Undone from another curve: each step shows its curve again.
  window().select_curve(2);
  for (std::size_t k = std::size(edits); k-- > 0;) {
    const RedrawWatch redraw;
    window().click_button(kUndoId);
    const std::string diff = curve_difference(script().curve(14), states[k]);
    CHECK_MSG(diff.empty() ? "" : std::string("undoing the ") + edits[k].what + ": " + diff);
    CHECK_MSG(redraw.one() ? "" : std::string("undoing the ") + edits[k].what + " was not rendered as an edit");
    CHECK_EQ(shown_curve(), 14);
  }
  {
    const RedrawWatch redraw;
    window().click_button(kUndoId);
    CHECK(redraw.none());
    CHECK_MSG(curve_difference(script().curve(14), states[0]));
  }
  for (std::size_t k = 0; k < std::size(edits); ++k) {
    const RedrawWatch redraw;
    window().click_button(kRedoId);
    const std::string diff = curve_difference(script().curve(14), states[k + 1]);
    CHECK_MSG(diff.empty() ? "" : std::string("redoing the ") + edits[k].what + ": " + diff);
    CHECK(redraw.one());
  }
  // A new edit after undoing forgets what was undone.
  window().click_button(kUndoId);
  window().line(0, 200, 255, 200);
  const Curve drawn = script().curve(14);
  const RedrawWatch redraw;
  window().click_button(kRedoId);
  CHECK(redraw.none());
  CHECK_MSG(curve_difference(script().curve(14), drawn));
  new_project();
}

void history_across_all_fifty_curves() {
  new_project();
  // More steps than the history keeps (128), over every curve: a level line
  // per step, each level new for its curve.
  constexpr int steps = 130, kept = 128;
  auto row_of = [](int i) { return (i * 7) % 256; };
  for (int i = 0; i < steps; ++i) {
    window().select_curve(1 + i % 50);
    window().line(0, row_of(i), 255, row_of(i));
  }
  host().pump();
  std::vector<Curve> edited;
  for (int n = 1; n <= 50; ++n) edited.push_back(script().curve(n));

  const int sections = host().edit_sections();
  for (int i = 0; i < steps; ++i) window().click_button(kUndoId);
  CHECK_EQ(host().edit_sections(), sections + kept);
  // The two oldest steps were let go: their curves keep what they drew.
  for (int n = 1; n <= 50; ++n) {
    const int oldest = n - 1;
    const Curve want = oldest < steps - kept ? constant_curve(255 - row_of(oldest)) : identity_curve();
    const std::string diff = curve_difference(script().curve(n), want);
    CHECK_MSG(diff.empty() ? "" : "curve " + std::to_string(n) + " undone: " + diff);
  }
  for (int i = 0; i < steps; ++i) window().click_button(kRedoId);
  CHECK_EQ(host().edit_sections(), sections + 2 * kept);
  for (int n = 1; n <= 50; ++n) {
    const std::string diff = curve_difference(script().curve(n), edited[n - 1]);
    CHECK_MSG(diff.empty() ? "" : "curve " + std::to_string(n) + " redone: " + diff);
  }
  new_project();
}

void history_by_real_mouse_and_keys() {
  new_project();
  window().select_curve(30);
  HWND frame = host().frame();
  SetForegroundWindow(frame);
  SetFocus(frame);
  auto reached = [](WPARAM key) {
    for (const KeyMessage& k : host().frame_keys())
      if (k.message == WM_KEYDOWN && k.key == key) return true;
    return false;
  };
  host().frame_keys().clear();
  // Before a click in the panel, Ctrl+Z is the host's.
  press_keys({VK_CONTROL, 'Z'});
  CHECK(reached('Z'));

  const RedrawWatch stroke_redraw;
  window().real_freehand({{0, 55}, {128, 55}, {270, 55}});  // pressed inside, released outside
  CHECK_MSG(curve_difference(script().curve(30), constant_curve(200)));
  CHECK(stroke_redraw.one());
  CHECK(GetFocus() == window().panel());

  const struct {
    const char* what;
    std::initializer_list<WORD> keys;
    int level;  // of curve 30 after the keys; -1: the identity
  } presses[] = {
      {"Ctrl+Z", {VK_CONTROL, 'Z'}, -1},
      {"Ctrl+Y", {VK_CONTROL, 'Y'}, 200},
      {"Ctrl+Z again", {VK_CONTROL, 'Z'}, -1},
      {"Ctrl+Shift+Z", {VK_CONTROL, VK_SHIFT, 'Z'}, 200},
  };
  host().frame_keys().clear();
  for (const auto& p : presses) {
    const RedrawWatch redraw;
    press_keys(p.keys);
    const Curve want = p.level < 0 ? identity_curve() : constant_curve(p.level);
    const std::string diff = curve_difference(script().curve(30), want);
    CHECK_MSG(diff.empty() ? "" : std::string(p.what) + ": " + diff);
    CHECK_MSG(redraw.one() ? "" : std::string(p.what) + " was not rendered as an edit");
  }
  // The history's keys and their characters stay in the window.
  for (const KeyMessage& k : host().frame_keys()) {
    const bool ours = k.key == 'Z' || k.key == 'Y' || k.key == 0x1A || k.key == 0x19;
    CHECK_MSG(ours && k.message != WM_KEYUP ? "the host got key " + std::to_string(k.key) : "");
  }
  // Any other key goes on to the host and changes nothing here.
  host().frame_keys().clear();
  const RedrawWatch none;
  press_keys({'A'});
  press_keys({VK_CONTROL, 'S'});
  CHECK(reached('A'));
  CHECK(reached('S'));
  CHECK(none.none());
  CHECK_MSG(curve_difference(script().curve(30), constant_curve(200)));
  new_project();
}

void project_load_starts_a_new_history() {
  new_project();
  window().select_curve(40);
  window().line(0, 30, 255, 30);
  new_project();
  const RedrawWatch redraw;
  window().click_button(kUndoId);
  CHECK(redraw.none());
  CHECK_MSG(curve_difference(script().curve(40), identity_curve()));
}

}  // namespace host2
