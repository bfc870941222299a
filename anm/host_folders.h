// Where a host's files sit around an effect file, as the shipped effects
// find them from obj.getinfo("script_path"). Paths are UTF-8.
#ifndef QIRO_ANM_HOST_FOLDERS_H
#define QIRO_ANM_HOST_FOLDERS_H

#include <string>
#include <vector>

namespace qiro {

// What the host may give as script_path for a file in a subfolder of its
// folder named "script": the file's own folder, or that "script" folder.
enum class ScriptPathReading { own_folder, script_folder };

// The folder given as script_path for `file`; false with a reason when the
// reading needs a "script" folder that is not there.
bool script_path_of(const std::string& file, ScriptPathReading reading, std::string& folder, std::string* error);

// The folders a host loads filter plug-ins from: from the nearest folder
// named "script" on `script_path`, its parent (the editing plug-in's
// folder), or the one above when that is named "plugins"; then that
// folder's plugins. Empty when no folder on the path is named "script".
std::vector<std::string> plugin_folders(const std::string& script_path);

}  // namespace qiro

#endif
