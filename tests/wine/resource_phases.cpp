#include "tests/wine/resource_phases.h"

#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "tests/wine/host_support.h"
#include "tests/wine/resource_counts/resource_counts.h"

namespace standin {

RunSizes sizes;

namespace {

constexpr char PANEL_CLASS[] = "Qiro ToneCurve";

// The user curves through the host's own project callbacks: these runs keep
// no Lua state, which would hold the module loaded.
std::vector<std::uint8_t> user_curve(int n) {
  std::vector<std::uint8_t> blob(PROJECT_BYTES);
  int size = 0;
  host.fp.func_project_save(&host.fp, host.editp(), blob.data(), &size);
  return std::vector<std::uint8_t>(blob.begin() + 256 * (n - 1), blob.begin() + 256 * n);
}

void put_user_curve(int n, const std::vector<std::uint8_t>& c) {
  std::vector<std::uint8_t> blob(PROJECT_BYTES);
  int size = 0;
  host.fp.func_project_save(&host.fp, host.editp(), blob.data(), &size);
  std::copy(c.begin(), c.end(), blob.begin() + 256 * (n - 1));
  host.fp.func_project_load(&host.fp, host.editp(), blob.data(), PROJECT_BYTES);
}

std::vector<std::uint8_t> identity() {
  std::vector<std::uint8_t> c(256);
  fill_identity(c.data());
  return c;
}

// What a cycle may add for a reason outside the module.
struct SystemShare {
  long handles = 0, gdi = 0, user = 0;
};

// Compares the two readings, less what the cycles in between may add for
// reasons outside the module, and logs them with the phase's wall time.
void judge(const std::string& what, int cycles, const ResourceCounts& first, const ResourceCounts& last,
           ULONGLONG started, SystemShare per_cycle = {}) {
  std::printf("  %s: after cycle 1: %s\n", what.c_str(), text(first).c_str());
  std::printf("  %s: after cycle %d: %s (%.1f s)\n", what.c_str(), cycles, text(last).c_str(),
              static_cast<double>(GetTickCount64() - started) / 1000.0);
  CHECK(first.handles.value >= 0 && first.gdi.value >= 0 && first.user.value >= 0);
  const long steps = cycles - 1;
  CHECK_EQ(growth(first.handles, last.handles), per_cycle.handles * steps);
  if (growth(first.handles, last.handles) > per_cycle.handles * steps)
    CHECK_MSG("new handles: " + new_handles(first, last));
  CHECK_EQ(growth(first.gdi, last.gdi), per_cycle.gdi * steps);
  CHECK_EQ(growth(first.user, last.user), per_cycle.user * steps);
}

// One host session's worth of use of an initialised filter.
void use_the_filter() {
  set_editing(true);
  select_curve(3);
  host.mouse(WM_LBUTTONDOWN, 10, 100, MK_LBUTTON);
  host.mouse(WM_MOUSEMOVE, 60, 20, MK_LBUTTON);
  host.mouse(WM_LBUTTONUP, 60, 20);
  host.mouse(WM_RBUTTONDOWN, 100, 200, MK_RBUTTON);
  host.mouse(WM_MOUSEMOVE, 200, 50, MK_RBUTTON);
  host.mouse(WM_RBUTTONUP, 200, 50);
  repaint_all();
  const auto c = user_curve(3);
  CHECK_EQ(c[10], level(100));
  CHECK_EQ(c[200], level(50));
}

// The filter's end in a host that starts it again: func_exit, then the
// class that the module keeps registered is dropped by the host, as the
// end of the host's process would drop it.
bool end_the_filter() {
  HWND panel = host.panel();
  CHECK_EQ(host.fp.func_exit(&host.fp), TRUE);
  CHECK(!IsWindow(panel));
  const bool dropped = UnregisterClassA(PANEL_CLASS, host.module) != FALSE;
  CHECK(dropped);
  return dropped && !IsWindow(panel);
}

// What the system's own dialogs leave behind per cycle when the host shows
// them itself, with the records the module fills: this Wine keeps one
// registry key open for every confirmed file dialog and one USER object for
// every file dialog. The module's cycles may grow by exactly that, no more.
SystemShare system_dialogs_alone(const std::string& path) {
  constexpr int CONTROL_CYCLES = 5;  // after one that fills the system's caches
  static const char filter[] = "curves\0*.tcdata\0all\0*.*\0";
  auto show = [&](bool save) {
    char buf[260] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = host.settings;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = buf;
    ofn.nMaxFile = sizeof buf;
    ofn.Flags = save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    ofn.lpstrDefExt = save ? "" : nullptr;
    dialogs.arm(save ? std::vector<DialogStep>{{DialogKind::file, IDOK, path}, {DialogKind::yes_no, IDYES, ""}}
                     : std::vector<DialogStep>{{DialogKind::file, IDOK, path}});
    const BOOL ok = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    CHECK_MSG(dialogs.disarm());
    CHECK(ok && path == buf);
  };
  show(true);
  show(false);
  ResourceCounts first;
  for (int i = 0; i < CONTROL_CYCLES; ++i) {
    show(true);
    show(false);
    if (i == 0) first = read_counts();
  }
  const ResourceCounts last = read_counts();
  std::printf("  the system's dialogs alone, %d cycles: after cycle 1: %s\n", CONTROL_CYCLES, text(first).c_str());
  std::printf("  the system's dialogs alone, %d cycles: after cycle %d: %s\n", CONTROL_CYCLES, CONTROL_CYCLES,
              text(last).c_str());
  SystemShare share;
  const long steps = CONTROL_CYCLES - 1;
  share.handles = growth(first.handles, last.handles) / steps;
  share.gdi = growth(first.gdi, last.gdi) / steps;
  share.user = growth(first.user, last.user) / steps;
  // Only an even growth can be told apart from the module's.
  CHECK_EQ(growth(first.handles, last.handles), share.handles * steps);
  CHECK_EQ(growth(first.gdi, last.gdi), share.gdi * steps);
  CHECK_EQ(growth(first.user, last.user), share.user * steps);
  return share;
}

}  // namespace

void dialog_cycles() {
  const int n = sizes.dialog_cycles;
  const ULONGLONG started = GetTickCount64();
  set_editing(true);
  select_curve(5);
  const std::string path = temp_dir + "\\cycle.tcdata";
  write_file(path, std::vector<std::uint8_t>(256, 0));  // so every save, the first too, asks to overwrite
  const SystemShare system = system_dialogs_alone(path);
  ResourceCounts first;
  for (int i = 0; i < n; ++i) {
    std::vector<std::uint8_t> want(256);
    fill_pattern(want.data(), i);
    put_user_curve(5, want);
    CHECK_EQ(press_with_dialogs(12008, {{DialogKind::file, IDOK, path}, {DialogKind::yes_no, IDYES, ""}}),
             FALSE);
    CHECK_EQ(host.command(12006), TRUE);  // reset, so the load has something to restore
    CHECK_EQ(press_with_dialogs(12007, {{DialogKind::file, IDOK, path}}), TRUE);
    const std::string wrong = differ(user_curve(5), want);
    if (!wrong.empty()) {
      CHECK_MSG("cycle " + std::to_string(i + 1) + ": " + wrong);
      return;
    }
    if (i == 0) first = read_counts();
  }
  CHECK_EQ(read_file(path).size(), size_t{256});
  DeleteFileA(path.c_str());
  judge(std::to_string(n) + " load/save cycles", n, first, read_counts(), started, system);
}

void mouse_drags() {
  constexpr int PER_DRAG = 100;  // press, 98 moves, release
  const int cycles = std::max(1, sizes.drag_messages / (2 * PER_DRAG));
  const ULONGLONG started = GetTickCount64();
  select_curve(6);
  ResourceCounts first;
  for (int c = 0; c < cycles; ++c) {
    // Grey painting while disabled; enabling again resets the bank.
    set_editing(false);
    repaint_all();
    set_editing(true);
    auto want = identity();
    // Freehand, wandering over the panel and past its edges.
    auto at = [c](int k) { return POINT{(k * 37 + c * 13) % 300 - 20, (k * 53 + c * 7) % 320 - 30}; };
    POINT prev = at(0);
    host.mouse(WM_LBUTTONDOWN, prev.x, prev.y, MK_LBUTTON);
    ref_draw_line(want, prev.x, prev.y, prev.x, prev.y);
    for (int k = 1; k < PER_DRAG - 1; ++k) {
      const POINT p = at(k);
      host.mouse(WM_MOUSEMOVE, p.x, p.y, MK_LBUTTON);
      ref_draw_line(want, p.x, p.y, prev.x, prev.y);
      prev = p;
    }
    host.mouse(WM_LBUTTONUP, prev.x, prev.y);
    // A stretched line: every move inverts two bands.
    const POINT anchor = at(c + 5);
    host.mouse(WM_RBUTTONDOWN, anchor.x, anchor.y, MK_RBUTTON);
    for (int k = 1; k < PER_DRAG - 1; ++k) host.mouse(WM_MOUSEMOVE, at(k * 3).x, at(k * 3).y, MK_RBUTTON);
    const POINT end = at(c + 11);
    host.mouse(WM_RBUTTONUP, end.x, end.y);
    ref_draw_line(want, end.x, end.y, anchor.x, anchor.y);

    const std::string wrong = differ(user_curve(6), want);
    if (!wrong.empty()) {
      CHECK_MSG("cycle " + std::to_string(c + 1) + ": " + wrong);
      return;
    }
    if (c == 0) first = read_counts();
  }
  const auto shown_curve = user_curve(6);
  CHECK_MSG(compare_bars(host.pixels(true), shown_curve.data(), BLACK));
  judge(std::to_string(cycles * 2 * PER_DRAG) + " drag messages", cycles, first, read_counts(), started);
}

// func_init again in the module that holds its pens replaces them, each
// deleted before the new one is made, so they stay two.
void init_exit_pairs() {
  const int n = sizes.init_exit_pairs;
  const ULONGLONG started = GetTickCount64();
  if (!end_the_filter()) return;  // the start-up init
  ResourceCounts first;
  for (int i = 0; i < n; ++i) {
    if (host.fp.func_init(&host.fp) != TRUE) {
      CHECK_MSG("func_init failed in pair " + std::to_string(i + 1));
      return;
    }
    use_the_filter();
    if (!end_the_filter()) return;
    if (i == 0) first = read_counts();
  }
  judge(std::to_string(n) + " init/exit pairs", n, first, read_counts(), started);
}

void module_sessions() {
  const int n = sizes.init_exit_pairs;
  const ULONGLONG started = GetTickCount64();
  ResourceCounts first;
  for (int i = 0; i < n; ++i) {
    host.unload();
    const std::string err = host.load(module_path);
    if (!err.empty()) {
      CHECK_MSG("session " + std::to_string(i + 1) + ": " + err);
      return;
    }
    host.attach_instance();
    if (host.fp.func_init(&host.fp) != TRUE) {
      CHECK_MSG("func_init failed in session " + std::to_string(i + 1));
      return;
    }
    use_the_filter();
    if (!end_the_filter()) return;
    if (i == 0) first = read_counts();
  }
  // Unloading releases nothing of what the module keeps for its lifetime:
  // each unloaded instance leaves its two pens behind, and nothing else.
  judge(std::to_string(n) + " load-to-unload sessions", n, first, read_counts(), started, {0, 2, 0});
}

}  // namespace standin
