// A curve from another tool's file, converted by the converter's own code
// and loaded through the real load dialog into the current curve.
#include <windows.h>

#include <string>
#include <vector>

#include "convert/convert_job.h"
#include "tests/wine/cases.h"
#include "tests/wine/host_support.h"

namespace standin {

void converted_acv_curve_loads_through_the_dialog() {
  // Version 4, composite inverting, red the line from (0, 64) to (254, 191).
  const int words[] = {4, 2, 2, 255, 0, 0, 255, 2, 64, 0, 191, 254};
  std::vector<std::uint8_t> acv;
  for (int w : words) acv.push_back(static_cast<std::uint8_t>(w >> 8)), acv.push_back(static_cast<std::uint8_t>(w));
  const std::string look = temp_dir + "\\look.acv";
  write_file(look, acv);
  const qiro::ConvertReport r = qiro::run_convert({look});
  CHECK_EQ(r.exit_code, 0);
  CHECK_MSG(r.exit_code == 0 ? "" : r.text);

  select_curve(12);
  std::uint8_t* c12 = curve(12);
  fill_identity(c12);
  const std::string red = temp_dir + "\\look.red.tcdata";
  CHECK_EQ(press_with_dialogs(12007, {{DialogKind::file, IDOK, red}}), TRUE);
  std::vector<std::uint8_t> want(256);
  for (int i = 0; i < 256; ++i) want[i] = static_cast<std::uint8_t>(255 - (i < 255 ? 64 + (i + 1) / 2 : 191));
  CHECK_MSG(differ(copy_of(c12), want));
  CHECK_MSG(compare_bars(host.pixels(true), c12, BLACK));
  for (const char* n : {"look.acv", "look.master.tcdata", "look.red.tcdata", "look.green.tcdata", "look.blue.tcdata"})
    DeleteFileA((temp_dir + "\\" + n).c_str());
  select_curve(7);
}

}  // namespace standin
