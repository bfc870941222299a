// Writing files whole, all of them or none: every file goes to a new
// temporary name beside its target first; only when all are written does
// each target, after its old content is kept under a new name, get its new
// content by a rename. If any step fails, every target is put back as it
// was (the kept copies renamed back, new targets removed) and nothing of
// the run is left. Paths are UTF-8.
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
// what failed, and either that nothing was changed or, when putting a
// target back failed as well, which targets are changed and where each
// one's old content is.
bool replace_files(const std::vector<OutputFile>& files, std::string* error);

// The name of the temporary (new content) or the kept copy (old content)
// for `target` at the given attempt: unique to this process, and the next
// attempt's name when a file already has it.
std::string temporary_name(const std::string& target, int attempt);
std::string kept_name(const std::string& target, int attempt);

// The steps replace_files is made of, on the real file system by default;
// tests replace one to make it fail.
class FileSteps {
 public:
  virtual ~FileSteps() = default;
  // What has the name now; `unknown` when the system cannot tell, with its
  // reason in `error`.
  enum class Kind { absent, file, other, unknown };
  virtual Kind kind(const std::string& path, std::string* error);
  // Creates `path` only if nothing has that name; `exists` tells that case.
  virtual bool write_new(const std::string& path, const std::string& bytes, bool* exists, std::string* error);
  // Renames `from` to `to` only if nothing has that name.
  virtual bool rename_new(const std::string& from, const std::string& to, bool* exists, std::string* error);
  // Renames `from` over `to`.
  virtual bool rename_over(const std::string& from, const std::string& to, std::string* error);
  virtual bool remove(const std::string& path, std::string* error);
};

bool replace_files(const std::vector<OutputFile>& files, std::string* error, FileSteps& steps);

}  // namespace qiro

#endif
