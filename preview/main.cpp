// qiro_tonecurve_preview: try the module without the video editor.
//   qiro_tonecurve_preview.exe [--module M.auf] [--script S.lua] [--project P]
//                              [--demo OUTDIR | --snapshot OUT.png] [picture]
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <cstring>
#include <string>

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

int usage() {
  std::fprintf(stderr,
               "usage: qiro_tonecurve_preview [--module M.auf] [--script S.lua] [--project P]\n"
               "                              [--demo OUTDIR | --snapshot OUT.png] [picture]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  preview::Options options;
  const std::string here = exe_folder();
  options.module_path = here + "\\qiro_tonecurve.auf";
  options.script_path = here + "\\preview.lua";
  std::string demo_dir, snapshot;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (a == "--module") { if (!value(options.module_path)) return usage(); }
    else if (a == "--script") { if (!value(options.script_path)) return usage(); }
    else if (a == "--project") { if (!value(options.project_path)) return usage(); }
    else if (a == "--demo") { if (!value(demo_dir)) return usage(); }
    else if (a == "--snapshot") { if (!value(snapshot)) return usage(); }
    else if (!a.empty() && a[0] == '-') return usage();
    else options.picture_path = a;
  }
  // The curves travel between runs next to the picture, as a project would.
  if (options.project_path.empty()) {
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
      if (!host.last_script_error().empty() || !preview::save_png(snapshot, host.rendered())) {
        std::fprintf(stderr, "preview snapshot: %s\n",
                     host.last_script_error().empty() ? "cannot write the picture" : host.last_script_error().c_str());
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
    host.stop();
  }
  CoUninitialize();
  return rc;
}
