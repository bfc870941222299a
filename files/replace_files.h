// Writing files whole so that a failure leaves the folder as it was: every
// file goes to a new temporary name beside its target first, and only when
// all are written does each replace its target by one rename. Paths are
// UTF-8.
#ifndef QIRO_FILES_REPLACE_FILES_H
#define QIRO_FILES_REPLACE_FILES_H

#include <string>
#include <vector>

namespace qiro {

struct OutputFile {
  std::string path;
  std::string bytes;
};

// True when every file was written. Otherwise `error` says which file and
// what failed, and no temporary file is left behind; only a rename failing
// after others succeeded (which the checks before make unlikely) leaves the
// earlier targets replaced.
bool replace_files(const std::vector<OutputFile>& files, std::string* error);

// The name of the temporary for `target` at the given attempt: unique to
// this process, and the next attempt's name when a file already has it.
std::string temporary_name(const std::string& target, int attempt);

}  // namespace qiro

#endif
