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
#include "curve_formats/curve256.h"
#include "files/paths.h"
#include "files/core/replace_files.h"
#include "tests/support/refusal.h"
#include "tests/support/temp_folder.h"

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

// Pictures for --fit and --match in a format of the tests' own: "W H\n",
// then W * H BGRA pixels.
bool raw_picture(const std::string& path, Image& out, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  const std::string bytes = s.str();
  int w = 0, h = 0, used = 0;
  if (!f || std::sscanf(bytes.c_str(), "%d %d\n%n", &w, &h, &used) != 2 || w <= 0 || h <= 0 ||
      bytes.size() != static_cast<std::size_t>(used) + static_cast<std::size_t>(w) * h * 4) {
    *error = "cannot be read as a picture";
    return false;
  }
  out.width = w, out.height = h;
  out.bgra.assign(bytes.begin() + used, bytes.end());
  return true;
}

std::string raw(int w, int h, const std::string& bgra) { return std::to_string(w) + " " + std::to_string(h) + "\n" + bgra; }

// w * h opaque pixels whose red, green and blue run through every level (for
// 256 pixels or more), each channel in an order of its own, through `f`.
std::string picture(int w, int h, int (*f)(int) = [](int i) { return i; }) {
  std::string px;
  for (int i = 0; i < w * h; ++i)
    px += {static_cast<char>(f((i * 101 + 7) & 255)), static_cast<char>(f((i * 37) & 255)),
           static_cast<char>(f(i & 255)), static_cast<char>(255)};
  return raw(w, h, px);
}

ConvertSettings with_pictures() {
  ConvertSettings s;
  s.read_picture = raw_picture;
  return s;
}

using ConvertJob = test_support::TempFolder;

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
  put("ok.pic", picture(32, 32));
  if (*c.file) put(c.file, c.bytes);
  std::vector<std::string> args;
  for (const std::string& a : c.args) args.push_back(a[0] == '@' ? path(a.substr(1)) : a);
  const auto before = folder();
  const ConvertReport r = run_convert(args, with_pictures());
  EXPECT_EQ(r.exit_code, c.exit_code) << r.text;
  if (c.exit_code == 1)
    EXPECT_TRUE(test_support::one_line_saying(r.text, c.says));
  else  // a usage error brings the usage after its line
    EXPECT_NE(r.text.find(c.says), std::string::npos) << r.text;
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
        BadRun{"outdir_a_file", "look.acv", kLook, {"@look.acv", "@ok.tcdata"}, 1,
               "ok.tcdata/look.master.tcdata: cannot write"},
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
        BadRun{"option_after_the_end_of_options", "", "", {"--", "--help"}, 1, "--help: not an .acv or .cube"},
        BadRun{"two_modes", "", "", {"--cube", "--approximate", "@look.cube"}, 2, "--approximate: only one of"},
        BadRun{"approximate_malformed", "look.cube", "LUT_3D_SIZE 2\n0 0 0\n", {"--approximate", "@look.cube"}, 1,
               "look.cube: line 2: the file ends after 1 table entries; LUT_3D_SIZE (line 1) gives 8"},
        BadRun{"approximate_a_1d_table", "look.cube", "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n", {"--approximate", "@look.cube"},
               1, "look.cube: line 2: a table line before LUT_3D_SIZE (a 1D table alone converts without"},
        BadRun{"approximate_size_twice", "look.cube", "LUT_3D_SIZE 2\nLUT_3D_SIZE 3\n", {"--approximate", "@look.cube"}, 1,
               "look.cube: LUT_3D_SIZE given twice, lines 1 and 2"},
        BadRun{"cube_utf16", "look.cube", std::string("\xFF\xFEL\0U\0T\0", 8), {"@look.cube"}, 1,
               "look.cube: line 1: UTF-16 text (its byte-order mark)"},
        BadRun{"approximate_nan", "look.cube", "LUT_3D_SIZE 2\n0 0 0\nnan 0 0\n", {"--approximate", "@look.cube"}, 1,
               "look.cube: line 3: 'nan' is not a finite number"},
        BadRun{"approximate_other_name", "look.acv", kLook, {"--approximate", "@look.acv"}, 1, "not a .cube file"},
        BadRun{"approximate_missing", "", "", {"--approximate", "@gone.cube"}, 1, "gone.cube: cannot open it"},
        BadRun{"approximate_three_args", "", "", {"--approximate", "@look.cube", "@", "@"}, 2, "usage:"},
        BadRun{"fit_sizes_differ", "small.pic", picture(16, 16), {"--fit", "@small.pic", "@ok.pic", "@look"}, 1,
               "small.pic is 16 x 16 pixels, "},
        BadRun{"fit_unreadable", "bad.pic", "16 16\nshort", {"--fit", "@ok.pic", "@bad.pic", "@look"}, 1,
               "bad.pic: cannot be read as a picture"},
        BadRun{"fit_clear", "clear.pic", raw(1, 1, std::string(4, '\0')), {"--fit", "@clear.pic", "@clear.pic", "@look"},
               1, "no pixel is opaque in both pictures"},
        BadRun{"match_clear", "clear.pic", raw(1, 1, std::string(4, '\0')), {"--match", "@ok.pic", "@clear.pic", "@look"},
               1, "the reference has no pixel that is not fully transparent"},
        BadRun{"match_missing", "", "", {"--match", "@gone.pic", "@ok.pic", "@look"}, 1, "gone.pic: cannot be read"},
        BadRun{"fit_two_args", "", "", {"--fit", "@ok.pic", "@look"}, 2, "usage:"}),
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

// A table whose every output follows its own input only gives the bytes of
// the same samples as a 1D table, into OUTDIR, with the figures.
TEST_F(ConvertJob, ApproximateGivesTheBytesOfTheSameTableIn1D) {
  const double s[3][3] = {{0.0, 0.3, 1.0}, {1.0, 0.51, 0.2}, {0.25, 0.25, 0.7}};
  std::string one = "LUT_1D_SIZE 3\n", three = "TITLE \"look\"\nLUT_3D_SIZE 3\n";
  char line[64];
  for (int i = 0; i < 3; ++i) {
    std::snprintf(line, sizeof line, "%g %g %g\n", s[0][i], s[1][i], s[2][i]);
    one += line;
  }
  for (int b = 0; b < 3; ++b)
    for (int g = 0; g < 3; ++g)
      for (int r = 0; r < 3; ++r) {
        std::snprintf(line, sizeof line, "%g %g %g\n", s[0][r], s[1][g], s[2][b]);
        three += line;
      }
  put("flat.cube", one);
  put("look.cube", three);
  fs::create_directory(path("out"));
  ASSERT_EQ(run_convert({path("flat.cube")}).exit_code, 0);
  const ConvertReport r = run_convert({"--approximate", path("look.cube"), path("out")});
  ASSERT_EQ(r.exit_code, 0) << r.text;
  for (const char* c : {"red", "green", "blue"}) {
    EXPECT_EQ(get(std::string("out/look.") + c + ".tcdata"), get(std::string("flat.") + c + ".tcdata")) << c;
    EXPECT_NE(r.text.find(path(std::string("out/look.") + c + ".tcdata")), std::string::npos) << r.text;
  }
  EXPECT_NE(r.text.find("all 256^3 colours:      0."), std::string::npos) << r.text;
  EXPECT_NE(r.text.find("grey axis (r = g = b):  0."), std::string::npos) << r.text;
  EXPECT_EQ(folder().size(), 8u);
}

// Without the option a 3D table is refused, naming it, with the run that
// would give the nearest curves on offer; run without writing, that names
// the files and leaves the folder alone.
TEST_F(ConvertJob, A3DTableIsRefusedWithTheNearestCurvesOnOffer) {
  std::string table = "LUT_3D_SIZE 2\n";
  for (int k = 0; k < 8; ++k) table += std::to_string(k >> 1 & 1) + " " + std::to_string(k & 1) + " 0.5\n";
  put("swap.cube", table);
  const auto before = folder();
  const ConvertReport r = run_convert({path("swap.cube")});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.text.find("swap.cube: line 1: LUT_3D_SIZE"), std::string::npos) << r.text;
  EXPECT_NE(r.text.find("--approximate"), std::string::npos) << r.text;
  ASSERT_EQ(r.offer, (std::vector<std::string>{"--approximate", path("swap.cube")}));
  ConvertSettings dry;
  dry.write = false;
  const ConvertReport would = run_convert(r.offer, dry);
  EXPECT_EQ(would.exit_code, 0) << would.text;
  EXPECT_NE(would.text.find("swap.cube: would write\n  " + path("swap.red.tcdata")), std::string::npos) << would.text;
  EXPECT_NE(would.text.find("all 256^3 colours:      42.83 / 128.00"), std::string::npos) << would.text;
  EXPECT_EQ(folder(), before);
  put("bad.cube", "LUT_3D_SIZE 2\n0 0 0\n");
  EXPECT_TRUE(run_convert({path("bad.cube")}).offer.empty());
}

TEST_F(ConvertJob, FitAndMatchGiveTheCurvesOfTheirPictures) {
  int (*curve)(int) = [](int i) { return i < 64 ? 0 : i < 192 ? 2 * (i - 64) : 255; };
  put("before.pic", picture(32, 24));
  put("after.pic", picture(32, 24, curve));
  const ConvertReport f = run_convert({"--fit", path("before.pic"), path("after.pic"), path("fitted")}, with_pictures());
  ASSERT_EQ(f.exit_code, 0) << f.text;
  EXPECT_NE(f.text.find("fitted over 768 pixels"), std::string::npos) << f.text;
  EXPECT_NE(f.text.find("  red: 256 levels, 0.00 / 0"), std::string::npos) << f.text;
  // The reference in another size: only the histograms count.
  put("reference.pic", picture(64, 48, curve));
  const ConvertReport m =
      run_convert({"--match", path("before.pic"), path("reference.pic"), path("matched")}, with_pictures());
  ASSERT_EQ(m.exit_code, 0) << m.text;
  EXPECT_NE(m.text.find("  blue: 25.0% -> "), std::string::npos) << m.text;
  for (const char* c : {"red", "green", "blue"}) {
    EXPECT_EQ(get(std::string("fitted.") + c + ".tcdata"), curve_bytes(curve)) << c;
    // Matching gives the curve back where it rises on both sides of a level.
    EXPECT_EQ(get(std::string("matched.") + c + ".tcdata").substr(65, 127), curve_bytes(curve).substr(65, 127)) << c;
    EXPECT_NE(m.text.find(path(std::string("matched.") + c + ".tcdata")), std::string::npos) << m.text;
  }
  // Natively the program itself reads no pictures.
  const ConvertReport native = run_convert({"--fit", path("before.pic"), path("after.pic"), path("again")});
  EXPECT_EQ(native.exit_code, 1);
  EXPECT_NE(native.text.find("pictures are read only by the Windows program"), std::string::npos) << native.text;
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
