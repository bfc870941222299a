// qiro_tonecurve_preview: try the module without the video editor.
// The options are in command_line.cpp (`--help` prints them). Paths are
// UTF-8 from the wide command line on; files go through the files library.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "anm/anm_script.h"
#include "anm/host_folders.h"
#include "files/console_text.h"
#include "files/file_info.h"
#include "files/file_system.h"
#include "files/paths.h"
#include "files/read_file.h"
#include "files/core/utf16.h"
#include "image/image_io.h"
#include "preview/command_line/command_line.h"
#include "preview/demo_session.h"
#include "preview/message_pump.h"
#include "preview/preview_host.h"

namespace {

// The code page the host reads its script files in.
constexpr unsigned kShiftJis = 932;

void say(const std::string& line) { qiro::write_text(qiro::StdStream::err, "preview: " + line + "\n"); }

// The full path, or the path as given when the system cannot make one:
// then opening it says what is wrong.
std::string full_path(const std::string& path) {
  std::string full, ignored;
  return qiro::full_path(path, &full, &ignored) ? full : path;
}

bool is_file(const std::string& path) {
  qiro::FileInfo info;
  std::string ignored;
  return qiro::file_info(path, &info, &ignored) && info.exists && !info.folder;
}

// The host's header texts are Shift_JIS; the preview compares and shows
// them as UTF-8, so a Japanese --effect name matches under any code page.
std::string from_shift_jis(const std::string& bytes) {
  return qiro::code_page_to_utf8(kShiftJis, bytes);
}

// The effect to run from a host script file, with the user's values for
// its controls; false with a reason that names what is wrong.
bool open_host_script(qiro::preview::Options& options, const qiro::preview::CommandLine& args, std::string* error) {
  std::string bytes;
  if (qiro::read_file(options.script_path, qiro::preview::MAX_SCRIPT_BYTES, &bytes, error) != qiro::ReadStatus::ok) {
    *error = "cannot read the file (" + *error + ")";
    return false;
  }
  const std::string name = qiro::stem_of(options.script_path);
  std::vector<qiro::AnmEffect> effects;
  if (!qiro::parse_anm(bytes, !name.empty() && name[0] == '@', name, effects, error)) return false;
  for (qiro::AnmEffect& e : effects) {
    if (e.name != name) e.name = from_shift_jis(e.name);  // the file's own name is UTF-8 already
    for (qiro::AnmTrack& t : e.track) t.name = from_shift_jis(t.name);
    e.check.name = from_shift_jis(e.check.name);
  }
  const qiro::AnmEffect* effect = qiro::find_effect(effects, args.effect, error);
  if (!effect) return false;
  options.effect = *effect;
  for (const auto& [k, value] : args.tracks)
    if (!qiro::set_track(options.effect, k, value, error)) return false;
  return args.check.empty() || qiro::set_check(options.effect, args.check, error);
}

// What the effect gets as script_path, and the module the host would have
// loaded for it: the first in the folders the host loads filter plug-ins
// from, else the preview's own copy. The host hands script_path over in the
// ANSI code page; a folder beyond it could not run the file in the host, so
// it is refused here too.
bool place_host_script(qiro::preview::Options& options, qiro::ScriptPathReading reading, const std::string& fallback,
                       std::string* error) {
  std::string folder;
  if (!qiro::script_path_of(options.script_path, reading, folder, error)) return false;
  if (folder.empty() || folder.back() != '\\') folder += '\\';  // on UTF-8, where 0x5C is only ever '\\'
  if (!qiro::utf8_to_code_page(CP_ACP, folder, &options.script_folder)) {
    *error = "its folder's name has characters the ANSI code page (" + std::to_string(GetACP()) +
            ") cannot hold, in which the host gives it to the effect; move it to a folder named in that code page";
    return false;
  }
  options.module_path = fallback;
  for (const std::string& dir : qiro::plugin_folders(folder)) {
    const std::string m = qiro::join_path(dir, "qiro_tonecurve.auf");
    if (is_file(m)) {
      options.module_path = m;
      break;
    }
  }
  return true;
}

// An output must not be any of the run's inputs under any name: compared by
// the files' identities, never by their names. False with the message.
bool output_is_no_input(const std::string& what, const std::string& output,
                        const std::vector<std::pair<std::string, std::string>>& inputs, std::string* error) {
  qiro::FileInfo out;
  if (output.empty() || !qiro::file_info(output, &out, error) || !out.exists) return true;
  for (const auto& [role, path] : inputs) {
    qiro::FileInfo in;
    std::string ignored;
    if (path.empty() || !qiro::file_info(path, &in, &ignored) || !qiro::same_file(in, out)) continue;
    *error = what + " " + output + " is the same file as the " + role + (path == output ? "" : " " + path) +
            "; nothing was written";
    return false;
  }
  return true;
}

}  // namespace

int main() {
  qiro::preview::CommandLine args;
  std::string error;
  if (!qiro::preview::parse_command_line(qiro::utf8_arguments(), args, &error)) {
    say(error + " (--help lists the options)");
    return 2;
  }
  if (args.help) {
    qiro::write_text(qiro::StdStream::out, qiro::preview::kUsage);
    return 0;
  }
  qiro::preview::Options options;
  const std::string here = qiro::program_folder();
  options.script_path = args.script.empty() ? here + "\\preview.lua" : args.script;
  options.host_script = args.host_script;
  options.picture_path = args.picture;
  options.project_path = args.project;
  options.curves_path = args.curves;
  // A snapshot only reads the curves: it writes its picture and nothing else.
  options.save_project = args.snapshot.empty();
  if (options.host_script) {
    options.script_path = full_path(options.script_path);
    const auto how = args.script_path_reading == "top" ? qiro::ScriptPathReading::script_folder
                                                       : qiro::ScriptPathReading::own_folder;
    if (!open_host_script(options, args, &error) ||
        !place_host_script(options, how, here + "\\qiro_tonecurve.auf", &error)) {
      say(options.script_path + ": " + error);
      return 1;
    }
  }
  if (!args.module.empty()) options.module_path = args.module;
  else if (!options.host_script) options.module_path = here + "\\qiro_tonecurve.auf";
  // Full, so the module loads from that file and from no folder the system would search.
  options.module_path = full_path(options.module_path);
  // The curves travel between runs next to the picture, as a project would.
  if (options.project_path.empty() && options.curves_path.empty()) {
    options.project_path = options.picture_path.empty()
                               ? (args.demo_dir.empty() ? here : args.demo_dir) + "\\test_picture.qiro_curves"
                               : options.picture_path + ".qiro_curves";
    options.project_named = false;
  }
  std::vector<std::pair<std::string, std::string>> inputs = {
      {"picture", options.picture_path}, {"script", options.script_path}, {"curves file", options.curves_path},
      {"module", options.module_path}};
  // The project is written only when no snapshot is made, and then it is an output too.
  bool outputs_ok = options.save_project ? output_is_no_input("the project", options.project_path, inputs, &error) : true;
  inputs.emplace_back("project", options.project_path);
  outputs_ok = outputs_ok && output_is_no_input("--snapshot", args.snapshot, inputs, &error);
  if (!outputs_ok) {
    say(error);
    return 1;
  }

  const qiro::ImagingSession imaging;
  int rc = 0;
  {
    qiro::preview::PreviewHost host(options);
    if (!host.start(&error)) {
      say(error);
      rc = 1;
    } else if (!args.snapshot.empty()) {
      // One redraw through the script, written out: for trying a script.
      // A script error was reported by that redraw.
      if (!host.last_script_error().empty()) {
        rc = 1;
      } else if (!qiro::save_picture(args.snapshot, args.snapshot_format, host.rendered(), &error)) {
        say("snapshot " + error);
        rc = 1;
      }
    } else if (!args.demo_dir.empty()) {
      if (!qiro::preview::run_demo(host, args.demo_dir, &error)) {
        say("demo: " + error);
        rc = 1;
      }
    } else {
      qiro::preview::pump_messages(qiro::preview::Pump::until_quit);
    }
    if (!host.stop(&error)) {
      say(error);
      rc = 1;
    }
  }
  return rc;
}
