// The panel's message rows, checked against a recorder of window operations.
// Each test runs in its own process (gtest_discover_tests).
#include "host/panel_logic/panel_logic.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "curves/curve_bank.h"

namespace qiro {
namespace {

std::string pt(PanelPoint p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

// Records every window operation in order, with a copy of the current curve
// at each notification (so a test sees what the parent would see).
class RecordingWindow final : public PanelWindow {
 public:
  std::vector<std::string> ops;
  std::vector<std::array<std::uint8_t, 256>> curve_at_notify;
  bool captured = false;
  PanelPoint client_origin{100, 200};  // where the panel's client area is on screen

  void set_capture() override {
    ops.push_back("capture");
    captured = true;
  }
  void release_capture() override {
    ops.push_back("release");
    captured = false;
  }
  bool has_capture() override { return captured; }
  PanelPoint screen_to_client(PanelPoint s) override {
    ops.push_back("screen_to_client " + pt(s));
    return {s.x - client_origin.x, s.y - client_origin.y};
  }
  void invert_segments(const PanelSegment* segments, int count) override {
    std::string op = "invert";
    for (int i = 0; i < count; ++i) op += " " + pt(segments[i].from) + "-" + pt(segments[i].to);
    ops.push_back(op);
  }
  void invalidate(PanelRect r) override {
    ops.push_back("invalidate " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                  std::to_string(r.right) + " " + std::to_string(r.bottom));
  }
  void update_window() override { ops.push_back("update"); }
  void notify_parent() override {
    ops.push_back("notify");
    std::array<std::uint8_t, 256> copy{};
    if (const std::uint8_t* c = curve_data(current_curve)) std::memcpy(copy.data(), c, 256);
    curve_at_notify.push_back(copy);
  }
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(ops);
    return out;
  }
};

using Ops = std::vector<std::string>;

std::intptr_t lp(int x, int y) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16) |
                                    static_cast<std::uint16_t>(x));
}

class PanelLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_curves();
    current_curve = 7;
  }
  std::uint8_t* c() { return curve_data(7); }
  bool send(std::uint32_t message, int x = 0, int y = 0) { return panel.handle(win, message, lp(x, y)); }
  std::array<std::uint8_t, 256> snapshot() {
    std::array<std::uint8_t, 256> s{};
    std::memcpy(s.data(), c(), 256);
    return s;
  }
  void expect_identity_except(std::initializer_list<int> columns) {
    for (int i = 0; i < 256; ++i) {
      bool listed = false;
      for (int col : columns) listed |= col == i;
      if (!listed) {
        EXPECT_EQ(c()[i], i) << "column " << i;
      }
    }
  }

  PanelLogic panel;
  RecordingWindow win;
};

TEST(PanelPoint, FromLparamSignExtendsBothHalves) {
  EXPECT_EQ(point_from_lparam(lp(10, 55)), (PanelPoint{10, 55}));
  EXPECT_EQ(point_from_lparam(lp(-1, -300)), (PanelPoint{-1, -300}));
  EXPECT_EQ(point_from_lparam(static_cast<std::intptr_t>(0x80007FFFu)), (PanelPoint{32767, -32768}));
  EXPECT_EQ(point_from_lparam(static_cast<std::intptr_t>(0x0001FFFFu)), (PanelPoint{-1, 1}));
}

TEST_F(PanelLogicTest, HandlesOnlyItsMessages) {
  EXPECT_FALSE(send(PANEL_WM_PAINT));
  EXPECT_FALSE(send(0x0203));  // WM_LBUTTONDBLCLK: the class asks for none
  EXPECT_FALSE(send(0x0001));  // WM_CREATE
  EXPECT_FALSE(send(0x00A0));  // WM_NCMOUSEMOVE
  EXPECT_TRUE(win.ops.empty());
  for (std::uint32_t m : {PANEL_WM_LBUTTONDOWN, PANEL_WM_MOUSEMOVE, PANEL_WM_LBUTTONUP, PANEL_WM_RBUTTONDOWN,
                          PANEL_WM_RBUTTONUP, PANEL_WM_NCLBUTTONDOWN, PANEL_WM_NCRBUTTONDOWN})
    EXPECT_TRUE(send(m, 3, 3)) << m;
}

TEST_F(PanelLogicTest, LeftClickSetsOneEntryAndNotifiesOnce) {
  send(PANEL_WM_LBUTTONDOWN, 10, 55);
  EXPECT_EQ(c()[10], 200);
  expect_identity_except({10});
  EXPECT_EQ(win.take(), (Ops{"invalidate 10 0 11 255", "capture", "notify"}));
  ASSERT_EQ(win.curve_at_notify.size(), 1u);
  EXPECT_EQ(win.curve_at_notify[0][10], 200);  // written before the parent hears of it
  EXPECT_FALSE(panel.line_mode());
  EXPECT_EQ(panel.last_point(), (PanelPoint{10, 55}));
}

TEST_F(PanelLogicTest, MoveWithoutCaptureDoesNothing) {
  send(PANEL_WM_MOUSEMOVE, 20, 20);
  EXPECT_TRUE(win.ops.empty());
  expect_identity_except({});
}

TEST_F(PanelLogicTest, FreehandMoveWritesSegmentFromPreviousPoint) {
  send(PANEL_WM_LBUTTONDOWN, 10, 100);
  win.take();
  send(PANEL_WM_MOUSEMOVE, 13, 90);  // draw_line(13, 90, 10, 100)
  EXPECT_EQ(win.take(), (Ops{"invalidate 10 0 14 255", "update", "notify"}));
  EXPECT_EQ(c()[10], 155);
  EXPECT_EQ(c()[11], 255 - (100 - 10 / 3));  // 100 + trunc(-10/3) = 97 -> 158
  EXPECT_EQ(c()[12], 255 - (100 - 20 / 3));  // 94 -> 161
  EXPECT_EQ(c()[13], 165);
  EXPECT_EQ(win.curve_at_notify.back()[13], 165);
  EXPECT_EQ(panel.last_point(), (PanelPoint{13, 90}));
  send(PANEL_WM_MOUSEMOVE, 11, 0);  // back left: draw_line(11, 0, 13, 90)
  EXPECT_EQ(win.take(), (Ops{"invalidate 11 0 14 255", "update", "notify"}));
  EXPECT_EQ(c()[11], 255);
  EXPECT_EQ(c()[12], 255 - 45);
  EXPECT_EQ(c()[13], 165);
  expect_identity_except({10, 11, 12, 13});
}

TEST_F(PanelLogicTest, VerticalDragWritesThePreviousHeight) {
  send(PANEL_WM_LBUTTONDOWN, 5, 100);
  EXPECT_EQ(c()[5], 155);
  send(PANEL_WM_MOUSEMOVE, 5, 50);  // draw_line(5, 50, 5, 100): the second point's height
  EXPECT_EQ(c()[5], 155);
  send(PANEL_WM_MOUSEMOVE, 5, 20);
  EXPECT_EQ(c()[5], 205);
  expect_identity_except({5});
}

TEST_F(PanelLogicTest, LeftUpReleasesOnlyAndEndsTheDrag) {
  send(PANEL_WM_LBUTTONDOWN, 10, 100);
  win.take();
  send(PANEL_WM_LBUTTONUP, 40, 40);
  EXPECT_EQ(win.take(), (Ops{"release"}));
  send(PANEL_WM_MOUSEMOVE, 30, 30);
  EXPECT_TRUE(win.ops.empty());
  expect_identity_except({10});
}

TEST_F(PanelLogicTest, RightDragWritesTheLineOnRelease) {
  send(PANEL_WM_RBUTTONDOWN, 0, 254);
  EXPECT_EQ(win.take(), (Ops{"capture", "invert (0,254)-(0,254)"}));
  EXPECT_TRUE(panel.line_mode());
  send(PANEL_WM_MOUSEMOVE, 100, 10);
  EXPECT_EQ(win.take(), (Ops{"invert (0,254)-(0,254) (100,10)-(0,254)"}));
  send(PANEL_WM_MOUSEMOVE, 255, 0);
  EXPECT_EQ(win.take(), (Ops{"invert (100,10)-(0,254) (255,0)-(0,254)"}));
  expect_identity_except({});  // moves only redraw the band
  for (int i = 0; i < 256; ++i) c()[i] = 0;
  send(PANEL_WM_RBUTTONUP, 255, 0);
  EXPECT_EQ(win.take(), (Ops{"release", "invert (255,0)-(0,254)", "invalidate 0 0 256 255", "update", "notify"}));
  for (int x = 0; x < 255; ++x) ASSERT_EQ(c()[x], 1 + (254 * x) / 255) << x;
  EXPECT_EQ(c()[255], 255);
  EXPECT_EQ(c()[2], 2);
  EXPECT_FALSE(panel.line_mode());
  EXPECT_EQ(win.curve_at_notify.back()[255], 255);
}

TEST_F(PanelLogicTest, RightClickWithoutMovingWritesOneEntry) {
  send(PANEL_WM_RBUTTONDOWN, 30, 5);
  send(PANEL_WM_RBUTTONUP, 30, 5);
  EXPECT_EQ(c()[30], 250);
  expect_identity_except({30});
  EXPECT_EQ(win.take(), (Ops{"capture", "invert (30,5)-(30,5)", "release", "invert (30,5)-(30,5)",
                             "invalidate 30 0 31 255", "update", "notify"}));
}

TEST_F(PanelLogicTest, LeftPressCancelsTheLine) {
  send(PANEL_WM_RBUTTONDOWN, 20, 20);
  send(PANEL_WM_MOUSEMOVE, 60, 80);
  win.take();
  send(PANEL_WM_LBUTTONDOWN, 70, 70);
  EXPECT_EQ(win.take(), (Ops{"release", "invert (60,80)-(20,20)"}));
  EXPECT_FALSE(panel.line_mode());
  expect_identity_except({});
  EXPECT_TRUE(win.curve_at_notify.empty());
  send(PANEL_WM_RBUTTONUP, 70, 70);  // freehand now: nothing
  EXPECT_TRUE(win.ops.empty());
}

TEST_F(PanelLogicTest, RightUpInFreehandDoesNothing) {
  send(PANEL_WM_RBUTTONUP, 70, 70);
  send(PANEL_WM_LBUTTONDOWN, 10, 10);
  win.take();
  send(PANEL_WM_RBUTTONUP, 70, 70);
  EXPECT_TRUE(win.ops.empty());
  expect_identity_except({10});
}

TEST_F(PanelLogicTest, LeftReleaseDuringLineDragKeepsLineMode) {
  send(PANEL_WM_RBUTTONDOWN, 50, 50);
  send(PANEL_WM_MOUSEMOVE, 100, 100);
  win.take();
  send(PANEL_WM_LBUTTONUP, 100, 100);
  EXPECT_EQ(win.take(), (Ops{"release"}));
  EXPECT_TRUE(panel.line_mode());
  send(PANEL_WM_MOUSEMOVE, 150, 150);  // the band no longer follows
  EXPECT_TRUE(win.ops.empty());
  EXPECT_EQ(panel.last_point(), (PanelPoint{100, 100}));
  send(PANEL_WM_RBUTTONUP, 60, 40);  // writes from the release point to the anchor
  EXPECT_EQ(win.take(), (Ops{"release", "invert (100,100)-(50,50)", "invalidate 50 0 61 255", "update", "notify"}));
  EXPECT_EQ(c()[50], 205);
  EXPECT_EQ(c()[60], 215);
  EXPECT_EQ(c()[55], 255 - (50 - 5));
  expect_identity_except({50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60});
}

TEST_F(PanelLogicTest, RightPressOverAStaleBandStartsAFreshLine) {
  send(PANEL_WM_RBUTTONDOWN, 50, 50);
  send(PANEL_WM_MOUSEMOVE, 100, 100);
  send(PANEL_WM_LBUTTONUP, 100, 100);
  win.take();
  send(PANEL_WM_RBUTTONDOWN, 10, 10);  // the old band is not erased
  EXPECT_EQ(win.take(), (Ops{"capture", "invert (10,10)-(10,10)"}));
  EXPECT_EQ(panel.anchor(), (PanelPoint{10, 10}));
  send(PANEL_WM_MOUSEMOVE, 20, 30);
  EXPECT_EQ(win.take(), (Ops{"invert (10,10)-(10,10) (20,30)-(10,10)"}));
}

TEST_F(PanelLogicTest, LeftPressOnAStaleBandCancelsIt) {
  send(PANEL_WM_RBUTTONDOWN, 50, 50);
  send(PANEL_WM_MOUSEMOVE, 100, 100);
  send(PANEL_WM_LBUTTONUP, 100, 100);
  win.take();
  send(PANEL_WM_LBUTTONDOWN, 5, 5);
  EXPECT_EQ(win.take(), (Ops{"release", "invert (100,100)-(50,50)"}));
  EXPECT_FALSE(panel.line_mode());
  expect_identity_except({});
}

TEST_F(PanelLogicTest, FrameLeftPressStartsAFreehandDragWithoutWriting) {
  send(PANEL_WM_NCLBUTTONDOWN, 100 + 5, 200 + 257);  // screen point on the bottom frame
  EXPECT_EQ(win.take(), (Ops{"screen_to_client (105,457)", "capture"}));
  EXPECT_EQ(panel.last_point(), (PanelPoint{5, 257}));
  expect_identity_except({});
  send(PANEL_WM_MOUSEMOVE, 8, 257);  // client coordinates again
  EXPECT_EQ(win.take(), (Ops{"invalidate 5 0 9 255", "update", "notify"}));
  for (int x = 5; x <= 8; ++x) EXPECT_EQ(c()[x], 0) << x;  // level 0 from below the client area
  expect_identity_except({5, 6, 7, 8});
}

TEST_F(PanelLogicTest, FrameLeftPressCancelsTheLine) {
  send(PANEL_WM_RBUTTONDOWN, 20, 20);
  send(PANEL_WM_MOUSEMOVE, 60, 80);
  win.take();
  send(PANEL_WM_NCLBUTTONDOWN, 0, 0);
  EXPECT_EQ(win.take(), (Ops{"release", "invert (60,80)-(20,20)"}));
  EXPECT_FALSE(panel.line_mode());
  expect_identity_except({});
}

TEST_F(PanelLogicTest, FrameRightPressStartsALineWithoutABand) {
  send(PANEL_WM_NCRBUTTONDOWN, 100 - 2, 200 + 10);
  EXPECT_EQ(win.take(), (Ops{"capture", "screen_to_client (98,210)"}));
  EXPECT_TRUE(panel.line_mode());
  EXPECT_EQ(panel.last_point(), (PanelPoint{-2, 10}));
  EXPECT_EQ(panel.anchor(), (PanelPoint{-2, 10}));
  send(PANEL_WM_MOUSEMOVE, 30, 40);
  EXPECT_EQ(win.take(), (Ops{"invert (-2,10)-(-2,10) (30,40)-(-2,10)"}));
  send(PANEL_WM_RBUTTONUP, 30, 40);
  EXPECT_EQ(c()[0], 255 - (10 + (2 * 30) / 32));
  EXPECT_EQ(c()[30], 215);
}

TEST_F(PanelLogicTest, DragOffTheLeftKeepsTheSlope) {
  send(PANEL_WM_LBUTTONDOWN, 5, 100);
  win.take();
  send(PANEL_WM_MOUSEMOVE, -5, 0);  // draw_line(-5, 0, 5, 100)
  EXPECT_EQ(win.take(), (Ops{"invalidate -5 0 6 255", "update", "notify"}));
  for (int x = 0; x < 5; ++x) EXPECT_EQ(c()[x], 255 - 10 * (x + 5)) << x;
  EXPECT_EQ(c()[5], 155);
  expect_identity_except({0, 1, 2, 3, 4, 5});
}

TEST_F(PanelLogicTest, RightReleaseFarBelowGivesLevelZero) {
  send(PANEL_WM_RBUTTONDOWN, 10, 100);
  send(PANEL_WM_RBUTTONUP, 20, 1000);
  EXPECT_EQ(c()[20], 0);
  EXPECT_EQ(c()[10], 155);
  send(PANEL_WM_RBUTTONDOWN, 40, 100);
  send(PANEL_WM_RBUTTONUP, 40, 1000);  // same column: the anchor's level
  EXPECT_EQ(c()[40], 155);
}

TEST_F(PanelLogicTest, OutOfRangeCurveIsNeverWritten) {
  for (std::int32_t bad : {51, -1, INT32_MIN}) {
    current_curve = bad;
    send(PANEL_WM_LBUTTONDOWN, 10, 10);
    send(PANEL_WM_MOUSEMOVE, 200, 200);
    send(PANEL_WM_LBUTTONUP, 200, 200);
    send(PANEL_WM_RBUTTONDOWN, 0, 0);
    send(PANEL_WM_RBUTTONUP, 255, 255);
  }
  for (int n = 0; n < CURVE_COUNT; ++n)
    for (int i = 0; i < 256; ++i) ASSERT_EQ(curve_data(n)[i], i) << n << " " << i;
}

// Painting: records the drawing operations.
class RecordingCanvas final : public PanelCanvas {
 public:
  std::vector<std::string> ops;
  void select_pen(Pen pen) override { ops.push_back(pen == Pen::black ? "black" : "grey"); }
  void move_to(std::int32_t x, std::int32_t y) override {
    ops.push_back("move " + std::to_string(x) + " " + std::to_string(y));
  }
  void line_to(std::int32_t x, std::int32_t y) override {
    ops.push_back("line " + std::to_string(x) + " " + std::to_string(y));
  }
};

TEST(PanelPaint, OneBarPerColumnExactlyTheLevelHigh) {
  std::uint8_t curve[256];
  for (int i = 0; i < 256; ++i) curve[i] = static_cast<std::uint8_t>(255 - i);
  RecordingCanvas canvas;
  paint_curve(canvas, true, curve);
  ASSERT_EQ(canvas.ops.size(), 1u + 2u * 256u);
  EXPECT_EQ(canvas.ops[0], "black");
  for (int x = 0; x < 256; ++x) {
    EXPECT_EQ(canvas.ops[1 + 2 * x], "move " + std::to_string(x) + " 255");
    EXPECT_EQ(canvas.ops[2 + 2 * x], "line " + std::to_string(x) + " " + std::to_string(254 - curve[x]));
  }
  EXPECT_EQ(canvas.ops[2], "line 0 -1");     // level 255 fills the column
  EXPECT_EQ(canvas.ops[512], "line 255 254");  // level 0: a line with no pixel inside
}

TEST(PanelPaint, GreyWhenDisabled) {
  std::uint8_t curve[256] = {};
  RecordingCanvas canvas;
  paint_curve(canvas, false, curve);
  EXPECT_EQ(canvas.ops[0], "grey");
  EXPECT_EQ(canvas.ops.size(), 513u);
}

TEST(PanelPaint, NoCurveNoBars) {
  RecordingCanvas canvas;
  paint_curve(canvas, true, nullptr);
  EXPECT_EQ(canvas.ops, (std::vector<std::string>{"black"}));
}

}  // namespace
}  // namespace qiro
