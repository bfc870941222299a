// A host's whole life with the module, again and again in one process:
// LoadLibrary, the exports in the SDK's order, the window docked and drawn
// on, a script reading the curve (its number once as a string), the project
// saved, UninitializePlugin and FreeLibrary. What the process holds after
// the last cycle must be what it held after the first: a runtime that keeps
// anything per load (a thread library's records, an allocation made at load
// and never freed) shows here.
#include <windows.h>

#include <cstdio>

#include "tests/wine/resource_counts/resource_counts.h"
#include "tests/wine64/cases.h"

namespace host2 {

namespace {

constexpr int kCurve = 17;
// Room for the heap to settle after the first cycle; over 999 more cycles
// it still catches a leak of 263 bytes a load.
constexpr long long kPrivateSlackBytes = 256 * 1024;

std::wstring loaded_path;
int cycles_wanted = 0;

// One host session; false when it could not run to the end.
bool one_life() {
  if (!host().load(loaded_path)) return false;
  ProjectStore fresh, saved;
  if (!host().start(fresh)) {
    CHECK_MSG("the module did not initialize and register");
    host().unload();
    return false;
  }
  host().dock(700, 560);
  reset_curve(kCurve);
  window().line(0, 55, 255, 55);
  {
    ModuleClient client(host().registered().module);
    Curve want;
    want.fill(200);
    CHECK_MSG(curve_difference(client.curve(kCurve), want));
    // A number as a long decimal string takes strtod's big-number path, with its lock.
    CHECK(client.curve_pointer("'1.7000000000000000000000000000000000001e1'") == client.curve_pointer("17"));
  }
  host().finish(saved);
  CHECK(!saved.binary.empty());
  check_no_misuse();
  // Nothing pins the module: each cycle loads it anew.
  const bool gone = GetModuleHandleW(loaded_path.c_str()) == nullptr;
  CHECK(gone);
  return gone;
}

void load_and_free() {
  using standin::growth;
  using standin::ResourceCounts;
  const ULONGLONG started = GetTickCount64();
  ResourceCounts first;
  for (int i = 0; i < cycles_wanted; ++i) {
    if (!one_life()) {
      CHECK_MSG("cycle " + std::to_string(i + 1) + " stopped");
      return;
    }
    if (i == 0) first = standin::read_counts();
  }
  const ResourceCounts last = standin::read_counts();
  std::printf("  after cycle 1: %s\n", standin::text(first).c_str());
  std::printf("  after cycle %d: %s (%.1f s)\n", cycles_wanted, standin::text(last).c_str(),
              static_cast<double>(GetTickCount64() - started) / 1000.0);
  CHECK(first.handles.value >= 0 && first.gdi.value >= 0 && first.user.value >= 0 && first.private_bytes >= 0);
  CHECK_EQ(growth(first.handles, last.handles), 0L);
  if (growth(first.handles, last.handles) > 0) CHECK_MSG("new handles: " + standin::new_handles(first, last));
  CHECK_EQ(growth(first.gdi, last.gdi), 0L);
  CHECK_EQ(growth(first.user, last.user), 0L);
  CHECK(last.private_bytes - first.private_bytes < kPrivateSlackBytes);
}

}  // namespace

int run_load_cycles(const std::wstring& module_path, int cycles) {
  loaded_path = module_path;
  cycles_wanted = cycles;
  // A host that shows dialogs of its own keeps the dialog library loaded;
  // otherwise it would come and go with the module, and this Wine's
  // comdlg32 keeps a mutex at every unload, with or without the module.
  LoadLibraryW(L"comdlg32.dll");
  std::printf("%s\n", standin::system_counters_note().c_str());
  standin::run_case(std::to_string(cycles) + "_loads_and_frees", load_and_free);
  return standin::finish();
}

}  // namespace host2
