// qiro_tonecurve_convert: curves from other tools into .tcdata files and
// back out as a 1D .cube table (convert/convert_job.h says how). Started by
// dropping one file onto it in the file manager, the Windows program gets a
// console of its own and nobody to read it, so it shows its report in a
// message box instead.
#include <cstdio>
#include <string>
#include <vector>

#include "convert/convert_job.h"

#ifdef _WIN32
#include <windows.h>

namespace {

// A console shared with no other process was made for this one: nobody
// started it from a command line (a shell keeps the console it lent).
bool console_of_its_own() {
  DWORD ids[2];
  return GetConsoleProcessList(ids, 2) == 1;
}

}  // namespace
#endif

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const qiro::ConvertReport r = qiro::run_convert(args);
#ifdef _WIN32
  if (qiro::is_dropped_file(args) && console_of_its_own()) {
    MessageBoxA(nullptr, r.text.c_str(), "qiro_tonecurve_convert",
                MB_OK | (r.exit_code == 0 ? MB_ICONINFORMATION : MB_ICONERROR));
    return r.exit_code;
  }
#endif
  std::fprintf(r.exit_code == 0 ? stdout : stderr, "%s\n", r.text.c_str());
  return r.exit_code;
}
