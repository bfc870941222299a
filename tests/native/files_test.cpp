// The files library natively: path names split and joined, files read whole.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "files/file_info.h"
#include "files/file_system.h"
#include "files/paths.h"
#include "files/read_file.h"
#include "files/core/replace_files.h"
#include "tests/support/temp_folder.h"

namespace qiro {
namespace {

struct PathCase {
  const char* path;
  const char* folder;
  const char* name;
  const char* stem;
  const char* extension;
};

class PathNames : public testing::TestWithParam<PathCase> {};

TEST_P(PathNames, SplitAtTheLastSeparatorAndJoinBack) {
  const PathCase& c = GetParam();
  EXPECT_EQ(folder_of(c.path), c.folder);
  EXPECT_EQ(name_of(c.path), c.name);
  EXPECT_EQ(stem_of(c.path), c.stem);
  EXPECT_EQ(extension_of(c.path), c.extension);
  if (*c.name) {
    EXPECT_EQ(join_path(folder_of(c.path), name_of(c.path)), c.path);
  }
}

// UTF-8 names whose bytes would hold 0x5C in Shift_JIS stay whole.
INSTANTIATE_TEST_SUITE_P(Paths, PathNames,
                         testing::Values(PathCase{"look.acv", "", "look.acv", "look", ".acv"},
                                         PathCase{"/tmp/look.acv", "/tmp", "look.acv", "look", ".acv"},
                                         PathCase{"/look.acv", "/", "look.acv", "look", ".acv"},
                                         PathCase{"a//b/c.cube", "a//b", "c.cube", "c", ".cube"},
                                         PathCase{"dir/", "dir", "", "", ""},
                                         PathCase{"v1.2/notes", "v1.2", "notes", "notes", ""},
                                         PathCase{"a/x.tar.CUBE", "a", "x.tar.CUBE", "x.tar", ".CUBE"},
                                         PathCase{"a/.cube", "a", ".cube", "", ".cube"},
                                         PathCase{"/tmp/\xE3\x82\xBD.acv", "/tmp", "\xE3\x82\xBD.acv", "\xE3\x82\xBD",
                                                  ".acv"},
                                         PathCase{"\xE8\xA1\xA8\xE7\xA4\xBA/x.cube", "\xE8\xA1\xA8\xE7\xA4\xBA",
                                                  "x.cube", "x", ".cube"}));

TEST(AsciiCase, FoldsOnlyAsciiLetters) {
  EXPECT_TRUE(equal_ignoring_ascii_case("Look.CUBE", "look.cube"));
  EXPECT_FALSE(equal_ignoring_ascii_case("look.cube", "look.cub"));
  EXPECT_FALSE(equal_ignoring_ascii_case("[", "{"));  // next to the letters, 0x20 apart
  EXPECT_FALSE(equal_ignoring_ascii_case("\xC3\x89", "\xC3\xA9"));  // É and é stay apart
  EXPECT_TRUE(has_extension("dir.acv/LOOK.Acv", ".acv"));
  EXPECT_FALSE(has_extension("dir.acv/look", ".acv"));
  EXPECT_FALSE(has_extension("look.acv.txt", ".acv"));
}

TEST(JoinPath, OneSeparatorAndNameAloneWithoutAFolder) {
  EXPECT_EQ(join_path("", "a.tcdata"), "a.tcdata");
  EXPECT_EQ(join_path("out", "a.tcdata"), "out/a.tcdata");
  EXPECT_EQ(join_path("out/", "a.tcdata"), "out/a.tcdata");
}

using InAFolder = test_support::TempFolder;

using ReadFile = InAFolder;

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

// The real steps, but one of them fails: the `nth` call (from 1) of `step`,
// and with `also_restore` the putting back of the first target too.
class FailingSteps : public FileSteps {
 public:
  enum class Step { write_new, keep, put };
  FailingSteps(Step step, int nth, const std::string& first_target, bool also_restore)
      : step_(step), nth_(nth), first_(first_target), also_restore_(also_restore) {}

  bool write_new(const std::string& p, const std::string& bytes, bool* exists, std::string* error) override {
    if (step_ == Step::write_new && ++calls_ == nth_) return *exists = false, *error = "planted", false;
    return FileSteps::write_new(p, bytes, exists, error);
  }
  bool rename_new(const std::string& from, const std::string& to, bool* exists, std::string* error) override {
    if (step_ == Step::keep && ++calls_ == nth_) return *exists = false, *error = "planted", false;
    return FileSteps::rename_new(from, to, exists, error);
  }
  bool rename_over(const std::string& from, const std::string& to, std::string* error) override {
    const bool restoring = from.size() > 4 && from.compare(from.size() - 4, 4, ".old") == 0;
    if (restoring && also_restore_ && to == first_) return *error = "planted too", false;
    if (!restoring && step_ == Step::put && ++calls_ == nth_) return *error = "planted", false;
    return FileSteps::rename_over(from, to, error);
  }

 private:
  Step step_;
  int nth_;
  std::string first_;
  bool also_restore_;
  int calls_ = 0;
};

struct FailingStep {
  const char* name;
  FailingSteps::Step step;
  int nth;
};

class ReplaceFiles : public InAFolder, public testing::WithParamInterface<FailingStep> {
 protected:
  // a and c exist, b is new.
  void SetUp() override {
    InAFolder::SetUp();
    put("a", "old a");
    put("c", "old c");
  }
  std::vector<OutputFile> outputs() const { return {{path("a"), "new a"}, {path("b"), "new b"}, {path("c"), "new c"}}; }
};

TEST_F(ReplaceFiles, AllOfThemWhenNothingFails) {
  std::string error;
  ASSERT_TRUE(replace_files(outputs(), &error)) << error;
  EXPECT_EQ(folder(), (std::map<std::string, std::string>{{"a", "new a"}, {"b", "new b"}, {"c", "new c"}}));
}

TEST_P(ReplaceFiles, NoneOfThemWhenAStepFails) {
  const auto before = folder();
  FailingSteps steps(GetParam().step, GetParam().nth, path("a"), false);
  std::string error;
  EXPECT_FALSE(replace_files(outputs(), &error, steps));
  EXPECT_NE(error.find(path("c") + ": cannot "), std::string::npos) << error;
  EXPECT_NE(error.find("planted"), std::string::npos) << error;
  EXPECT_NE(error.find("; nothing was changed"), std::string::npos) << error;
  EXPECT_EQ(folder(), before);
}

// The last target fails at each step; a and b are replaced by then where
// the step comes after their own.
INSTANTIATE_TEST_SUITE_P(Steps, ReplaceFiles,
                         testing::Values(FailingStep{"writing_the_last", FailingSteps::Step::write_new, 3},
                                         FailingStep{"keeping_the_last", FailingSteps::Step::keep, 2},
                                         FailingStep{"putting_the_last", FailingSteps::Step::put, 3}),
                         [](const testing::TestParamInfo<FailingStep>& i) { return std::string(i.param.name); });

// Putting a back fails too: the message names a and where its old content
// is, and does not claim that nothing changed; b is removed again.
TEST_F(ReplaceFiles, AFailedRestoreNamesWhatChangedAndWhereTheOldContentIs) {
  FailingSteps steps(FailingSteps::Step::put, 3, path("a"), true);
  std::string error;
  EXPECT_FALSE(replace_files(outputs(), &error, steps));
  EXPECT_EQ(error.find("nothing was changed"), std::string::npos) << error;
  const std::string kept = kept_name(path("a"), 0);
  EXPECT_NE(error.find(path("a") + " is changed, its old content is in " + kept), std::string::npos) << error;
  const auto now = folder();
  EXPECT_EQ(now, (std::map<std::string, std::string>{{"a", "new a"}, {name_of(kept), "old a"}, {"c", "old c"}}));
}

// The same file under two names is told apart from two files with the same bytes.
TEST_F(ReadFile, FileInfoKnowsFoldersSizesAndOneFileUnderTwoNames) {
  const std::string file = dir_ + "/pic.png", link = dir_ + "/link.png", copy = dir_ + "/copy.png";
  std::ofstream(file, std::ios::binary) << "1234";
  std::ofstream(copy, std::ios::binary) << "1234";
  std::filesystem::create_hard_link(file, link);
  FileInfo a, b, c, respelt, folder, none;
  std::string error;
  ASSERT_TRUE(file_info(file, &a, &error) && file_info(link, &b, &error) && file_info(copy, &c, &error));
  ASSERT_TRUE(file_info(dir_ + "/./pic.png", &respelt, &error));
  ASSERT_TRUE(file_info(dir_, &folder, &error) && file_info(dir_ + "/none/x", &none, &error));
  EXPECT_TRUE(a.exists && !a.folder && a.size == 4);
  EXPECT_TRUE(folder.exists && folder.folder);
  EXPECT_FALSE(none.exists);
  EXPECT_TRUE(same_file(a, b));
  EXPECT_TRUE(same_file(a, respelt));
  EXPECT_FALSE(same_file(a, c));
  EXPECT_FALSE(same_file(none, none));
}

TEST_F(ReadFile, FullPathsTheProgramsFolderAndRemovingAFile) {
  std::string full, error;
  ASSERT_TRUE(full_path("look.acv", &full, &error)) << error;
  EXPECT_EQ(full, join_path(std::filesystem::current_path().string(), "look.acv"));
  FileInfo program;
  ASSERT_TRUE(file_info(join_path(program_folder(), "files_test"), &program, &error) && program.exists);

  const std::string file = dir_ + "/gone.tcdata";
  std::ofstream(file) << "x";
  EXPECT_TRUE(remove_file(file, &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(remove_file(file, &error)) << "nothing of that name is no error";
  EXPECT_FALSE(remove_file(dir_, &error));  // a folder stays, with the reason
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(dir_));
}

}  // namespace
}  // namespace qiro
