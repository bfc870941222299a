// A fresh folder for each test, removed after it, and what it holds.
#ifndef QIRO_TESTS_SUPPORT_TEMP_FOLDER_H
#define QIRO_TESTS_SUPPORT_TEMP_FOLDER_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace qiro::test_support {

class TempFolder : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/qiro_test_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }

  std::string get(const std::string& name) const {
    std::ifstream f(path(name), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }

  // Every file below the folder, by its path from there, and its bytes.
  std::map<std::string, std::string> folder() const {
    std::map<std::string, std::string> m;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir_)) {
      if (!e.is_regular_file()) continue;
      const std::string name = std::filesystem::relative(e.path(), dir_).string();
      m[name] = get(name);
    }
    return m;
  }

  std::string dir_;
};

}  // namespace qiro::test_support

#endif
