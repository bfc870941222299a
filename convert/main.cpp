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
#include "files/message_box.h"
#include "files/core/utf16.h"
#include "image/image_io.h"

namespace {

constexpr char kTitle[] = "qiro_tonecurve_convert";

}  // namespace
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // Wide arguments: a name outside the ANSI code page survives.
  (void)argc, (void)argv;
  const std::vector<std::string> args = qiro::utf8_arguments();
  // The pictures of --fit and --match come through WIC.
  const qiro::ImagingSession imaging;
  qiro::ConvertSettings settings;
  settings.read_picture = &qiro::load_image;
#else
  const std::vector<std::string> args(argv + 1, argv + argc);
  const qiro::ConvertSettings settings;
#endif
  qiro::ConvertReport r = qiro::run_convert(args, settings);
#ifdef _WIN32
  if (qiro::is_dropped_file(args) && qiro::console_of_its_own()) {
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
        if (!qiro::ask_yes_no(question, kTitle))
          return r.exit_code;
        r = qiro::run_convert(r.offer, settings);
      }
    }
    qiro::show_message(r.text, kTitle, r.exit_code == 0 ? qiro::MessageKind::information : qiro::MessageKind::error);
    return r.exit_code;
  }
#endif
  qiro::write_text(r.exit_code == 0 ? qiro::StdStream::out : qiro::StdStream::err, r.text + "\n");
  return r.exit_code;
}
