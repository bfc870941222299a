// qiro_tonecurve_convert: curves from other tools into .tcdata files and
// back out as a 1D .cube table (convert/convert_job.h says how). Started by
// dropping one file onto it in the file manager, the Windows program gets a
// console of its own and nobody to read it, so it shows its report in a
// message box instead.
#include <string>
#include <vector>

#include "convert/convert_job.h"
#include "files/console_text.h"

#ifdef _WIN32
#include <windows.h>

#include "files/utf16.h"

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
#ifdef _WIN32
  // Wide arguments: a name outside the ANSI code page survives.
  (void)argc, (void)argv;
  const std::vector<std::string> args = qiro::utf8_arguments();
#else
  const std::vector<std::string> args(argv + 1, argv + argc);
#endif
  const qiro::ConvertReport r = qiro::run_convert(args);
#ifdef _WIN32
  if (qiro::is_dropped_file(args) && console_of_its_own()) {
    MessageBoxW(nullptr, qiro::to_utf16(r.text).c_str(), L"qiro_tonecurve_convert",
                MB_OK | (r.exit_code == 0 ? MB_ICONINFORMATION : MB_ICONERROR));
    return r.exit_code;
  }
#endif
  qiro::write_text(r.exit_code == 0 ? qiro::StdStream::out : qiro::StdStream::err, r.text + "\n");
  return r.exit_code;
}
