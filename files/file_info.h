// What a path names, asked of the system without opening it for reading:
// whether something is there, a folder or a file and its size, and the
// file's identity, which tells two names of one file apart from two files.
#ifndef QIRO_FILES_FILE_INFO_H
#define QIRO_FILES_FILE_INFO_H

#include <string>

namespace qiro {

struct FileInfo {
  bool exists = false;
  bool folder = false;
  unsigned long long size = 0;
  // Volume serial number and file index on Windows, device and inode elsewhere.
  unsigned long long volume = 0, index = 0;
};

// What is at `path` (UTF-8). Nothing there is an answer (exists false), not
// an error; false with the system's reason when it cannot be asked.
bool file_info(const std::string& path, FileInfo* info, std::string* error);

// One file under both names: a hard link, another spelling of its path, the
// same name twice.
inline bool same_file(const FileInfo& a, const FileInfo& b) {
  return a.exists && b.exists && a.volume == b.volume && a.index == b.index;
}

}  // namespace qiro

#endif
