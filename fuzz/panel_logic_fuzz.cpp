// Random message sequences for the curve editor panel's state machine,
// checked for the rules that matter: only the current curve is written, every
// written column is repainted and announced, and the mouse capture is taken,
// kept and released exactly as each message row says.
//
// Input: one byte choosing current_curve (some choices lie outside the
// bank), then steps of an opcode byte and a 32-bit lparam.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "curves/curve_bank.h"
#include "fuzz/harness_support.h"
#include "host/panel_logic/panel_logic.h"

namespace {

using qiro::PanelPoint;
using qiro::PanelRect;
using qiro::PanelSegment;
using qiro_fuzz::ByteReader;

// The screen position of the panel's client origin.
constexpr std::int32_t kOriginX = 137, kOriginY = -52;

// Records what the panel asks of its window, in order.
class Recorder final : public qiro::PanelWindow {
 public:
  bool captured = false;
  std::vector<PanelRect> strips;
  int notifies = 0;
  int updates = 0;
  bool notified_before_update = false;

  void begin_step() {
    strips.clear();
    notifies = updates = 0;
    notified_before_update = false;
  }

  void set_capture() override { captured = true; }
  void release_capture() override { captured = false; }
  bool has_capture() override { return captured; }
  PanelPoint screen_to_client(PanelPoint s) override { return {s.x - kOriginX, s.y - kOriginY}; }
  void invert_segments(const PanelSegment*, int count) override {
    FUZZ_CHECK(count == 1 || count == 2, "bands come one or two per context");
  }
  void invalidate(PanelRect r) override {
    FUZZ_CHECK(r.left < r.right && r.top == 0 && r.bottom == qiro::PANEL_HEIGHT,
               "a strip spans whole columns of rows 0..254");
    strips.push_back(r);
  }
  void update_window() override { ++updates; }
  void notify_parent() override {
    if (updates == 0) notified_before_update = true;
    ++notifies;
  }
};

constexpr std::uint32_t kMessages[] = {
    qiro::PANEL_WM_LBUTTONDOWN, qiro::PANEL_WM_MOUSEMOVE,     qiro::PANEL_WM_LBUTTONUP,
    qiro::PANEL_WM_RBUTTONDOWN, qiro::PANEL_WM_RBUTTONUP,     qiro::PANEL_WM_NCLBUTTONDOWN,
    qiro::PANEL_WM_NCRBUTTONDOWN, qiro::PANEL_WM_PAINT};
constexpr int kMessageKinds = sizeof kMessages / sizeof kMessages[0];

// current_curve choices: every curve of the bank, and values outside it.
std::int32_t curve_choice(std::uint8_t b) {
  static const std::int32_t outside[] = {51, -1, 1000, INT32_MIN, INT32_MAX};
  return b < 51 * 4 ? b % 51 : outside[b % 5];
}

bool covered(const std::vector<PanelRect>& strips, int column) {
  for (const PanelRect& r : strips)
    if (column >= r.left && column < r.right) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  std::memset(&qiro::curve_bank, 0, sizeof qiro::curve_bank);
  qiro::reset_all_curves();
  qiro::current_curve = curve_choice(in.u8());
  const std::uint8_t* current = qiro::curve_data(qiro::current_curve);

  qiro::PanelLogic panel;
  Recorder window;
  qiro::CurveBank before;
  while (!in.empty()) {
    const std::uint8_t op = in.u8();
    const auto lparam = static_cast<std::intptr_t>(static_cast<std::int32_t>(in.u32()));
    if (op % (kMessageKinds + 1) == kMessageKinds) {
      window.captured = false;  // another window took the mouse
      continue;
    }
    const std::uint32_t message = kMessages[op % (kMessageKinds + 1)];
    const bool line_before = panel.line_mode();
    const bool captured_before = window.captured;
    std::memcpy(&before, &qiro::curve_bank, sizeof before);
    window.begin_step();

    const bool handled = panel.handle(window, message, lparam);

    // Only the current curve may change, and nothing at all outside the bank.
    std::vector<int> written;
    if (std::memcmp(&before, &qiro::curve_bank, sizeof before) != 0) {
      FUZZ_CHECK(current != nullptr, "a curve outside the bank is never written");
      const std::size_t at = static_cast<std::size_t>(current - qiro::curve_bank.curves[0]);
      const auto* b = reinterpret_cast<const std::uint8_t*>(&before);
      const auto* a = reinterpret_cast<const std::uint8_t*>(&qiro::curve_bank);
      FUZZ_CHECK(std::memcmp(a, b, at) == 0 &&
                     std::memcmp(a + at + qiro::CURVE_SIZE, b + at + qiro::CURVE_SIZE,
                                 sizeof before - at - qiro::CURVE_SIZE) == 0,
                 "only the current curve is written");
      for (int i = 0; i < qiro::CURVE_SIZE; ++i)
        if (a[at + i] != b[at + i]) written.push_back(i);
    }
    // A written column is repainted, the repaint done before the parent hears.
    for (int column : written) FUZZ_CHECK(covered(window.strips, column), "written column not repainted");
    if (!written.empty()) FUZZ_CHECK(window.notifies == 1, "an edit is announced once");

    bool want_capture = captured_before, want_line = line_before, may_write = false;
    switch (message) {
      case qiro::PANEL_WM_LBUTTONDOWN:
        want_capture = !line_before;
        want_line = false;
        may_write = !line_before;
        break;
      case qiro::PANEL_WM_MOUSEMOVE:
        may_write = captured_before && !line_before;
        if (may_write) FUZZ_CHECK(!window.notified_before_update, "repaint before the notification");
        break;
      case qiro::PANEL_WM_LBUTTONUP: want_capture = false; break;
      case qiro::PANEL_WM_RBUTTONDOWN: want_capture = true; want_line = true; break;
      case qiro::PANEL_WM_RBUTTONUP:
        if (line_before) {
          want_capture = false;
          want_line = false;
          may_write = true;
          FUZZ_CHECK(!window.notified_before_update, "repaint before the notification");
        }
        break;
      case qiro::PANEL_WM_NCLBUTTONDOWN: want_capture = !line_before; want_line = false; break;
      case qiro::PANEL_WM_NCRBUTTONDOWN: want_capture = true; want_line = true; break;
      default:  // painting is the window layer's
        FUZZ_CHECK(!handled, "WM_PAINT is not a mouse row");
        break;
    }
    FUZZ_CHECK(window.captured == want_capture, "capture as the message row says");
    FUZZ_CHECK(panel.line_mode() == want_line, "line mode as the message row says");
    if (!may_write) {
      FUZZ_CHECK(written.empty() && window.strips.empty() && window.notifies == 0,
                 "this row neither writes, repaints nor notifies");
    }
  }
  return 0;
}
