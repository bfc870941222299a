// Reading a whole file at once, by its UTF-8 path.
#ifndef QIRO_FILES_READ_FILE_H
#define QIRO_FILES_READ_FILE_H

#include <cstddef>
#include <string>

namespace qiro {

enum class ReadStatus {
  ok,         // `bytes` holds the whole file
  missing,    // nothing of that name, or its folder is missing
  too_large,  // more than `limit` bytes; `bytes` is left empty
  failed,     // cannot be opened or read (a folder, a file held locked, ...)
};

// The whole regular file `path`, if it holds at most `limit` bytes. Unless
// ok, `error` gets the reason in the system's words (for too_large, the
// limit).
ReadStatus read_file(const std::string& path, std::size_t limit, std::string* bytes, std::string* error);

}  // namespace qiro

#endif
