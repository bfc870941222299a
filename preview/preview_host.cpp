#include "preview_host.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "files/console_text.h"
#include "files/file_info.h"
#include "files/load_library.h"
#include "files/paths.h"
#include "files/read_file.h"
#include "files/replace_files.h"
#include "files/system_error.h"
#include "files/utf16.h"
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

PreviewHost* g_host = nullptr;  // one host per process, as window procs need it

// The extra height the filter's descriptor asks of the settings window for
// its panel: y is FILTER_WINDOW_SIZE_ADD plus that many pixels.
int panel_room(const FILTER& f) {
  return (f.flag & FILTER_FLAG_WINDOW_SIZE) && f.y >= FILTER_WINDOW_SIZE_ADD ? f.y - FILTER_WINDOW_SIZE_ADD : 0;
}

}  // namespace

BOOL __cdecl PreviewHost::is_editing(void*) { return g_host && g_host->started_; }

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
  g_host = this;
  if (!open_picture(error)) return false;

  module_ = qiro::load_library(options_.module_path);
  if (!module_) {
    *error = "cannot load " + options_.module_path + " (" + qiro::last_system_error() + ")";
    return false;
  }
  using GetTable = FILTER_DLL*(__stdcall*)();
  auto get_table = reinterpret_cast<GetTable>(reinterpret_cast<void*>(GetProcAddress(module_, "GetFilterTable")));
  if (!get_table) {
    *error = "no GetFilterTable in " + options_.module_path;
    return false;
  }
  // The instance starts as a copy of the descriptor; the host fills the rest.
  std::memcpy(&filter_, get_table(), sizeof filter_);
  exfunc_.is_editing = &PreviewHost::is_editing;
  track_[0] = filter_.track_default ? filter_.track_default[0] : 1;
  filter_.track = track_;
  filter_.check = check_;
  filter_.exfunc = &exfunc_;
  filter_.dll_hinst = module_;
  // A bad curves file stops the preview before anything could be saved over it.
  if (!read_curves(error)) return false;

  // A host script finds the module on its own, as in the host. Lua's
  // loader takes ANSI paths: a folder beyond that code page is left out.
  std::string module_dir;
  if (!options_.host_script)
    qiro::utf8_to_code_page(CP_ACP, qiro::folder_of(options_.module_path), &module_dir);
  if (!runner_.open(module_dir, error)) return false;
  if (!create_windows(error)) return false;
  filter_.hwnd = settings_;
  if (filter_.func_init && !filter_.func_init(&filter_)) {
    *error = "func_init failed";
    return false;
  }
  // Opening a "file": the module enables its panel and resets the curves,
  // then the project's curves come back.
  started_ = true;
  SendMessageA(settings_, WM_FILTER_EDITING_CHANGED, 0, 0);
  if (!curves_.empty() && filter_.func_project_load)
    filter_.func_project_load(&filter_, nullptr, curves_.data(), static_cast<int>(curves_.size()));
  if (filter_.func_update) filter_.func_update(&filter_, FILTER_UPDATE_STATUS_ALL);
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
  if (!module_) return true;
  const bool saved = !started_ || save_project(error);
  if (filter_.func_exit) filter_.func_exit(&filter_);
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
                             pr.right - pr.left, pr.bottom - pr.top, nullptr, nullptr, self, nullptr);
  owner_ = picture_;

  const DWORD set_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  RECT sr{0, 0, kSettingsClientWidth, kControlsHeight + panel_room(filter_)};
  AdjustWindowRect(&sr, set_style, FALSE);
  settings_ = CreateWindowExA(WS_EX_TOOLWINDOW, kSettingsClass, filter_.name ? filter_.name : "",
                              set_style, 0, 0, sr.right - sr.left, sr.bottom - sr.top, owner_,
                              nullptr, self, nullptr);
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
  const char* track_caption = filter_.track_n > 0 && filter_.track_name ? filter_.track_name[0] : "";
  child("STATIC", track_caption, SS_LEFT, 8, 12, 40, 18, -1);
  trackbar_ = child(TRACKBAR_CLASSA, "", TBS_HORZ | TBS_NOTICKS, 48, 8, 200, 26, 100);
  int lo = filter_.track_s ? filter_.track_s[0] : 1, hi = filter_.track_e ? filter_.track_e[0] : 50;
  SendMessageA(trackbar_, TBM_SETRANGE, TRUE, MAKELPARAM(lo, hi));
  SendMessageA(trackbar_, TBM_SETPOS, TRUE, track_[0]);
  char num[16];
  std::snprintf(num, sizeof num, "%d", track_[0]);
  track_value_ = child("STATIC", num, SS_RIGHT, 252, 12, 36, 18, -1);
  for (int i = 0; i < kButtons && i < filter_.check_n; ++i) {
    const char* caption = filter_.check_name ? filter_.check_name[i] : "";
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
  if (path.empty() || !filter_.func_project_save || !filter_.func_project_save(&filter_, nullptr, nullptr, &size) ||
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
  if (!filter_.func_project_save || !filter_.func_project_save(&filter_, nullptr, nullptr, &size) || size <= 0)
    return false;
  block.assign(static_cast<std::size_t>(size), 0);
  if (filter_.func_project_save(&filter_, nullptr, block.data(), &size)) return true;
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

LRESULT CALLBACK PreviewHost::settings_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  PreviewHost* h = g_host;
  if (h && h->settings_ == hwnd) {
    if (msg == WM_HSCROLL && reinterpret_cast<HWND>(lp) == h->trackbar_) {
      int pos = static_cast<int>(SendMessageA(h->trackbar_, TBM_GETPOS, 0, 0));
      if (pos != h->track_[0]) {
        h->track_[0] = pos;
        char num[16];
        std::snprintf(num, sizeof num, "%d", pos);
        SetWindowTextA(h->track_value_, num);
        if (h->filter_.func_update) h->filter_.func_update(&h->filter_, FILTER_UPDATE_STATUS_TRACK + 0);
        h->redraw();
      }
      return 0;
    }
    // Every message of the settings window goes to the filter first; TRUE
    // asks for a redraw of the frame.
    if (h->filter_.func_WndProc &&
        h->filter_.func_WndProc(hwnd, msg, wp, lp, nullptr, &h->filter_))
      h->redraw();
    if (msg == WM_CLOSE) {
      PostQuitMessage(0);
      return 0;
    }
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

LRESULT CALLBACK PreviewHost::picture_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  PreviewHost* h = g_host;
  if (msg == WM_PAINT && h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const Image& img = h->rendered_;
    const BITMAPINFO bi = top_down_bgra_header(img.width, img.height);
    SetDIBitsToDevice(dc, 0, 0, img.width, img.height, 0, 0, 0, img.height, img.bgra.data(), &bi,
                      DIB_RGB_COLORS);
    EndPaint(hwnd, &ps);
    return 0;
  }
  if (msg == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace qiro::preview
