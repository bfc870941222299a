// The shipped presets in the real module: their project block loads as a
// host loads a project, and a preset file comes in through the load dialog.
#include <windows.h>

#include <sstream>

#include "files/read_file.h"
#include "tests/support/preset_names.h"
#include "tests/wine/cases.h"
#include "tests/wine/host_support.h"

namespace standin {

namespace {

constexpr std::size_t kLargestPreset = 1 << 20;

// The shipped presets, in the source tree: a UTF-8 path, read through the
// wide calls, since the tree's folders may have names the ANSI code page
// lacks.
std::vector<std::uint8_t> read_preset(const std::string& name) {
  std::string bytes, error;
  if (qiro::read_file(std::string(QIRO_PRESETS_DIR) + "/" + name, kLargestPreset, &bytes, &error) != qiro::ReadStatus::ok)
    CHECK_MSG(name + ": " + error);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::vector<std::string> preset_names() {
  const std::vector<std::uint8_t> text = read_preset("formulas.txt");
  std::istringstream formulas(std::string(text.begin(), text.end()));
  return qiro::test_support::preset_names(formulas);
}

}  // namespace

void preset_block_loads_as_a_project() {
  const auto names = preset_names();
  CHECK(names.size() >= 16 && names.size() <= 50);
  auto block = read_preset("presets.qiro_curves");
  CHECK_EQ(block.size(), size_t{PROJECT_BYTES});
  if (block.size() != size_t{PROJECT_BYTES}) return;
  for (int n = 0; n <= 50; ++n) fill_pattern(curve(n), n);
  const auto spare = copy_of(curve(0));
  CHECK_EQ(host.fp.func_project_load(&host.fp, host.editp(), block.data(), PROJECT_BYTES), TRUE);
  for (size_t n = 1; n <= names.size(); ++n) {
    const std::string d = differ(copy_of(curve(static_cast<int>(n))), read_preset(names[n - 1] + ".tcdata"));
    CHECK_MSG(d.empty() ? d : "curve " + std::to_string(n) + " is not " + names[n - 1] + ": " + d);
  }
  std::vector<std::uint8_t> identity(256);
  fill_identity(identity.data());
  for (int n = static_cast<int>(names.size()) + 1; n <= 50; ++n) CHECK_MSG(differ(copy_of(curve(n)), identity));
  CHECK_MSG(differ(copy_of(curve(0)), spare));
  for (int n = 0; n <= 50; ++n) fill_identity(curve(n));
}

void preset_file_through_the_load_dialog() {
  select_curve(12);
  std::uint8_t* c12 = curve(12);
  fill_identity(c12);
  // The module's dialog takes ANSI names: the preset goes in from this run's folder.
  const auto want = read_preset("solarize.tcdata");
  CHECK_EQ(want.size(), size_t{256});
  const std::string f = temp_dir + "\\solarize.tcdata";
  write_file(f, want);
  UpdateWindow(host.panel());
  CHECK_EQ(press_with_dialogs(12007, {{DialogKind::file, IDOK, f}}), TRUE);
  CHECK_MSG(differ(copy_of(c12), want));
  CHECK_MSG(compare_bars(host.pixels(true), c12, BLACK));
  CHECK(not_held(f));
  CHECK_MSG(differ(read_file(f), want));  // read, never written
  DeleteFileA(f.c_str());
  fill_identity(c12);
  select_curve(7);
}

}  // namespace standin
