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
#include <objbase.h>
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
#ifdef _WIN32
  // The pictures of --fit and --match come through WIC, a COM library.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
#endif
  qiro::ConvertReport r = qiro::run_convert(args);
#ifdef _WIN32
  if (qiro::is_dropped_file(args) && console_of_its_own()) {
    if (!r.offer.empty()) {
      // A 3D table: the nearest curves, if the user wants them once the
      // figures say how near they come.
      qiro::ConvertSettings dry;
      dry.write = false;
      const qiro::ConvertReport would = qiro::run_convert(r.offer, dry);
      if (would.exit_code != 0) {
        r = would;
      } else {
        const std::string question = r.text + "\n\n" + would.text + "\n\nWrite these nearest curves?";
        if (MessageBoxA(nullptr, question.c_str(), "qiro_tonecurve_convert", MB_YESNO | MB_ICONQUESTION) != IDYES)
          return r.exit_code;
        r = qiro::run_convert(r.offer);
      }
    }
    MessageBoxA(nullptr, r.text.c_str(), "qiro_tonecurve_convert",
                MB_OK | (r.exit_code == 0 ? MB_ICONINFORMATION : MB_ICONERROR));
    return r.exit_code;
  }
#endif
  std::fprintf(r.exit_code == 0 ? stdout : stderr, "%s\n", r.text.c_str());
  return r.exit_code;
}
