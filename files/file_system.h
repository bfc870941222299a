// Where files are, and removing one, by UTF-8 paths: for the programs
// (converter, preview, tools), on Windows through the wide-character calls.
#ifndef QIRO_FILES_FILE_SYSTEM_H
#define QIRO_FILES_FILE_SYSTEM_H

#include <string>

namespace qiro {

// `path` as the system resolves it against the current folder, whole;
// false with the reason when it cannot.
bool full_path(const std::string& path, std::string* full, std::string* error);
// The folder the running program's file is in.
std::string program_folder();
// Removes the file `path`. Nothing of that name is no error; false with
// the reason when something is there and stays (a folder, a file in use).
bool remove_file(const std::string& path, std::string* error);

}  // namespace qiro

#endif
