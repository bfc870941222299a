// Any bytes as a .cube file. Accepted tables must give curves that a written
// table reads back to unchanged; the program must write exactly those curves
// or nothing.
#include <cstdint>
#include <vector>

#include "curve_formats/cube_lut.h"
#include "fuzz/convert_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto copy = qiro_fuzz::exact_copy(data, size);
  qiro::Curve256 rgb[3];
  std::string error;
  const bool ok = qiro::parse_cube(reinterpret_cast<const char*>(copy.get()), size, rgb, &error);
  FUZZ_CHECK(ok == error.empty(), "an error without a message, or a message with success");
  FUZZ_CHECK(error.find('\n') == std::string::npos, "an error of more than one line");
  std::vector<std::pair<std::string, qiro::Curve256>> want;
  if (ok) {
    const std::string text = qiro::write_cube(rgb, "fuzz");
    qiro::Curve256 back[3];
    std::string again;
    FUZZ_CHECK(qiro::parse_cube(text.data(), text.size(), back, &again), "a written table is refused");
    for (int k = 0; k < 3; ++k) FUZZ_CHECK(back[k] == rgb[k], "a written table reads back otherwise");
    want = {{"look.red.tcdata", rgb[0]}, {"look.green.tcdata", rgb[1]}, {"look.blue.tcdata", rgb[2]}};
  }
  qiro_fuzz::check_program(data, size, "look.cube", want);
  return 0;
}
