#include "preview_host.h"

#include <commctrl.h>

#include <cstdio>
#include <new>

#include "files/console_text.h"
#include "files/file_info.h"
#include "files/paths.h"
#include "files/read_file.h"
#include "files/core/replace_files.h"
#include "files/core/utf16.h"
#include "image/bitmap_header.h"
#include "preview/window_class.h"

namespace qiro::preview {

namespace {

constexpr int kSettingsClientWidth = 300;
constexpr int kControlsHeight = 200;  // track bar and buttons above the panel
constexpr int kButtons = 5;
// A notional timeline for host scripts: every redraw is the next frame.
constexpr int kTotalFrames = 300;
constexpr double kFramesPerSecond = 30;
const char kSettingsClass[] = "QiroPreviewSettings";
const char kPictureClass[] = "QiroPreviewPicture";


// The extra height the filter's descriptor asks of the settings window for
// its panel: y is FILTER_WINDOW_SIZE_ADD plus that many pixels.
int panel_room(const FILTER& f) {
  return (f.flag & FILTER_FLAG_WINDOW_SIZE) && f.y >= FILTER_WINDOW_SIZE_ADD ? f.y - FILTER_WINDOW_SIZE_ADD : 0;
}

}  // namespace

// The edit handle the settings window gives the filter is the host itself.
BOOL __cdecl PreviewHost::is_editing(void* editp) {
  return editp && static_cast<const PreviewHost*>(editp)->started_;
}

// The picture and its two working copies, or a clear refusal: a picture too
// large for this 32-bit process must not end it.
bool PreviewHost::open_picture(std::string* error) {
  const std::string& path = options_.picture_path;
  qiro::FileInfo info;
  if (!path.empty()) {
    // What the user named decides the message: each mistake its own.
    const char* wrong = !qiro::file_info(path, &info, error) ? nullptr
                        : !info.exists                        ? "does not exist"
                        : info.folder                         ? "is a folder, not a picture"
                        : info.size == 0                      ? "is empty"
                                                              : "";
    if (!wrong || *wrong) {
      *error = "picture " + path + (wrong ? std::string(" ") + wrong : ": " + *error);
      return false;
    }
  }
  try {
    if (path.empty()) {
      original_ = test_picture(512, 256);
    } else if (!load_image(path, original_, error)) {
      *error = "picture " + path + ": " + *error;
      return false;
    }
    rendered_ = original_;
    if (options_.host_script) work_.assign(original_.bgra.size(), 0);
  } catch (const std::bad_alloc&) {
    original_ = rendered_ = Image{};
    work_.clear();
    *error = "picture " + options_.picture_path + ": too large to hold in memory";
    return false;
  }
  return true;
}

bool PreviewHost::start(std::string* error) {
  if (!open_picture(error)) return false;

  if (!host_.load(options_.module_path, error)) return false;
  exfunc_.is_editing = &PreviewHost::is_editing;
  track_[0] = host_.table->track_default ? host_.table->track_default[0] : 1;
  // The settings window is the instance's once it exists.
  host_.attach({track_, check_, &exfunc_, nullptr});
  // A bad curves file stops the preview before anything could be saved over it.
  if (!read_curves(error)) return false;

  // A host script finds the module on its own, as in the host. Lua's
  // loader takes ANSI paths: a folder beyond that code page is left out.
  std::string module_dir;
  if (!options_.host_script)
    qiro::utf8_to_code_page(CP_ACP, qiro::folder_of(options_.module_path), &module_dir);
  if (!runner_.open(module_dir, error)) return false;
  if (!create_windows(error)) return false;
  host_.fp.hwnd = settings_;
  if (host_.fp.func_init && !host_.fp.func_init(&host_.fp)) {
    *error = "func_init failed";
    return false;
  }
  // Opening a "file": the module enables its panel and resets the curves,
  // then the project's curves come back.
  started_ = true;
  SendMessageA(settings_, WM_FILTER_EDITING_CHANGED, 0, 0);
  if (!curves_.empty() && host_.fp.func_project_load)
    host_.fp.func_project_load(&host_.fp, nullptr, curves_.data(), static_cast<int>(curves_.size()));
  if (host_.fp.func_update) host_.fp.func_update(&host_.fp, FILTER_UPDATE_STATUS_ALL);
  export_curves(started_with_);
  if (options_.host_script) {
    RECT pr;
    GetWindowRect(picture_, &pr);
    if (!effect_controls_.create(owner_, options_.effect, pr.left, pr.bottom, [this] { redraw(); })) {
      *error = "cannot create the effect's controls";
      return false;
    }
  }
  redraw();
  ShowWindow(picture_, SW_SHOW);
  ShowWindow(settings_, SW_SHOW);
  UpdateWindow(settings_);
  UpdateWindow(picture_);
  return true;
}

bool PreviewHost::stop(std::string* error) {
  if (!host_.module) return true;
  const bool saved = !started_ || save_project(error);
  if (host_.fp.func_exit) host_.fp.func_exit(&host_.fp);
  effect_controls_.destroy();
  if (settings_) DestroyWindow(settings_);
  if (picture_) DestroyWindow(picture_);
  settings_ = picture_ = nullptr;
  started_ = false;
  return saved;
}

bool PreviewHost::create_windows(std::string* error) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  HINSTANCE self = GetModuleHandleA(nullptr);
  if (!register_window_class(kSettingsClass, settings_proc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)) ||
      !register_window_class(kPictureClass, picture_proc, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)))) {
    *error = "cannot register the window classes";
    return false;
  }

  const DWORD pic_style = WS_OVERLAPPEDWINDOW;
  RECT pr{0, 0, original_.width, original_.height};
  AdjustWindowRect(&pr, pic_style, FALSE);
  picture_ = CreateWindowExA(0, kPictureClass, "qiro_tonecurve preview", pic_style, 340, 0,
                             pr.right - pr.left, pr.bottom - pr.top, nullptr, nullptr, self, this);
  owner_ = picture_;

  const DWORD set_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  RECT sr{0, 0, kSettingsClientWidth, kControlsHeight + panel_room(host_.fp)};
  AdjustWindowRect(&sr, set_style, FALSE);
  settings_ = CreateWindowExA(WS_EX_TOOLWINDOW, kSettingsClass, host_.fp.name ? host_.fp.name : "",
                              set_style, 0, 0, sr.right - sr.left, sr.bottom - sr.top, owner_,
                              nullptr, self, this);
  if (!picture_ || !settings_) {
    *error = "cannot create windows";
    return false;
  }
  layout_controls();
  return true;
}

void PreviewHost::layout_controls() {
  auto child = [&](const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
    return create_child(settings_, cls, text, style, x, y, w, h, id);
  };
  const char* track_caption = host_.fp.track_n > 0 && host_.fp.track_name ? host_.fp.track_name[0] : "";
  child("STATIC", track_caption, SS_LEFT, 8, 12, 40, 18, -1);
  trackbar_ = child(TRACKBAR_CLASSA, "", TBS_HORZ | TBS_NOTICKS, 48, 8, 200, 26, 100);
  int lo = host_.fp.track_s ? host_.fp.track_s[0] : 1, hi = host_.fp.track_e ? host_.fp.track_e[0] : 50;
  SendMessageA(trackbar_, TBM_SETRANGE, TRUE, MAKELPARAM(lo, hi));
  SendMessageA(trackbar_, TBM_SETPOS, TRUE, track_[0]);
  char num[16];
  std::snprintf(num, sizeof num, "%d", track_[0]);
  track_value_ = child("STATIC", num, SS_RIGHT, 252, 12, 36, 18, -1);
  for (int i = 0; i < kButtons && i < host_.fp.check_n; ++i) {
    const char* caption = host_.fp.check_name ? host_.fp.check_name[i] : "";
    child("BUTTON", caption, BS_PUSHBUTTON, 20, 40 + 31 * i, 260, 26, FILTER_BUTTON_ID + i);
  }
}

void PreviewHost::select_curve(int number) {
  SendMessageA(trackbar_, TBM_SETPOS, TRUE, number);
  SendMessageA(settings_, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(trackbar_));
}

void PreviewHost::redraw() {
  rendered_.bgra = original_.bgra;
  ++redraws_;
  script_error_.clear();
  bool ok;
  if (options_.host_script) {
    ObjFrame obj;
    obj.image = rendered_.bgra.data();
    obj.work = work_.data();
    obj.width = rendered_.width;
    obj.height = rendered_.height;
    obj.frame = (redraws_ - 1) % kTotalFrames;
    obj.total_frames = kTotalFrames;
    obj.time = obj.frame / kFramesPerSecond;
    obj.script_folder = options_.script_folder;
    ok = runner_.run_effect(options_.script_path, options_.effect, obj, &script_error_);
  } else {
    ok = runner_.run(options_.script_path, rendered_.bgra.data(), rendered_.width, rendered_.height, track_[0],
                     redraws_, &script_error_);
  }
  // One line per failure, naming the file (Lua names it where it knows the line).
  if (!ok && script_error_.compare(0, options_.script_path.size(), options_.script_path) != 0)
    script_error_ = options_.script_path + ": " + script_error_;
  if (!ok) qiro::write_text(qiro::StdStream::err, "preview: " + script_error_ + "\n");
  if (picture_) InvalidateRect(picture_, nullptr, FALSE);
}

// The curves to start from: the --curves file, else the project if it
// exists. Either must be exactly the block the module saves, or it is
// refused and left as it is.
bool PreviewHost::read_curves(std::string* error) {
  const std::string& path = options_.curves_path.empty() ? options_.project_path : options_.curves_path;
  // Only a file named on the command line has to be a curves file.
  qiro::FileInfo info;
  std::string ignored;
  if (!options_.project_named && options_.curves_path.empty() && qiro::file_info(path, &info, &ignored) && info.folder)
    return true;
  int size = 0;
  if (path.empty() || !host_.fp.func_project_save || !host_.fp.func_project_save(&host_.fp, nullptr, nullptr, &size) ||
      size <= 0)
    return true;
  std::string bytes, why;
  switch (qiro::read_file(path, static_cast<std::size_t>(size), &bytes, &why)) {
    case qiro::ReadStatus::missing:
      if (options_.curves_path.empty()) return true;  // a new project
      *error = "curves file " + path + " does not exist";
      return false;
    case qiro::ReadStatus::failed:
      *error = "cannot read curves file " + path + ": " + why;
      return false;
    case qiro::ReadStatus::too_large:
      bytes.assign(static_cast<std::size_t>(size) + 1, '\0');  // only its being too long matters
      break;
    case qiro::ReadStatus::ok:
      break;
  }
  curves_.assign(bytes.begin(), bytes.end());
  if (curves_.size() != static_cast<std::size_t>(size)) {
    *error = path + " is not a curves file (" + std::to_string(size) + " bytes expected, " +
            (curves_.size() > static_cast<std::size_t>(size) ? "more" : std::to_string(curves_.size())) +
            " found); it is left as it is";
    curves_.clear();
    return false;
  }
  return true;
}

bool PreviewHost::export_curves(std::vector<char>& block) {
  block.clear();
  int size = 0;
  if (!host_.fp.func_project_save || !host_.fp.func_project_save(&host_.fp, nullptr, nullptr, &size) || size <= 0)
    return false;
  block.assign(static_cast<std::size_t>(size), 0);
  if (host_.fp.func_project_save(&host_.fp, nullptr, block.data(), &size)) return true;
  block.clear();
  return false;
}

// Written under a new name beside the project and then moved over it, so a
// failed write never costs the old file.
bool PreviewHost::save_project(std::string* error) {
  if (!options_.save_project || !options_.curves_path.empty() || options_.project_path.empty()) return true;
  std::vector<char> data;
  // Unchanged curves leave the project, or its absence, as it was.
  if (!export_curves(data) || data == started_with_) return true;
  std::string why;
  if (qiro::replace_files({{options_.project_path, std::string(data.begin(), data.end())}}, &why))
    return true;
  *error = "cannot write curves file " + why;
  return false;
}

// The host's side of the track bar: the new value into the instance's
// track, func_update, then a redraw.
void PreviewHost::follow_trackbar() {
  const int pos = static_cast<int>(SendMessageA(trackbar_, TBM_GETPOS, 0, 0));
  if (pos == track_[0]) return;
  track_[0] = pos;
  char num[16];
  std::snprintf(num, sizeof num, "%d", pos);
  SetWindowTextA(track_value_, num);
  if (host_.fp.func_update) host_.fp.func_update(&host_.fp, FILTER_UPDATE_STATUS_TRACK + 0);
  redraw();
}

void PreviewHost::paint_picture(HDC dc) const {
  const BITMAPINFO bi = top_down_bgra_header(rendered_.width, rendered_.height);
  SetDIBitsToDevice(dc, 0, 0, rendered_.width, rendered_.height, 0, 0, 0, rendered_.height, rendered_.bgra.data(),
                    &bi, DIB_RGB_COLORS);
}

LRESULT CALLBACK PreviewHost::settings_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  PreviewHost* h = window_object<PreviewHost>(hwnd, msg, lp);
  // Until CreateWindowEx has returned, the window is not the filter's yet.
  if (!h || h->settings_ != hwnd) return DefWindowProcA(hwnd, msg, wp, lp);
  if (msg == WM_HSCROLL && reinterpret_cast<HWND>(lp) == h->trackbar_) {
    h->follow_trackbar();
    return 0;
  }
  // Every other message goes to the filter first, with the host as the edit
  // handle that is_editing gets back; TRUE asks for a redraw of the frame.
  if (h->host_.forward(hwnd, msg, wp, lp, h)) h->redraw();
  switch (msg) {
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

LRESULT CALLBACK PreviewHost::picture_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  PreviewHost* h = window_object<PreviewHost>(hwnd, msg, lp);
  switch (msg) {
    case WM_PAINT: {
      if (!h) return DefWindowProcA(hwnd, msg, wp, lp);
      PAINTSTRUCT ps;
      h->paint_picture(BeginPaint(hwnd, &ps));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

}  // namespace qiro::preview
