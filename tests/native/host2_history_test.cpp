// The 64-bit window's history of its own edits, the panel run inside the
// bank's exclusive hold, and the history's keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "curves/curve_bank.h"
#include "host2/bank_guard.h"
#include "host2/edit_history.h"
#include "host2/guarded_panel.h"
#include "host2/history_keys.h"

namespace qiro::host2 {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(int n) { return {curve_data(n), curve_data(n) + CURVE_SIZE}; }

Bytes identity() {
  Bytes c(CURVE_SIZE);
  for (int i = 0; i < CURVE_SIZE; ++i) c[i] = static_cast<std::uint8_t>(i);
  return c;
}

EditStep step_of(int curve, std::uint8_t before, std::uint8_t after) {
  EditStep s;
  s.curve = curve;
  std::memset(s.before, before, CURVE_SIZE);
  std::memset(s.after, after, CURVE_SIZE);
  return s;
}

// The panel's window calls answered as Win32 would, without a window.
class QuietWindow final : public PanelWindow {
 public:
  void set_capture() override { captured = true; }
  void release_capture() override { captured = false; }
  bool has_capture() override { return captured; }
  PanelPoint screen_to_client(PanelPoint s) override { return s; }
  void invert_segments(const PanelSegment*, int) override {}
  void invalidate(PanelRect) override {}
  void update_window() override {}
  void notify_parent() override {}
  bool captured = false;
};

std::intptr_t at(int x, int y) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) | (x & 0xFFFF));
}

// A right-button line across the whole panel at row y: every entry becomes
// level 255 - y, so the curve is one level throughout.
void level_line(GuardedPanel& panel, PanelWindow& window, int y) {
  panel.handle(window, PANEL_WM_RBUTTONDOWN, at(0, y));
  panel.handle(window, PANEL_WM_RBUTTONUP, at(255, y));
  panel.finish_edit();
}

// Identity curves, an empty history and curve 9 in the panel.
class Host2History : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }
  static void fresh() {
    ExclusiveBankAccess exclusive;
    write_identity_bank(exclusive);
    window_history(exclusive).clear();
    current_curve = 9;
  }
  static int undoable() {
    ExclusiveBankAccess exclusive;
    return window_history(exclusive).undoable();
  }
  static std::int32_t undo() {
    ExclusiveBankAccess exclusive;
    return undo_step(exclusive);
  }
  static std::int32_t redo() {
    ExclusiveBankAccess exclusive;
    return redo_step(exclusive);
  }
};

TEST_F(Host2History, StepsBackAndForthInOrderAndANewStepForgetsWhatWasUndone) {
  EditHistory h;
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(h.record(step_of(n, 0, static_cast<std::uint8_t>(n))));
  for (int n = 3; n >= 1; --n) {
    const EditStep* s = h.undo();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->curve, n);
  }
  EXPECT_EQ(h.undo(), nullptr);
  ASSERT_NE(h.redo(), nullptr);
  EXPECT_EQ(h.redoable(), 2);
  EXPECT_TRUE(h.record(step_of(7, 1, 2)));
  EXPECT_EQ(h.redo(), nullptr) << "the steps undone before a new one are gone";
  EXPECT_EQ(h.undo()->curve, 7);
  EXPECT_EQ(h.undo()->curve, 1);
  EXPECT_EQ(h.undo(), nullptr);
}

TEST_F(Host2History, KeepsTheNewestStepsWhenFullAndNoneThatChangedNothing) {
  EditHistory h;
  EXPECT_FALSE(h.record(step_of(4, 9, 9)));
  EXPECT_EQ(h.undoable(), 0);
  constexpr int extra = 10;
  for (int i = 0; i < EditHistory::CAPACITY + extra; ++i) h.record(step_of(1 + i % 50, 0, 1));
  EXPECT_EQ(h.undoable(), EditHistory::CAPACITY);
  const EditStep* oldest = nullptr;
  while (const EditStep* s = h.undo()) oldest = s;
  ASSERT_NE(oldest, nullptr);
  EXPECT_EQ(oldest->curve, 1 + extra % 50);
  h.clear();
  EXPECT_EQ(h.undo(), nullptr);
  EXPECT_EQ(h.redo(), nullptr);
}

// More steps than one pass over the curves, across all fifty, each written
// through the bank's guarded calls: undoing them all gives the identity
// everywhere, redoing them all the edited bank.
TEST_F(Host2History, UndoAndRedoWriteEveryCurveBackAndForth) {
  constexpr int steps = 120;
  static_assert(steps <= EditHistory::CAPACITY && steps > 2 * 50);
  for (int i = 0; i < steps; ++i) {
    const int n = 1 + i % 50;
    ExclusiveBankAccess exclusive;
    const bool ok = write_step(exclusive, n, [&] {
      if (i % 3 == 0) write_reverse(exclusive, n);
      if (i % 3 == 1) write_invert(exclusive, n);
      if (i % 3 == 2) {
        const std::uint8_t bytes[] = {static_cast<std::uint8_t>(i), 77};
        write_curve(exclusive, n, bytes, sizeof bytes);
      }
    });
    ASSERT_TRUE(ok);
  }
  std::vector<Bytes> edited;
  for (int n = 0; n < CURVE_COUNT; ++n) edited.push_back(bytes_of(n));
  EXPECT_EQ(undoable(), steps);

  for (int i = steps - 1; i >= 0; --i) ASSERT_EQ(undo(), 1 + i % 50);
  EXPECT_EQ(undo(), -1);
  for (int n = 0; n < CURVE_COUNT; ++n) EXPECT_EQ(bytes_of(n), identity()) << n;

  for (int i = 0; i < steps; ++i) ASSERT_EQ(redo(), 1 + i % 50);
  EXPECT_EQ(redo(), -1);
  for (int n = 0; n < CURVE_COUNT; ++n) EXPECT_EQ(bytes_of(n), edited[n]) << n;

  ExclusiveBankAccess exclusive;
  EXPECT_FALSE(write_step(exclusive, CURVE_COUNT, [] {}));
}

// Whatever a panel edit does between its first message and its end, it is
// one step, and only when it changed the curve.
TEST_F(Host2History, APanelEditIsOneStepWhenItChangesTheCurve) {
  struct Edit {
    const char* what;
    std::vector<std::pair<std::uint32_t, std::intptr_t>> messages;
    bool step;
  };
  const Edit edits[] = {
      {"freehand stroke",
       {{PANEL_WM_LBUTTONDOWN, at(10, 55)},
        {PANEL_WM_MOUSEMOVE, at(60, 90)},
        {PANEL_WM_MOUSEMOVE, at(300, 10)},
        {PANEL_WM_LBUTTONUP, at(300, 10)}},
       true},
      {"right-button line", {{PANEL_WM_RBUTTONDOWN, at(0, 0)}, {PANEL_WM_RBUTTONUP, at(255, 100)}}, true},
      {"line cancelled on the frame",
       {{PANEL_WM_RBUTTONDOWN, at(0, 0)}, {PANEL_WM_MOUSEMOVE, at(90, 9)}, {PANEL_WM_NCLBUTTONDOWN, at(5, 5)}},
       false},
      {"click on the curve's own value", {{PANEL_WM_LBUTTONDOWN, at(10, 245)}, {PANEL_WM_LBUTTONUP, at(10, 245)}},
       false},
  };
  for (const Edit& e : edits) {
    fresh();
    GuardedPanel panel;
    QuietWindow window;
    for (const auto& [message, lparam] : e.messages) EXPECT_TRUE(panel.handle(window, message, lparam));
    const Bytes drawn = bytes_of(9);
    panel.finish_edit();
    panel.finish_edit();  // nothing new since: no second step
    EXPECT_EQ(undoable(), e.step ? 1 : 0) << e.what;
    if (!e.step) continue;
    EXPECT_EQ(undo(), 9) << e.what;
    EXPECT_EQ(bytes_of(9), identity()) << e.what;
    EXPECT_EQ(redo(), 9) << e.what;
    EXPECT_EQ(bytes_of(9), drawn) << e.what;
  }
}

// A project loaded (on another thread, say) in the middle of a stroke: the
// stroke's start lies in the old project, so undoing it must not write that.
TEST_F(Host2History, AStrokeAcrossAProjectLoadIsNoStep) {
  {
    ExclusiveBankAccess exclusive;
    write_invert(exclusive, 9);  // the old project's curve
  }
  GuardedPanel panel;
  QuietWindow window;
  panel.handle(window, PANEL_WM_LBUTTONDOWN, at(10, 55));
  fresh();
  panel.handle(window, PANEL_WM_MOUSEMOVE, at(20, 55));
  panel.handle(window, PANEL_WM_LBUTTONUP, at(20, 55));
  panel.finish_edit();
  EXPECT_EQ(undoable(), 0);
  level_line(panel, window, 100);  // the next edit is a step again
  EXPECT_EQ(undoable(), 1);
}

// Two strokes on different curves, with the number changed between them,
// are two steps, each on its own curve.
TEST_F(Host2History, EachStrokeKeepsTheCurveItWasDrawnOn) {
  GuardedPanel panel;
  QuietWindow window;
  level_line(panel, window, 55);
  current_curve = 20;
  level_line(panel, window, 155);
  EXPECT_EQ(undo(), 20);
  EXPECT_EQ(bytes_of(20), identity());
  EXPECT_EQ(bytes_of(9), Bytes(CURVE_SIZE, 200));
  EXPECT_EQ(undo(), 9);
  EXPECT_EQ(bytes_of(9), identity());
}

// Readers on other threads, as the host's render threads read the bank,
// while the window's thread edits curve 9 through the panel and steps
// through its history: every curve read is one level throughout, never
// part of one edit and part of another.
TEST_F(Host2History, ReadersNeverSeeAHalfWrittenEdit) {
  constexpr int readers = 3, min_edits = 400, min_reads = 400;
  std::atomic<int> reads[readers] = {};
  std::atomic<int> torn{0};
  std::atomic<bool> done{false};
  auto read = [&](int r) {
    std::uint8_t curve[CURVE_SIZE];
    while (!done.load()) {
      copy_curve(9, curve);
      if (std::any_of(curve, curve + CURVE_SIZE, [&](std::uint8_t v) { return v != curve[0]; })) ++torn;
      ++reads[r];
    }
  };
  {
    GuardedPanel panel;
    QuietWindow window;
    level_line(panel, window, 0);  // one level before any reader looks
    std::vector<std::thread> threads;
    for (int r = 0; r < readers; ++r) threads.emplace_back(read, r);
    auto least_reads = [&] {
      int least = reads[0].load();
      for (const auto& n : reads) least = std::min(least, n.load());
      return least;
    };
    // Edits go on until every reader has read often enough to meet them.
    for (int i = 0; i < min_edits || least_reads() < min_reads; ++i) {
      level_line(panel, window, (i * 37) % 256);
      if (i % 4 == 3) {
        ExclusiveBankAccess exclusive;
        undo_step(exclusive);
        if (i % 8 == 7) redo_step(exclusive);
        write_invert(exclusive, 9);
      }
    }
    done = true;
    for (std::thread& t : threads) t.join();
  }
  EXPECT_EQ(torn.load(), 0);
}

TEST(Host2HistoryKeys, CtrlZUndoesCtrlYAndCtrlShiftZRedoEverythingElseIsTheHosts) {
  struct Case {
    unsigned key;
    bool ctrl, shift, alt;
    HistoryKey asked;
  };
  const Case cases[] = {
      {'Z', true, false, false, HistoryKey::undo},  {'Z', true, true, false, HistoryKey::redo},
      {'Y', true, false, false, HistoryKey::redo},  {'Z', false, false, false, HistoryKey::none},
      {'Y', false, true, false, HistoryKey::none},  {'Z', true, false, true, HistoryKey::none},
      {'Y', true, true, false, HistoryKey::none},   {'S', true, false, false, HistoryKey::none},
      {0x11 /* Ctrl itself */, true, false, false, HistoryKey::none},
  };
  for (const Case& c : cases) {
    HistoryKeys keys;
    EXPECT_EQ(keys.key_down(c.key, c.ctrl, c.shift, c.alt), c.asked) << c.key << c.ctrl << c.shift << c.alt;
    // The character the key makes stays here only when the key was ours.
    EXPECT_EQ(keys.take_char(), c.asked != HistoryKey::none) << c.key;
    EXPECT_FALSE(keys.take_char()) << "one character per key";
  }
}

}  // namespace
}  // namespace qiro::host2
