// qiro_tonecurve_preview: try the module without the video editor.
// The options are in command_line.cpp (`--help` prints them).
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "anm/anm_script.h"
#include "preview/command_line.h"
#include "preview/demo_session.h"
#include "preview/preview_host.h"

namespace {

std::string exe_folder() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path, n);
  std::size_t cut = s.find_last_of("\\/");
  return cut == std::string::npos ? std::string(".") : s.substr(0, cut);
}

std::string full_path(const std::string& path) {
  char full[MAX_PATH];
  DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  return n == 0 || n >= MAX_PATH ? path : std::string(full, n);
}

std::string folder_of(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
}

std::string file_name_of(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool exists(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The effect to run from a host script file, with the user's values for
// its controls; false with a reason that names what is wrong.
bool open_host_script(preview::Options& options, const preview::CommandLine& args, std::string& error) {
  std::ifstream in(options.script_path, std::ios::binary);
  std::ostringstream bytes;
  if (!(in && bytes << in.rdbuf())) {
    error = "cannot read the file";
    return false;
  }
  std::string name = file_name_of(options.script_path);
  name.resize(name.size() - 4);
  std::vector<preview::AnmEffect> effects;
  if (!preview::parse_anm(bytes.str(), !name.empty() && name[0] == '@', name, effects, error)) return false;
  const preview::AnmEffect* effect = preview::find_effect(effects, args.effect, error);
  if (!effect) return false;
  options.effect = *effect;
  for (const auto& [k, value] : args.tracks)
    if (!preview::set_track(options.effect, k, value, error)) return false;
  return args.check.empty() || preview::set_check(options.effect, args.check, error);
}

// The module a host script would find from its script folder: in the folder
// above it, else in that folder's plugins; else the preview's own copy.
std::string module_for_script(const std::string& script, const std::string& fallback) {
  const std::string base = folder_of(folder_of(script));
  for (const std::string& m : {base + "\\qiro_tonecurve.auf", base + "\\plugins\\qiro_tonecurve.auf"})
    if (exists(m)) return m;
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  preview::CommandLine args;
  std::string error;
  if (!preview::parse_command_line(std::vector<std::string>(argv + 1, argv + argc), args, error)) {
    std::fprintf(stderr, "preview: %s (--help lists the options)\n", error.c_str());
    return 2;
  }
  if (args.help) {
    std::fputs(preview::kUsage, stdout);
    return 0;
  }
  preview::Options options;
  const std::string here = exe_folder();
  options.script_path = args.script.empty() ? here + "\\preview.lua" : args.script;
  options.host_script = args.host_script;
  options.picture_path = args.picture;
  options.project_path = args.project;
  options.curves_path = args.curves;
  // A snapshot only reads the curves: it writes its picture and nothing else.
  options.save_project = args.snapshot.empty();
  if (options.host_script) {
    options.script_path = full_path(options.script_path);
    if (!open_host_script(options, args, error)) {
      std::fprintf(stderr, "preview: %s: %s\n", options.script_path.c_str(), error.c_str());
      return 1;
    }
  }
  options.module_path = !args.module.empty() ? args.module
                        : options.host_script ? module_for_script(options.script_path, here + "\\qiro_tonecurve.auf")
                                              : here + "\\qiro_tonecurve.auf";
  // The curves travel between runs next to the picture, as a project would.
  if (options.project_path.empty() && options.curves_path.empty()) {
    options.project_path = options.picture_path.empty()
                               ? (args.demo_dir.empty() ? here : args.demo_dir) + "\\test_picture.qiro_curves"
                               : options.picture_path + ".qiro_curves";
    options.project_named = false;
  }

  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  int rc = 0;
  {
    preview::PreviewHost host(options);
    std::string error;
    if (!host.start(error)) {
      std::fprintf(stderr, "preview: %s\n", error.c_str());
      rc = 1;
    } else if (!args.snapshot.empty()) {
      // One redraw through the script, written out: for trying a script.
      // A script error was reported by that redraw.
      if (!host.last_script_error().empty()) {
        rc = 1;
      } else if (!preview::save_picture(args.snapshot, args.snapshot_format, host.rendered(), error)) {
        std::fprintf(stderr, "preview: snapshot %s\n", error.c_str());
        rc = 1;
      }
    } else if (!args.demo_dir.empty()) {
      if (!preview::run_demo(host, args.demo_dir, error)) {
        std::fprintf(stderr, "preview demo: %s\n", error.c_str());
        rc = 1;
      }
    } else {
      MSG m;
      while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
    }
    if (!host.stop(error)) {
      std::fprintf(stderr, "preview: %s\n", error.c_str());
      rc = 1;
    }
  }
  CoUninitialize();
  return rc;
}
