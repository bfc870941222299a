// qiro_tonecurve_convert's work on real files in a folder of each test's own:
// what it writes, and that a bad input or a failed write leaves the folder
// exactly as it was.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "convert/convert_job.h"
#include "curve_formats/cube_lut.h"
#include "files/paths.h"
#include "files/replace_files.h"

namespace qiro {
namespace {

namespace fs = std::filesystem;

std::string bytes_of(std::initializer_list<int> words) {
  std::string b;
  for (int w : words) b += static_cast<char>(w >> 8), b += static_cast<char>(w & 255);
  return b;
}

std::string curve_bytes(int (*f)(int)) {
  std::string s(256, '\0');
  for (int i = 0; i < 256; ++i) s[i] = static_cast<char>(f(i));
  return s;
}

// Version 4, four curves: the composite inverts, red is the line from
// (0, 64) to (254, 191) (half levels, going up), green the identity, blue
// flat at 10.
const std::string kLook = bytes_of({4, 4, 2, 255, 0, 0, 255, 2, 64, 0, 191, 254, 2, 0, 0, 255, 255, 2, 10, 0, 10,
                                    255});

class ConvertJob : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/qiro_convert_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override { fs::remove_all(dir_); }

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

  // Every file of the folder and its bytes.
  std::map<std::string, std::string> folder() const {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::recursive_directory_iterator(dir_))
      if (e.is_regular_file()) m[e.path().string()] = get(fs::relative(e.path(), dir_).string());
    return m;
  }

  std::string dir_;
};

TEST_F(ConvertJob, AcvGivesMasterAndEachChannelThenTheComposite) {
  put("look.acv", kLook);
  const ConvertReport r = run_convert({path("look.acv")});
  ASSERT_EQ(r.exit_code, 0) << r.text;
  EXPECT_EQ(get("look.master.tcdata"), curve_bytes([](int i) { return 255 - i; }));
  EXPECT_EQ(get("look.red.tcdata"), curve_bytes([](int i) { return 255 - (i < 255 ? 64 + (i + 1) / 2 : 191); }));
  EXPECT_EQ(get("look.green.tcdata"), curve_bytes([](int i) { return 255 - i; }));
  EXPECT_EQ(get("look.blue.tcdata"), curve_bytes([](int) { return 245; }));
  EXPECT_EQ(folder().size(), 5u);  // no temporary left
  for (const char* n : {"look.master.tcdata", "look.red.tcdata", "look.green.tcdata", "look.blue.tcdata"})
    EXPECT_NE(r.text.find(path(n)), std::string::npos) << r.text;
}

TEST_F(ConvertJob, CompositeAloneServesAllThreeAndOutdirIsUsed) {
  put("Flat.ACV", bytes_of({1, 1, 3, 0, 0, 128, 128, 255, 255}));
  fs::create_directory(path("out"));
  const ConvertReport r = run_convert({"--no-dialog", path("Flat.ACV"), path("out")});
  ASSERT_EQ(r.exit_code, 0) << r.text;
  const std::string identity = curve_bytes([](int i) { return i; });
  for (const char* n : {"master", "red", "green", "blue"})
    EXPECT_EQ(get(std::string("out/Flat.") + n + ".tcdata"), identity) << n;
  EXPECT_EQ(folder().size(), 5u);
}

// Files already have the first names this process would use for a
// temporary and for a kept copy: the writer takes the next names and leaves
// those files alone.
TEST_F(ConvertJob, ExistingOutputsAreReplacedWhole) {
  put("look.acv", kLook);
  put("look.red.tcdata", std::string(300, 'x'));
  const std::string temp = name_of(temporary_name(path("look.red.tcdata"), 0));
  const std::string kept = name_of(kept_name(path("look.red.tcdata"), 0));
  put(temp, "someone else's");
  put(kept, "someone else's too");
  const ConvertReport r = run_convert({path("look.acv")});
  ASSERT_EQ(r.exit_code, 0) << r.text;
  EXPECT_EQ(get("look.red.tcdata").size(), 256u);
  EXPECT_EQ(get(temp), "someone else's");
  EXPECT_EQ(get(kept), "someone else's too");
  EXPECT_EQ(folder().size(), 7u);
}

TEST_F(ConvertJob, CubeGivesThreeChannels) {
  put("grade.cube", "TITLE \"grade\"\nLUT_1D_SIZE 2\n0 1 0.5\n1 0 0.5\n");
  const ConvertReport r = run_convert({path("grade.cube")});
  ASSERT_EQ(r.exit_code, 0) << r.text;
  EXPECT_EQ(get("grade.red.tcdata"), curve_bytes([](int i) { return i; }));
  EXPECT_EQ(get("grade.green.tcdata"), curve_bytes([](int i) { return 255 - i; }));
  EXPECT_EQ(get("grade.blue.tcdata"), curve_bytes([](int) { return 128; }));
  EXPECT_EQ(folder().size(), 4u);
}

TEST_F(ConvertJob, TcdataToCubeAndBackByteForByte) {
  const std::string r = curve_bytes([](int i) { return (i * 91 + 17) & 255; });
  const std::string g = curve_bytes([](int i) { return 255 - i; });
  const std::string b = curve_bytes([](int i) { return i & 1 ? 255 : 0; });
  put("r.tcdata", r), put("g.tcdata", g), put("b.tcdata", b);
  ASSERT_EQ(run_convert({"--cube", path("r.tcdata"), path("g.tcdata"), path("b.tcdata"), path("rgb.cube")}).exit_code,
            0);
  ASSERT_EQ(run_convert({path("rgb.cube")}).exit_code, 0);
  EXPECT_EQ(get("rgb.red.tcdata"), r);
  EXPECT_EQ(get("rgb.green.tcdata"), g);
  EXPECT_EQ(get("rgb.blue.tcdata"), b);
  EXPECT_NE(get("rgb.cube").find("TITLE \"rgb\"\n"), std::string::npos);

  ASSERT_EQ(run_convert({"--cube", path("r.tcdata"), path("one.cube")}).exit_code, 0);
  ASSERT_EQ(run_convert({path("one.cube")}).exit_code, 0);
  for (const char* n : {"one.red.tcdata", "one.green.tcdata", "one.blue.tcdata"}) EXPECT_EQ(get(n), r) << n;
}

// Each bad input: exit code, one line naming the file, and the folder (with
// outputs of an earlier run in place) left exactly as it was.
struct BadRun {
  const char* name;
  const char* file;         // written with `bytes` before the run ("" for none)
  std::string bytes;
  std::vector<std::string> args;  // "@" + name is that file in the test's folder
  int exit_code;
  const char* says;
};

class ConvertRefuses : public ConvertJob, public testing::WithParamInterface<BadRun> {};

TEST_P(ConvertRefuses, LeavingTheFolderAsItWas) {
  const BadRun& c = GetParam();
  put("look.red.tcdata", "an earlier run's");
  put("look.cube", "an earlier table");
  put("ok.tcdata", std::string(256, 'k'));
  if (*c.file) put(c.file, c.bytes);
  std::vector<std::string> args;
  for (const std::string& a : c.args) args.push_back(a[0] == '@' ? path(a.substr(1)) : a);
  const auto before = folder();
  const ConvertReport r = run_convert(args);
  EXPECT_EQ(r.exit_code, c.exit_code) << r.text;
  EXPECT_NE(r.text.find(c.says), std::string::npos) << r.text;
  if (c.exit_code == 1) {
    EXPECT_EQ(r.text.find('\n'), std::string::npos) << r.text;
  }
  EXPECT_EQ(folder(), before);
}

const std::string kTruncated = kLook.substr(0, kLook.size() - 1);

INSTANTIATE_TEST_SUITE_P(
    Inputs, ConvertRefuses,
    testing::Values(
        BadRun{"missing", "", "", {"@look.acv"}, 1, "look.acv: cannot open it"},
        BadRun{"a_folder", "", "", {"@"}, 1, "not an .acv or .cube file"},
        BadRun{"other_extension", "look.txt", "x", {"@look.txt"}, 1, "look.txt: not an .acv or .cube"},
        BadRun{"truncated_acv", "look.acv", kTruncated, {"@look.acv"}, 1, "look.acv: ends inside the blue curve"},
        BadRun{"acv_count", "look.acv", bytes_of({4, 0}), {"@look.acv"}, 1, "look.acv: holds no curves"},
        BadRun{"cube_counts", "look.cube", "LUT_1D_SIZE 3\n0 0 0\n", {"@look.cube"}, 1,
               "look.cube: line 2: the file ends after 1 table entries"},
        BadRun{"cube_lower_case", "look.cube", "lut_1d_size 2\n0 0 0\n1 1 1\n", {"@look.cube"}, 1,
               "look.cube: line 1: 'lut_1d_size': keywords are upper case"},
        BadRun{"cube_word", "look.cube", "LUT_1D_SIZE 2\n0 0 0\n1 one 1\n", {"@look.cube"}, 1,
               "look.cube: line 3: 'one' is not a number"},
        BadRun{"cube_3d", "look.cube", "LUT_3D_SIZE 2\n", {"@look.cube"}, 1, "look.cube: line 1: LUT_3D_SIZE"},
        BadRun{"outdir_missing", "look.acv", kLook, {"@look.acv", "@nowhere"}, 1, "nowhere/look.master.tcdata: cannot write"},
        BadRun{"short_curve", "short.tcdata", std::string(255, 's'), {"--cube", "@short.tcdata", "@new.cube"}, 1,
               "short.tcdata: holds 255 bytes"},
        BadRun{"long_curve", "long.tcdata", std::string(257, 'l'),
               {"--cube", "@ok.tcdata", "@long.tcdata", "@ok.tcdata", "@new.cube"}, 1, "long.tcdata: holds 257 bytes"},
        BadRun{"missing_curve", "", "", {"--cube", "@ok.tcdata", "@ok.tcdata", "@gone.tcdata", "@look.cube"}, 1,
               "gone.tcdata: cannot open it"},
        BadRun{"cube_out_named_otherwise", "", "", {"--cube", "@ok.tcdata", "@look.red.tcdata"}, 2, "must end in .cube"},
        BadRun{"cube_three_args", "", "", {"--cube", "@ok.tcdata", "@ok.tcdata", "@x.cube"}, 2, "usage:"},
        BadRun{"no_args", "", "", {}, 2, "usage:"},
        BadRun{"three_args", "look.acv", kLook, {"@look.acv", "@", "@"}, 2, "usage:"},
        BadRun{"unknown_option", "look.acv", kLook, {"--dialog", "@look.acv"}, 2, "--dialog: unknown option"},
        BadRun{"unknown_short_option", "look.acv", kLook, {"@look.acv", "-h"}, 2, "-h: unknown option"},
        BadRun{"option_after_the_end_of_options", "", "", {"--", "--help"}, 1, "--help: not an .acv or .cube"}),
    [](const testing::TestParamInfo<BadRun>& i) { return std::string(i.param.name); });

// The last output's name taken by a folder: no output is written, the
// earlier ones keep their old bytes, and the message says so.
TEST_F(ConvertJob, AFolderNamedLikeTheLastOutputChangesNothing) {
  put("look.acv", kLook);
  put("look.master.tcdata", "old master");
  put("look.red.tcdata", "old red");
  fs::create_directory(path("look.blue.tcdata"));
  put("look.blue.tcdata/inside", "kept");
  const auto before = folder();
  const ConvertReport r = run_convert({path("look.acv")});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.text.find("look.blue.tcdata: cannot replace"), std::string::npos) << r.text;
  EXPECT_NE(r.text.find("nothing was changed"), std::string::npos) << r.text;
  EXPECT_EQ(folder(), before);
  EXPECT_FALSE(fs::exists(path("look.green.tcdata")));
}

TEST(ConvertArgs, HelpGivesTheUsageAndExitZero) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"--no-dialog", "--help"}, {"--cube", "--help", "x.tcdata"}}) {
    const ConvertReport r = run_convert(args);
    EXPECT_EQ(r.exit_code, 0) << args[0];
    EXPECT_EQ(r.text.rfind("usage: qiro_tonecurve_convert", 0), 0u) << r.text;
  }
}

TEST(ConvertArgs, DroppedFileIsOneFileAndNoOptions) {
  EXPECT_TRUE(is_dropped_file({"C:\\looks\\film.acv"}));
  EXPECT_FALSE(is_dropped_file({"film.acv", "out"}));
  EXPECT_FALSE(is_dropped_file({"--no-dialog"}));
  EXPECT_FALSE(is_dropped_file({"-h"}));
  EXPECT_FALSE(is_dropped_file({}));
}

}  // namespace
}  // namespace qiro
