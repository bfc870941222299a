// qiro_tonecurve_preview: try the module without the video editor.
//   qiro_tonecurve_preview.exe [--module M.auf] [--script S.lua | --script S.anm [--effect NAME|N]
//                              [--track K=V]... [--check 0=V] [--script-path own|top]] [--project P | --curves C]
//                              [--demo OUTDIR | --snapshot OUT.png] [picture]
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "anm/anm_script.h"
#include "anm/host_folders.h"
#include "files/paths.h"
#include "files/read_file.h"
#include "preview/ansi_path.h"
#include "preview/demo_session.h"
#include "preview/preview_host.h"

namespace {

// Far beyond any effect file; one is read whole.
constexpr std::size_t kMaxScriptBytes = 16 << 20;

std::string exe_folder() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return qiro::folder_of(std::string(path, n));
}

std::string full_path(const std::string& path) {
  char full[MAX_PATH];
  DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  return n == 0 || n >= MAX_PATH ? path : std::string(full, n);
}

bool ends_with_anm(const std::string& path) {
  return path.size() > 4 && lstrcmpiA(path.c_str() + path.size() - 4, ".anm") == 0;
}

bool exists(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

int usage() {
  std::fprintf(stderr,
               "usage: qiro_tonecurve_preview [--module M.auf] [--script S.lua | --script S.anm [--effect NAME|N]\n"
               "                              [--track K=V]... [--check 0=V] [--script-path own|top]]\n"
               "                              [--project P | --curves C]\n"
               "                              [--demo OUTDIR | --snapshot OUT.png] [picture]\n");
  return 2;
}

// The effect to run from a host script file, with the user's values for
// its controls; false with a reason that names what is wrong.
bool open_host_script(preview::Options& options, const std::string& selector,
                      const std::vector<std::pair<std::string, std::string>>& settings, std::string& error) {
  std::string bytes;
  if (qiro::read_file(preview::utf8_of_ansi(options.script_path), kMaxScriptBytes, &bytes, &error) != qiro::ReadStatus::ok) {
    error = "cannot read the file (" + error + ")";
    return false;
  }
  std::string name = qiro::name_of(options.script_path);
  name.resize(name.size() - 4);
  std::vector<preview::AnmEffect> effects;
  if (!preview::parse_anm(bytes, !name.empty() && name[0] == '@', name, effects, error)) return false;
  const preview::AnmEffect* effect = preview::find_effect(effects, selector, error);
  if (!effect) return false;
  options.effect = *effect;
  for (const auto& [key, value] : settings) {
    const std::string kind = key.substr(0, 5), k = key.substr(5);
    if (k.size() != 1 || k[0] < '0' || k[0] > '9') {
      error = "--" + kind + " wants K=V with K one digit, not \"" + k + "\"";
      return false;
    }
    if (kind == "check" && k != "0") {
      error = "only check0 exists, not check" + k;
      return false;
    }
    if (!(kind == "check" ? preview::set_check(options.effect, value, error)
                          : preview::set_track(options.effect, k[0] - '0', value, error)))
      return false;
  }
  return true;
}

// What the effect gets as script_path, and the module the host would have
// loaded for it: the first in the folders the host loads filter plug-ins
// from, else the preview's own copy.
bool place_host_script(preview::Options& options, preview::ScriptPathReading reading, const std::string& fallback,
                       std::string& error) {
  std::string folder;
  if (!preview::script_path_of(preview::utf8_of_ansi(options.script_path), reading, folder, error)) return false;
  options.script_folder = preview::ansi_of_utf8(folder);
  if (options.script_folder.empty()) {
    error = "its folder's name does not fit the ANSI code page, in which the host gives it to the effect";
    return false;
  }
  if (options.script_folder.back() != '\\') options.script_folder += '\\';
  options.module_path = fallback;
  for (const std::string& dir : preview::plugin_folders(folder)) {
    const std::string m = preview::ansi_of_utf8(qiro::join_path(dir, "qiro_tonecurve.auf"));
    if (!m.empty() && exists(m)) {
      options.module_path = m;
      break;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  preview::Options options;
  const std::string here = exe_folder();
  options.script_path = here + "\\preview.lua";
  std::string demo_dir, snapshot, effect, module, reading;
  std::vector<std::pair<std::string, std::string>> settings;  // ("trackK" or "checkK", value)
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    auto setting = [&](const char* kind) {
      std::string kv;
      if (!value(kv) || kv.find('=') == std::string::npos) return false;
      settings.emplace_back(kind + kv.substr(0, kv.find('=')), kv.substr(kv.find('=') + 1));
      return true;
    };
    if (a == "--module") { if (!value(module)) return usage(); }
    else if (a == "--script") { if (!value(options.script_path)) return usage(); }
    else if (a == "--effect") { if (!value(effect)) return usage(); }
    else if (a == "--script-path") { if (!value(reading) || (reading != "own" && reading != "top")) return usage(); }
    else if (a == "--track") { if (!setting("track")) return usage(); }
    else if (a == "--check") { if (!setting("check")) return usage(); }
    else if (a == "--project") { if (!value(options.project_path)) return usage(); }
    else if (a == "--curves") { if (!value(options.curves_path)) return usage(); }
    else if (a == "--demo") { if (!value(demo_dir)) return usage(); }
    else if (a == "--snapshot") { if (!value(snapshot)) return usage(); }
    else if (!a.empty() && a[0] == '-') return usage();
    else options.picture_path = a;
  }
  if (!options.project_path.empty() && !options.curves_path.empty()) return usage();
  options.host_script = ends_with_anm(options.script_path);
  if (!options.host_script && (!effect.empty() || !settings.empty() || !reading.empty())) {
    std::fprintf(stderr, "preview: --effect, --track, --check and --script-path are for host scripts (.anm)\n");
    return 2;
  }
  if (options.host_script) {
    options.script_path = full_path(options.script_path);
    std::string error;
    const auto how = reading == "top" ? preview::ScriptPathReading::script_folder : preview::ScriptPathReading::own_folder;
    if (!open_host_script(options, effect, settings, error) ||
        !place_host_script(options, how, here + "\\qiro_tonecurve.auf", error)) {
      std::fprintf(stderr, "preview: %s: %s\n", options.script_path.c_str(), error.c_str());
      return 1;
    }
  }
  if (!module.empty()) options.module_path = module;
  else if (!options.host_script) options.module_path = here + "\\qiro_tonecurve.auf";
  // The curves travel between runs next to the picture, as a project would.
  if (options.project_path.empty() && options.curves_path.empty()) {
    options.project_path = options.picture_path.empty()
                               ? (demo_dir.empty() ? here : demo_dir) + "\\test_picture.qiro_curves"
                               : options.picture_path + ".qiro_curves";
  }

  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  int rc = 0;
  {
    preview::PreviewHost host(options);
    std::string error;
    if (!host.start(error)) {
      std::fprintf(stderr, "preview: %s\n", error.c_str());
      rc = 1;
    } else if (!snapshot.empty()) {
      // One redraw through the script, written out: for trying a script.
      // A script error was reported by that redraw.
      if (!host.last_script_error().empty()) {
        rc = 1;
      } else if (!preview::save_png(snapshot, host.rendered())) {
        std::fprintf(stderr, "preview: cannot write %s\n", snapshot.c_str());
        rc = 1;
      }
    } else if (!demo_dir.empty()) {
      if (!preview::run_demo(host, demo_dir, error)) {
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
