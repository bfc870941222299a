// A small stand-in host: loads the module as the editor would, gives it a
// settings window with the track bar and the five buttons, forwards that
// window's messages, and re-runs the picture script whenever the module asks
// for a redraw.
#ifndef QIRO_PREVIEW_PREVIEW_HOST_H
#define QIRO_PREVIEW_PREVIEW_HOST_H

#include <windows.h>

#include <string>
#include <vector>

#include "anm/anm_script.h"
#include "filter_host/filter_host.h"
#include "image/image_io.h"
#include "preview/effect_controls.h"
#include "preview/script_runner.h"

namespace qiro::preview {

struct Options {
  std::string module_path;   // qiro_tonecurve.auf, a full path
  std::string script_path;   // run on every redraw
  bool host_script = false;  // script_path is a host script file; `effect` is the one to run
  std::string script_folder; // its folder as the host gives it: ANSI code page, trailing backslash
  AnmEffect effect;
  std::string picture_path;  // empty: the built-in test picture
  std::string project_path;  // the curves between runs, saved on exit when they changed
  bool project_named = true; // false: the default beside the picture, where a folder is no project
  bool save_project = true;  // false: the project is read, never written
  std::string curves_path;   // or the curves to start from, never saved
};

class PreviewHost {
 public:
  explicit PreviewHost(Options options) : options_(std::move(options)) {}
  PreviewHost(const PreviewHost&) = delete;
  PreviewHost& operator=(const PreviewHost&) = delete;

  // Loads module and picture, creates the windows and opens the "file".
  bool start(std::string* error);
  // Saves the project and lets the module close its panel. False (with a
  // reason) when the project could not be written.
  bool stop(std::string* error);

  HWND settings_window() const { return settings_; }
  HWND picture_window() const { return picture_; }
  HWND panel() const { return GetDlgItem(settings_, qiro::EDITOR_ID); }
  HWND trackbar() const { return trackbar_; }
  HWND effect_window() const { return effect_controls_.window(); }  // host scripts only
  const Image& original() const { return original_; }
  const Image& rendered() const { return rendered_; }
  const std::string& last_script_error() const { return script_error_; }
  int redraws() const { return redraws_; }

  // As the host does when its track bar moves.
  void select_curve(int number);

 private:
  static LRESULT CALLBACK settings_proc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK picture_proc(HWND, UINT, WPARAM, LPARAM);
  static BOOL __cdecl is_editing(void* editp);
  void follow_trackbar();
  void paint_picture(HDC dc) const;

  bool open_picture(std::string* error);
  bool create_windows(std::string* error);
  void layout_controls();
  void redraw();
  bool read_curves(std::string* error);
  bool export_curves(std::vector<char>& block);
  bool save_project(std::string* error);

  Options options_;
  FilterHost host_;
  EXFUNC exfunc_{};  // the host's function table; only is_editing is called
  std::vector<char> curves_;  // the project read at start, put into the module once it runs
  std::vector<char> started_with_;  // the module's block once started: saved only if it differs
  int track_[1] = {1};
  int check_[5] = {};
  HWND owner_ = nullptr;
  HWND settings_ = nullptr;
  HWND picture_ = nullptr;
  HWND trackbar_ = nullptr;
  HWND track_value_ = nullptr;
  Image original_;
  Image rendered_;
  std::vector<std::uint8_t> work_;  // the host script's getpixeldata copy
  EffectControls effect_controls_;
  ScriptRunner runner_;
  std::string script_error_;
  int redraws_ = 0;
  bool started_ = false;
};

}  // namespace qiro::preview

#endif
