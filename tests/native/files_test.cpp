// The files library natively: path names split and joined, files read whole.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/file_info.h"
#include "files/paths.h"
#include "files/read_file.h"

namespace qiro {
namespace {

struct PathCase {
  const char* path;
  const char* folder;
  const char* name;
};

class PathNames : public testing::TestWithParam<PathCase> {};

TEST_P(PathNames, SplitAtTheLastSeparatorAndJoinBack) {
  const PathCase& c = GetParam();
  EXPECT_EQ(folder_of(c.path), c.folder);
  EXPECT_EQ(name_of(c.path), c.name);
  if (*c.name) {
    EXPECT_EQ(join_path(folder_of(c.path), name_of(c.path)), c.path);
  }
}

// UTF-8 names whose bytes would hold 0x5C in Shift_JIS stay whole.
INSTANTIATE_TEST_SUITE_P(Paths, PathNames,
                         testing::Values(PathCase{"look.acv", "", "look.acv"},
                                         PathCase{"/tmp/look.acv", "/tmp", "look.acv"},
                                         PathCase{"/look.acv", "/", "look.acv"},
                                         PathCase{"a//b/c.cube", "a//b", "c.cube"},
                                         PathCase{"dir/", "dir", ""},
                                         PathCase{"/tmp/\xE3\x82\xBD.acv", "/tmp", "\xE3\x82\xBD.acv"},
                                         PathCase{"\xE8\xA1\xA8\xE7\xA4\xBA/x.cube", "\xE8\xA1\xA8\xE7\xA4\xBA",
                                                  "x.cube"}));

TEST(JoinPath, OneSeparatorAndNameAloneWithoutAFolder) {
  EXPECT_EQ(join_path("", "a.tcdata"), "a.tcdata");
  EXPECT_EQ(join_path("out", "a.tcdata"), "out/a.tcdata");
  EXPECT_EQ(join_path("out/", "a.tcdata"), "out/a.tcdata");
}

class ReadFile : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/qiro_files_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(ReadFile, WholeFileOrWhyNot) {
  const std::string file = dir_ + "/six", folder = dir_ + "/sub";
  std::ofstream(file, std::ios::binary) << std::string("ab\0cd\n", 6);
  std::filesystem::create_directory(folder);
  std::string bytes = "old", error;
  EXPECT_EQ(read_file(file, 6, &bytes, &error), ReadStatus::ok);
  EXPECT_EQ(bytes, std::string("ab\0cd\n", 6));
  EXPECT_EQ(read_file(file, 5, &bytes, &error), ReadStatus::too_large);
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(read_file(dir_ + "/none", 6, &bytes, &error), ReadStatus::missing);
  EXPECT_EQ(read_file(dir_ + "/none/x", 6, &bytes, &error), ReadStatus::missing);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(read_file(folder, 6, &bytes, &error), ReadStatus::failed);
  EXPECT_EQ(error, "it is a folder");
}

// The same file under two names is told apart from two files with the same bytes.
TEST_F(ReadFile, FileInfoKnowsFoldersSizesAndOneFileUnderTwoNames) {
  const std::string file = dir_ + "/pic.png", link = dir_ + "/link.png", copy = dir_ + "/copy.png";
  std::ofstream(file, std::ios::binary) << "1234";
  std::ofstream(copy, std::ios::binary) << "1234";
  std::filesystem::create_hard_link(file, link);
  FileInfo a, b, c, folder, none;
  std::string error;
  ASSERT_TRUE(file_info(file, &a, &error) && file_info(link, &b, &error) && file_info(copy, &c, &error));
  ASSERT_TRUE(file_info(dir_, &folder, &error) && file_info(dir_ + "/none/x", &none, &error));
  EXPECT_TRUE(a.exists && !a.folder && a.size == 4);
  EXPECT_TRUE(folder.exists && folder.folder);
  EXPECT_FALSE(none.exists);
  EXPECT_TRUE(same_file(a, b));
  EXPECT_TRUE(same_file(a, a));
  EXPECT_FALSE(same_file(a, c));
  EXPECT_FALSE(same_file(none, none));
}

}  // namespace
}  // namespace qiro
