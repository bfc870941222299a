#include "preview/command_line/command_line.h"

#include "command_line/option_table.h"
#include "files/paths.h"

namespace qiro::preview {

const char kUsage[] =
    "usage: qiro_tonecurve_preview [option]... [picture]\n"
    "  picture               PNG, BMP, JPEG, ... (default: a built-in test picture)\n"
    "  --script S.lua        run S.lua on every redraw (default: preview.lua beside the program)\n"
    "  --script FILE.anm     run an effect of a host script file, as the host would:\n"
    "    --effect NAME|N     the effect named NAME or the N-th, from 1 (default: the first)\n"
    "    --track K=V         trackK (0 to 3) set to V, within its header's range; repeatable\n"
    "    --check 0=V         check0 set to V (0 or 1)\n"
    "    --script-path own|top  what the effect gets as script_path for a file in a subfolder\n"
    "                        of script: its own folder (the default) or the script folder\n"
    "  --project FILE        the curves kept between runs (default: picture.qiro_curves)\n"
    "  --curves FILE         start from the curves in FILE and never save them\n"
    "                        (--project and --curves exclude each other)\n"
    "  --snapshot OUT        render once, write OUT and exit; its extension names the format:\n"
    "                        .png, .bmp, .jpg, .jpeg, .tif or .tiff\n"
    "  --demo OUTDIR         the scripted session: draw an S-curve, save it through the save\n"
    "                        dialog, write pictures of it to OUTDIR and exit\n"
    "  --module M.auf        load M.auf instead of the module beside the program (or the one\n"
    "                        a host script file finds)\n"
    "  --help                print this and exit\n";

namespace {

// The command line as it is read: the options of host script files are
// allowed only with one.
struct Reading {
  CommandLine& out;
  bool effect_options = false;
};

OptionResult help(Reading& r, const std::string*, std::string*) {
  r.out.help = true;
  return OptionResult::stop;
}

// An option whose value is kept as it is.
template <std::string CommandLine::*field, bool effect_option = false>
OptionResult keep(Reading& r, const std::string* value, std::string*) {
  r.out.*field = *value;
  r.effect_options |= effect_option;
  return OptionResult::next;
}

// --track K=V and --check 0=V.
template <bool track>
OptionResult setting(Reading& r, const std::string* value, std::string* error) {
  const std::string& v = *value;
  const char* name = track ? "--track" : "--check";
  r.effect_options = true;
  if (v.find('=') != 1 || v[0] < '0' || v[0] > '9') {
    *error = std::string(name) + " wants K=V with K one digit, not \"" + v + "\"";
    return OptionResult::refuse;
  }
  if (track) {
    r.out.tracks.emplace_back(v[0] - '0', v.substr(2));
  } else if (v[0] != '0') {
    *error = "only check0 exists, not check" + v.substr(0, 1);
    return OptionResult::refuse;
  } else {
    r.out.check = v.substr(2);
  }
  return OptionResult::next;
}

const Option<Reading> kOptions[] = {
    {"--help", nullptr, help},
    {"-h", nullptr, help},
    {"/?", nullptr, help},
    {"--module", "M.auf", keep<&CommandLine::module>},
    {"--script", "S.lua", keep<&CommandLine::script>},
    {"--effect", "NAME|N", keep<&CommandLine::effect, true>},
    {"--track", "K=V", setting<true>},
    {"--check", "0=V", setting<false>},
    {"--script-path", "own|top", keep<&CommandLine::script_path_reading, true>},
    {"--project", "P", keep<&CommandLine::project>},
    {"--curves", "C", keep<&CommandLine::curves>},
    {"--demo", "OUTDIR", keep<&CommandLine::demo_dir>},
    {"--snapshot", "OUT", keep<&CommandLine::snapshot>},
};

}  // namespace

bool parse_command_line(const std::vector<std::string>& args, CommandLine& out, std::string* error) {
  Reading reading{out};
  std::vector<std::string> pictures;
  const ReadResult read = read_arguments(args, kOptions, reading, &pictures, error);
  switch (read.how) {
    case ArgumentsRead::stopped:
      return true;
    case ArgumentsRead::unknown_option:
      *error = "unknown option " + read.argument;
      return false;
    case ArgumentsRead::missing_value:
      *error = read.argument + " needs a value";
      return false;
    case ArgumentsRead::refused:
      return false;
    case ArgumentsRead::all:
      break;
  }
  if (pictures.size() > 1) {
    *error = "one picture at a time, not both " + pictures[0] + " and " + pictures[1];
    return false;
  }
  if (!pictures.empty()) out.picture = pictures[0];
  out.host_script = has_extension(out.script, ".anm");
  if (reading.effect_options && !out.host_script) {
    *error = "--effect, --track, --check and --script-path are for host script files (--script FILE.anm)";
    return false;
  }
  if (!out.script_path_reading.empty() && out.script_path_reading != "own" && out.script_path_reading != "top") {
    *error = "--script-path takes own or top, not \"" + out.script_path_reading + "\"";
    return false;
  }
  if (!out.project.empty() && !out.curves.empty()) {
    *error = "--project and --curves exclude each other: --project keeps the curves in its file, "
            "--curves starts from them and never saves";
    return false;
  }
  if (!out.demo_dir.empty() && !out.snapshot.empty()) {
    *error = "--demo and --snapshot exclude each other";
    return false;
  }
  if (!out.snapshot.empty()) {
    out.snapshot_format = picture_format_of(out.snapshot);
    if (out.snapshot_format == PictureFormat::none) {
      *error = "--snapshot " + out.snapshot + ": the extension names the format, one of " + kPictureExtensions;
      return false;
    }
  }
  return true;
}

}  // namespace qiro::preview
