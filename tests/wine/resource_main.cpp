// Resource checks: long runs of the host's work with the real module under
// Wine, proving that nothing it uses keeps growing.
//
//   resource_checks MODULE [DIALOG_CYCLES DRAG_MESSAGES INIT_EXIT_PAIRS]
//
// Without counts it makes the short run of the test suite;
// tools/run-resource-checks.sh gives the full ones.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/core/utf16.h"
#include "tests/wine/check/check.h"
#include "tests/wine/host_support.h"
#include "tests/wine/resource_counts/resource_counts.h"
#include "tests/wine/resource_phases.h"

int main() {
  using namespace standin;
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // Wide arguments: the build's folders may have names the ANSI code page lacks.
  const std::vector<std::string> args = qiro::utf8_arguments();
  if (args.size() != 1 && args.size() != 4) {
    std::fprintf(stderr, "usage: resource_checks MODULE [DIALOG_CYCLES DRAG_MESSAGES INIT_EXIT_PAIRS]\n");
    return 2;
  }
  module_path = args[0];
  if (args.size() == 4) {
    sizes.dialog_cycles = std::atoi(args[1].c_str());
    sizes.drag_messages = std::atoi(args[2].c_str());
    sizes.init_exit_pairs = std::atoi(args[3].c_str());
    if (sizes.dialog_cycles < 1 || sizes.drag_messages < 1 || sizes.init_exit_pairs < 1) {
      std::fprintf(stderr, "counts must be positive\n");
      return 2;
    }
  }
  with_lua = false;
  // A host that shows dialogs of its own keeps the dialog library loaded;
  // otherwise it would come and go with the module, and this Wine's printer
  // layer, loaded with it, leaves three handles behind at every unload.
  LoadLibraryW(L"comdlg32.dll");
  std::printf("%s\n", system_counters_note().c_str());

  std::string err = host.load(module_path);
  if (err.empty()) err = host.create_windows();
  if (err.empty() && host.fp.func_init(&host.fp) != TRUE) err = "func_init failed";
  if (!finish_setup(err, "qiro_res_")) return 1;

  run_case("dialog_cycles", dialog_cycles);
  run_case("mouse_drags", mouse_drags);
  run_case("init_exit_pairs", init_exit_pairs);
  run_case("module_sessions", module_sessions);

  // The dialogs moved the current folder into the run's folder.
  SetCurrentDirectoryA(temp_dir.substr(0, temp_dir.find_last_of('\\')).c_str());
  RemoveDirectoryA(temp_dir.c_str());
  DestroyWindow(host.settings);
  DestroyWindow(host.owner);
  return finish();
}
