/*
 * Finds the script and plug-in folders of a host by climbing a path with folder_of and comparing
 * folder names.
 */
#include "anm/host_folders.h"

#include "files/paths.h"

namespace qiro {

namespace {

// Folder names compare as Windows compares them, for ASCII names.
bool is_named(const std::string& path, const char* name) { return equal_ignoring_ascii_case(name_of(path), name); }

// The path without separators after its last name.
std::string without_end_separator(const std::string& path) {
  return qiro::name_of(path).empty() ? qiro::folder_of(path) : path;
}

}  // namespace

bool script_path_of(const std::string& file, ScriptPathReading reading, std::string& folder, std::string* error) {
  // Set before any check, so after a failure `folder` holds the file's own folder.
  folder = qiro::folder_of(file);
  if (reading == ScriptPathReading::own_folder || is_named(folder, "script")) return true;
  // Looks just one level up: a file in script/a is accepted, one in script/a/b is not.
  const std::string above = qiro::folder_of(folder);
  if (is_named(above, "script")) {
    folder = above;
    return true;
  }
  *error = "is neither in a folder named script nor in one below it, so no script folder is known";
  return false;
}

std::vector<std::string> plugin_folders(const std::string& script_path) {
  // An empty name ends the climb, so a separator left at the end would stop it before the first
  // folder.
  for (std::string p = without_end_separator(script_path); !qiro::name_of(p).empty(); p = qiro::folder_of(p)) {
    if (!is_named(p, "script")) continue;
    std::string host = qiro::folder_of(p);
    const std::string above = qiro::folder_of(host);
    // For C:/app/plugins/script the host folder is C:/app.
    if (is_named(host, "plugins") && !above.empty()) host = above;
    return {host, qiro::join_path(host, "plugins")};
  }
  return {};
}

}  // namespace qiro
