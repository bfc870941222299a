// The project's curves against message 1136 in either order a host may use:
// project data loaded after the 1136 that opens the file (the order we know),
// or before it (while no file is open, or before any 1136 since func_init).
#include <windows.h>

#include <vector>

#include "tests/wine/cases.h"
#include "tests/wine/host_support.h"

namespace standin {

namespace {

// A project block whose curve n is pattern n.
std::vector<std::uint8_t> project_block() {
  std::vector<std::uint8_t> blob(PROJECT_BYTES);
  for (int n = 1; n <= 50; ++n) fill_pattern(&blob[(n - 1) * 256], 100 + n);
  return blob;
}

void load_project(std::vector<std::uint8_t>& blob) {
  CHECK_EQ(host.fp.func_project_load(&host.fp, host.editp(), blob.data(), PROJECT_BYTES), TRUE);
}

// Empty when curves 1..50 hold the block.
std::string holds_project(const std::vector<std::uint8_t>& blob) {
  const auto bank = bank_copy();
  return differ(std::vector<std::uint8_t>(bank.begin() + 256, bank.end()), blob);
}

void scribble() { fill_pattern(curve(9), 9); }

}  // namespace

void project_loaded_after_the_file_opens() {
  auto blob = project_block();
  set_editing(false);
  set_editing(true);
  load_project(blob);
  CHECK_MSG(holds_project(blob));
  set_editing(false);  // closing the file resets
  CHECK(all_identity());
  // A load while a file is open is not remembered: opening another resets.
  set_editing(true);
  load_project(blob);
  set_editing(true);
  CHECK(all_identity());
}

void project_loaded_before_the_file_opens() {
  auto blob = project_block();
  set_editing(false);
  load_project(blob);
  set_editing(true);  // the file the project belongs to
  CHECK_MSG(holds_project(blob));
  CHECK(IsWindowEnabled(host.panel()));
  set_editing(false);
  CHECK(all_identity());
  scribble();
  set_editing(true);  // a second open, without project data
  CHECK(all_identity());
  // A load while no file is open, then a 1136 that still reports none:
  // that one resets, and the next open resets as well.
  set_editing(false);
  load_project(blob);
  set_editing(false);
  CHECK(all_identity());
  scribble();
  set_editing(true);
  CHECK(all_identity());
}

// func_init again (after the class was dropped, as a new host process
// would have it), then the project before any 1136.
void project_loaded_before_any_editing_message() {
  auto blob = project_block();
  CHECK_EQ(host.fp.func_exit(&host.fp), TRUE);
  CHECK(UnregisterClassA("Qiro ToneCurve", host.module));
  host.editing = false;
  CHECK_EQ(host.fp.func_init(&host.fp), TRUE);
  CHECK(all_identity());
  load_project(blob);
  set_editing(true);
  CHECK_MSG(holds_project(blob));
  scribble();
  set_editing(true);  // only once
  CHECK(all_identity());
}

}  // namespace standin
