// The preview's command line, read without Windows (tested natively): every
// option, the ones that exclude each other, and the usage that lists them.
#ifndef QIRO_PREVIEW_COMMAND_LINE_H
#define QIRO_PREVIEW_COMMAND_LINE_H

#include <string>
#include <utility>
#include <vector>

#include "picture/picture_format.h"

namespace qiro::preview {

struct CommandLine {
  bool help = false;     // --help: print the usage and exit 0
  std::string module;    // --module: the module to load instead of the usual one
  std::string script;    // --script: empty for preview.lua beside the program
  bool host_script = false;  // script names a host script file (.anm)
  std::string effect;    // --effect NAME|N
  std::vector<std::pair<int, std::string>> tracks;  // --track K=V, in order
  std::string check;     // --check 0=V: V, or empty
  std::string script_path_reading;  // --script-path own|top, or empty for own
  std::string project;   // --project
  std::string curves;    // --curves
  std::string demo_dir;  // --demo
  std::string snapshot;  // --snapshot
  PictureFormat snapshot_format = PictureFormat::none;
  std::string picture;
};

// The usage, one option a line, as --help prints it.
extern const char kUsage[];

// The arguments after the program's name (UTF-8). False with one line that
// says what is wrong; `out` then holds what was read so far.
bool parse_command_line(const std::vector<std::string>& args, CommandLine& out, std::string* error);

}  // namespace qiro::preview

#endif
