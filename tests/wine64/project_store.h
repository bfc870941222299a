// A project's plug-in data and the PROJECT_FILE the host lends the module
// over it: valid only while one handler runs, blocks of at most 4096 bytes,
// reads only with the exact stored size, UTF-8 keys.
#ifndef QIRO_TESTS_WINE64_PROJECT_STORE_H
#define QIRO_TESTS_WINE64_PROJECT_STORE_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/wine64/host2_records.h"

namespace host2 {

struct ProjectStore {
  std::map<std::string, std::vector<std::uint8_t>> binary;
  std::map<std::string, std::string> strings;
  std::wstring path;  // empty: a project never saved
};

// Lends a PROJECT_FILE over the store for the lifetime of this object; a
// call through it afterwards is a misuse. One at a time.
class ProjectSession {
 public:
  explicit ProjectSession(ProjectStore& store);
  ~ProjectSession();
  ProjectSession(const ProjectSession&) = delete;
  ProjectSession& operator=(const ProjectSession&) = delete;
  ProjectFile* file() { return &record_; }

 private:
  ProjectFile record_;
};

}  // namespace host2

#endif
