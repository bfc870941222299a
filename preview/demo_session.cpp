#include "demo_session.h"

#include <commctrl.h>

#include <vector>

#include "curves/curve_file_format.h"
#include "dialog_driver/dialog_driver.h"
#include "files/console_text.h"
#include "files/file_info.h"
#include "files/file_system.h"
#include "files/core/utf16.h"
#include "image/window_capture.h"
#include "picture/s_curve.h"
#include "preview/message_pump.h"

namespace qiro::preview {

namespace {

void pump() { pump_messages(Pump::waiting); }

LPARAM point(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

// Panel row for an output level (row 0 is level 255).
int row_of(int level) { return 255 - level; }

// A user moving a host effect's first track bar away and back: the picture
// must be rendered again each time, differ while it is away and come back.
bool move_effect_track(PreviewHost& host, std::string* error) {
  HWND controls = host.effect_window();
  HWND bar = controls ? FindWindowExA(controls, nullptr, TRACKBAR_CLASSA, nullptr) : nullptr;
  if (!bar) {
    *error = "the effect's controls have no track bar";
    return false;
  }
  const LRESULT pos = SendMessageA(bar, TBM_GETPOS, 0, 0);
  const std::vector<std::uint8_t> shown = host.rendered().bgra;
  const int redraws = host.redraws();
  bool changed = false;
  for (LRESULT to : {pos == 1 ? LRESULT{2} : LRESULT{1}, pos}) {
    SendMessageA(bar, TBM_SETPOS, TRUE, to);
    SendMessageA(controls, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(bar));
    pump();
    if (!changed) changed = host.rendered().bgra != shown;
  }
  if (host.redraws() != redraws + 2 || !changed || host.rendered().bgra != shown) {
    *error = "moving the effect's track bar did not render the picture again as it should";
    return false;
  }
  return true;
}

}  // namespace

bool run_demo(PreviewHost& host, const std::string& out_arg, std::string* error) {
  // The file dialog takes only a plain Windows path: no forward slashes.
  // It is the module's, with ANSI names, so the folder must have one.
  std::string out_dir, ansi, ignored;
  if (!qiro::full_path(out_arg, &out_dir, &ignored) ||
      !qiro::utf8_to_code_page(CP_ACP, out_dir, &ansi) || ansi.size() >= MAX_PATH) {
    *error = "output folder " + out_arg + ": the module's save dialog needs a full path under " +
            std::to_string(MAX_PATH) + " characters in the ANSI code page";
    return false;
  }
  const std::string curve_file = out_dir + "\\s_curve.tcdata";
  const std::string shot = out_dir + "\\settings.png";
  const std::string before = out_dir + "\\before.png";
  const std::string after = out_dir + "\\after.png";

  host.select_curve(3);
  pump();
  HWND panel = host.panel();
  if (!panel || !IsWindowEnabled(panel)) {
    *error = "the panel is missing or disabled";
    return false;
  }

  // A right-button line across the panel: the diagonal.
  SendMessageA(panel, WM_RBUTTONDOWN, MK_RBUTTON, point(0, 254));
  for (int x = 32; x <= 224; x += 32) SendMessageA(panel, WM_MOUSEMOVE, MK_RBUTTON, point(x, 254 - x));
  SendMessageA(panel, WM_RBUTTONUP, 0, point(255, 0));
  pump();

  // A left-button freehand stroke along the S. It starts on the panel's
  // bottom frame, just below the client area, as a user reaching for level 0
  // would; the frame press takes screen coordinates and writes nothing yet.
  POINT start{0, 256};
  ClientToScreen(panel, &start);
  SendMessageA(panel, WM_NCLBUTTONDOWN, HTBORDER, point(start.x, start.y));
  for (int x = 4; x <= 256; x += 4) {
    int cx = x > 255 ? 255 : x;
    int y = s_curve_level(cx) == 0 ? 300 : row_of(s_curve_level(cx));
    SendMessageA(panel, WM_MOUSEMOVE, MK_LBUTTON, point(cx, y));
  }
  SendMessageA(panel, WM_LBUTTONUP, 0, point(255, 0));
  pump();

  // The save button, through the real save dialog.
  // An earlier file goes first; one that stays is answered by the overwrite prompt.
  qiro::remove_file(curve_file, &ignored);
  // The module's dialog takes the name in the ANSI code page.
  dialogs.arm({{DialogKind::file, IDOK, ansi + "\\s_curve.tcdata"}});
  SendMessageA(host.settings_window(), WM_COMMAND, MAKEWPARAM(BUTTON_SAVE, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(host.settings_window(), BUTTON_SAVE)));
  const std::string unanswered = dialogs.disarm();
  pump();
  qiro::FileInfo saved;
  if (!unanswered.empty() || !qiro::file_info(curve_file, &saved, error) || !saved.exists ||
      saved.size != CURVE_FILE_SIZE) {
    *error = "the save dialog did not write " + curve_file + (unanswered.empty() ? "" : " (" + unanswered + ")");
    return false;
  }

  RedrawWindow(host.settings_window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RedrawWindow(host.picture_window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  pump();
  if (!host.last_script_error().empty()) {
    *error = "script: " + host.last_script_error();
    return false;
  }
  const std::string effect_shot = out_dir + "\\effect.png";
  if (host.effect_window()) {
    if (!move_effect_track(host, error)) return false;
    if (!save_picture(effect_shot, PictureFormat::png, capture_client(host.effect_window()), error)) return false;
  }
  if (!save_picture(shot, PictureFormat::png, capture_client(host.settings_window()), error) ||
      !save_picture(before, PictureFormat::png, host.original(), error) ||
      !save_picture(after, PictureFormat::png, host.rendered(), error))
    return false;
  qiro::write_text(qiro::StdStream::out, "curve file: " + curve_file + "\nscreenshot: " + shot + "\nbefore: " +
                                             before + "\nafter: " + after + "\nredraws: " +
                                             std::to_string(host.redraws()) + "\n");
  return true;
}

}  // namespace qiro::preview
