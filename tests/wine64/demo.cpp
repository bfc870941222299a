#include "tests/wine64/demo.h"

#include <cstdio>
#include <vector>

#include "files/core/utf16.h"
#include "image/image_io.h"
#include "image/window_capture.h"
#include "picture/s_curve.h"
#include "tests/wine64/cases.h"

namespace host2 {

namespace {

constexpr int kDemoCurve = 3;
constexpr int kDockWidth = 700, kDockHeight = 400;

// The frame sized to hold the docked window and named after it, as the
// host's own frame shows a docked client under its name.
void frame_the_window() {
  HWND frame = host().frame();
  RECT r{0, 0, kDockWidth, kDockHeight};
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(frame, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(frame, GWL_EXSTYLE)));
  SetWindowPos(frame, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowTextW(frame, host().registered().window_name.c_str());
}

int refuse(const char* why) {
  std::printf("demo: %s\n", why);
  return 1;
}

// Drawn as a user would: one left-button stroke along the S, left to right.
void draw_s_curve() {
  std::vector<POINT> points;
  for (int x = 0; x < kPanelWidth; x += 4) points.push_back({x, 255 - qiro::s_curve_level(x)});
  points.push_back({kPanelWidth - 1, 255 - qiro::s_curve_level(kPanelWidth - 1)});
  window().freehand(points);
}

bool drawn_as_an_s(const Curve& c) {
  return c[0] == qiro::s_curve_level(0) && c[255] == qiro::s_curve_level(255) && c[64] < 64 && c[192] > 192;
}

}  // namespace

int run_demo(const std::wstring& module_path, const std::wstring& out_png) {
  if (!host().load(module_path)) return 1;
  ProjectStore project;  // the host's new project at startup
  if (!host().start(project)) return 1;
  frame_the_window();
  host().dock(kDockWidth, kDockHeight);
  window().select_curve(kDemoCurve);
  draw_s_curve();
  host().pump();
  RedrawWindow(host().frame(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  host().pump();

  Curve drawn;
  {
    ModuleClient scripts(host().registered().module);
    drawn = scripts.curve(kDemoCurve);
  }
  int status = 0;
  if (!drawn_as_an_s(drawn)) {
    status = refuse("the stroke did not draw the S on curve 3");
  } else {
    qiro::ImagingSession imaging;
    std::string error;
    const std::string path = qiro::to_utf8(out_png);
    if (qiro::save_picture(path, qiro::PictureFormat::png, qiro::capture_window(host().frame()), &error))
      std::printf("64-bit window: %s\n", path.c_str());
    else
      status = refuse(error.c_str());
  }
  ProjectStore closing;
  host().finish(closing);
  return status;
}

}  // namespace host2
