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
#include <objbase.h>
#include <windows.h>

#include "files/utf16.h"
#include "files/window_text.h"
#include "image/image_io.h"

namespace {

constexpr char kTitle[] = "qiro_tonecurve_convert";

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
  // The pictures of --fit and --match come through WIC, a COM library.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  qiro::ConvertSettings settings;
  settings.read_picture = &qiro::load_image;
#else
  const std::vector<std::string> args(argv + 1, argv + argc);
  const qiro::ConvertSettings settings;
#endif
  qiro::ConvertReport r = qiro::run_convert(args, settings);
#ifdef _WIN32
  if (qiro::is_dropped_file(args) && console_of_its_own()) {
    if (!r.offer.empty()) {
      // A 3D table: the nearest curves, if the user wants them once the
      // figures say how near they come.
      qiro::ConvertSettings dry = settings;
      dry.write = false;
      const qiro::ConvertReport would = qiro::run_convert(r.offer, dry);
      if (would.exit_code != 0) {
        r = would;
      } else {
        const std::string question = r.text + "\n\n" + would.text + "\n\nWrite these nearest curves?";
        if (qiro::message_box(nullptr, question, kTitle, MB_YESNO | MB_ICONQUESTION) != IDYES)
          return r.exit_code;
        r = qiro::run_convert(r.offer, settings);
      }
    }
    qiro::message_box(nullptr, r.text, kTitle, MB_OK | (r.exit_code == 0 ? MB_ICONINFORMATION : MB_ICONERROR));
    return r.exit_code;
  }
#endif
  qiro::write_text(r.exit_code == 0 ? qiro::StdStream::out : qiro::StdStream::err, r.text + "\n");
  return r.exit_code;
}
