#include "preview/command_line.h"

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

bool parse_command_line(const std::vector<std::string>& args, CommandLine& out, std::string* error) {
  // Options that take a value, and where it goes.
  const std::pair<const char*, std::string*> valued[] = {
      {"--module", &out.module},   {"--script", &out.script},     {"--effect", &out.effect},
      {"--project", &out.project}, {"--curves", &out.curves},     {"--demo", &out.demo_dir},
      {"--snapshot", &out.snapshot}, {"--script-path", &out.script_path_reading},
  };
  bool effect_options = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h" || a == "/?") {
      out.help = true;
      return true;
    }
    std::string* into = nullptr;
    for (const auto& [name, field] : valued)
      if (a == name) into = field;
    const bool setting = a == "--track" || a == "--check";
    if (into || setting) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        *error = a + " needs a value";
        return false;
      }
      const std::string& v = args[++i];
      effect_options |= setting || a == "--effect" || a == "--script-path";
      if (into) {
        *into = v;
        continue;
      }
      const std::size_t eq = v.find('=');
      if (eq != 1 || v[0] < '0' || v[0] > '9') {
        *error = a + " wants K=V with K one digit, not \"" + v + "\"";
        return false;
      }
      if (a == "--track") {
        out.tracks.emplace_back(v[0] - '0', v.substr(2));
      } else if (v[0] != '0') {
        *error = "only check0 exists, not check" + v.substr(0, 1);
        return false;
      } else {
        out.check = v.substr(2);
      }
    } else if (!a.empty() && a[0] == '-') {
      *error = "unknown option " + a;
      return false;
    } else if (!out.picture.empty()) {
      *error = "one picture at a time, not both " + out.picture + " and " + a;
      return false;
    } else {
      out.picture = a;
    }
  }
  out.host_script = has_extension(out.script, ".anm");
  if (effect_options && !out.host_script) {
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
