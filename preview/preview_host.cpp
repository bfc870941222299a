#include "preview_host.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

namespace preview {

namespace {

constexpr UINT kEditingChanged = WM_USER + 112;  // the host's "file opened/closed"
constexpr int kSettingsClientWidth = 300;
constexpr int kControlsHeight = 200;             // track bar and buttons above the panel
constexpr int kPanelRoom = 265;                  // what the filter's size asks for
constexpr int kButtonId = 12004;
constexpr int kButtons = 5;
const char kSettingsClass[] = "QiroPreviewSettings";
const char kPictureClass[] = "QiroPreviewPicture";

PreviewHost* g_host = nullptr;  // one host per process, as window procs need it

std::string folder_of(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
}

}  // namespace

BOOL PreviewHost::is_editing(void*) { return g_host && g_host->started_; }

bool PreviewHost::start(std::string& error) {
  g_host = this;
  if (options_.picture_path.empty()) {
    original_ = test_picture(512, 256);
  } else if (!load_image(options_.picture_path, original_)) {
    error = "cannot read picture " + options_.picture_path;
    return false;
  }
  rendered_ = original_;

  char full[MAX_PATH];
  if (!GetFullPathNameA(options_.module_path.c_str(), MAX_PATH, full, nullptr)) {
    error = "bad module path";
    return false;
  }
  options_.module_path = full;
  module_ = LoadLibraryA(full);
  if (!module_) {
    error = "cannot load " + options_.module_path;
    return false;
  }
  using GetTable = FILTER_DLL*(__stdcall*)();
  auto get_table = reinterpret_cast<GetTable>(reinterpret_cast<void*>(GetProcAddress(module_, "GetFilterTable")));
  if (!get_table) {
    error = "no GetFilterTable in " + options_.module_path;
    return false;
  }
  // The instance starts as a copy of the descriptor; the host fills the rest.
  std::memcpy(&filter_, get_table(), sizeof filter_);
  exfunc_slots_.assign(64, nullptr);
  exfunc_slots_[4] = reinterpret_cast<void*>(&PreviewHost::is_editing);
  track_[0] = filter_.track_default ? filter_.track_default[0] : 1;
  filter_.track = track_;
  filter_.check = check_;
  filter_.exfunc = reinterpret_cast<EXFUNC*>(exfunc_slots_.data());
  filter_.dll_hinst = module_;

  if (!runner_.open(folder_of(options_.module_path), error)) return false;
  if (!create_windows(error)) return false;
  filter_.hwnd = settings_;
  if (filter_.func_init && !filter_.func_init(&filter_)) {
    error = "func_init failed";
    return false;
  }
  // Opening a "file": the module enables its panel and resets the curves,
  // then the project's curves come back.
  started_ = true;
  SendMessageA(settings_, kEditingChanged, 0, 0);
  load_project();
  if (filter_.func_update) filter_.func_update(&filter_, 0);
  redraw();
  ShowWindow(picture_, SW_SHOW);
  ShowWindow(settings_, SW_SHOW);
  UpdateWindow(settings_);
  UpdateWindow(picture_);
  return true;
}

void PreviewHost::stop() {
  if (!module_) return;
  if (started_) save_project();
  if (filter_.func_exit) filter_.func_exit(&filter_);
  if (settings_) DestroyWindow(settings_);
  if (picture_) DestroyWindow(picture_);
  settings_ = picture_ = nullptr;
  started_ = false;
}

bool PreviewHost::create_windows(std::string& error) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  HINSTANCE self = GetModuleHandleA(nullptr);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.hInstance = self;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpfnWndProc = settings_proc;
  wc.lpszClassName = kSettingsClass;
  RegisterClassExA(&wc);
  wc.lpfnWndProc = picture_proc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kPictureClass;
  RegisterClassExA(&wc);

  const DWORD pic_style = WS_OVERLAPPEDWINDOW;
  RECT pr{0, 0, original_.width, original_.height};
  AdjustWindowRect(&pr, pic_style, FALSE);
  picture_ = CreateWindowExA(0, kPictureClass, "qiro_tonecurve preview", pic_style, 340, 0,
                             pr.right - pr.left, pr.bottom - pr.top, nullptr, nullptr, self, nullptr);
  owner_ = picture_;

  const DWORD set_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  RECT sr{0, 0, kSettingsClientWidth, kControlsHeight + kPanelRoom};
  AdjustWindowRect(&sr, set_style, FALSE);
  settings_ = CreateWindowExA(WS_EX_TOOLWINDOW, kSettingsClass, filter_.name ? filter_.name : "",
                              set_style, 0, 0, sr.right - sr.left, sr.bottom - sr.top, owner_,
                              nullptr, self, nullptr);
  if (!picture_ || !settings_) {
    error = "cannot create windows";
    return false;
  }
  layout_controls();
  return true;
}

void PreviewHost::layout_controls() {
  HINSTANCE self = GetModuleHandleA(nullptr);
  HFONT font = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  auto child = [&](const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
    HWND c = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, settings_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), self, nullptr);
    SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return c;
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
    child("BUTTON", caption, BS_PUSHBUTTON, 20, 40 + 31 * i, 260, 26, kButtonId + i);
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
  if (!runner_.run(options_.script_path, rendered_.bgra.data(), rendered_.width, rendered_.height,
                   track_[0], redraws_, script_error_)) {
    std::fprintf(stderr, "script: %s\n", script_error_.c_str());
  }
  if (picture_) InvalidateRect(picture_, nullptr, FALSE);
}

void PreviewHost::load_project() {
  if (!filter_.func_project_load || options_.project_path.empty()) return;
  HANDLE f = CreateFileA(options_.project_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  std::vector<char> data(64 * 1024);
  DWORD got = 0;
  BOOL ok = ReadFile(f, data.data(), static_cast<DWORD>(data.size()), &got, nullptr);
  CloseHandle(f);
  if (ok && got > 0) filter_.func_project_load(&filter_, nullptr, data.data(), static_cast<int>(got));
}

void PreviewHost::save_project() {
  if (!filter_.func_project_save || options_.project_path.empty()) return;
  int size = 0;
  if (!filter_.func_project_save(&filter_, nullptr, nullptr, &size) || size <= 0) return;
  std::vector<char> data(static_cast<std::size_t>(size));
  if (!filter_.func_project_save(&filter_, nullptr, data.data(), &size)) return;
  HANDLE f = CreateFileA(options_.project_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD put = 0;
  WriteFile(f, data.data(), static_cast<DWORD>(data.size()), &put, nullptr);
  CloseHandle(f);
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
        if (h->filter_.func_update) h->filter_.func_update(&h->filter_, 0x10000);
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
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = img.width;
    bi.bmiHeader.biHeight = -img.height;  // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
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

}  // namespace preview
