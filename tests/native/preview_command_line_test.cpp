#include "preview/command_line/command_line.h"
#include "tests/support/refusal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace qiro::preview {
namespace {

CommandLine parse_ok(const std::vector<std::string>& args) {
  CommandLine c;
  std::string error;
  EXPECT_TRUE(parse_command_line(args, c, &error)) << error;
  return c;
}

TEST(PreviewCommandLine, ReadsEveryOption) {
  CommandLine c = parse_ok({"--module", "m.auf", "--script", "@x.ANM", "--effect", "トーンカーブ適用", "--track",
                            "1=128", "--track", "0=3", "--check", "0=1", "--script-path", "top", "--project", "p.qiro_curves", "--snapshot",
                            "out.JPEG", "Café – 1.png"});
  EXPECT_FALSE(c.help);
  EXPECT_EQ(c.module, "m.auf");
  EXPECT_TRUE(c.host_script);
  EXPECT_EQ(c.effect, "トーンカーブ適用");
  ASSERT_EQ(c.tracks.size(), 2u);
  EXPECT_EQ(c.tracks[0], (std::pair<int, std::string>(1, "128")));
  EXPECT_EQ(c.tracks[1], (std::pair<int, std::string>(0, "3")));
  EXPECT_EQ(c.check, "1");
  EXPECT_EQ(c.script_path_reading, "top");
  EXPECT_EQ(c.project, "p.qiro_curves");
  EXPECT_EQ(c.snapshot_format, PictureFormat::jpeg);
  EXPECT_EQ(c.picture, "Café – 1.png");

  c = parse_ok({"--curves", "presets\\presets.qiro_curves", "--demo", "out"});
  EXPECT_EQ(c.curves, "presets\\presets.qiro_curves");
  EXPECT_EQ(c.demo_dir, "out");
  EXPECT_FALSE(c.host_script);
  EXPECT_TRUE(c.picture.empty());
}

// A picture whose name starts with '-' is given after "--"; "-" alone is a name.
TEST(PreviewCommandLine, ArgumentsAfterDoubleDashArePictures) {
  EXPECT_EQ(parse_ok({"--", "--help.png"}).picture, "--help.png");
  EXPECT_EQ(parse_ok({"-"}).picture, "-");
}

TEST(PreviewCommandLine, HelpStopsTheReading) {
  for (const char* help : {"--help", "-h", "/?"}) EXPECT_TRUE(parse_ok({"pic.png", help, "--bogus"}).help) << help;
}

struct Refusal {
  std::vector<std::string> args;
  const char* says;
};

class PreviewCommandLineRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(PreviewCommandLineRefuses, WithALineThatSaysWhy) {
  CommandLine c;
  std::string error;
  EXPECT_FALSE(parse_command_line(GetParam().args, c, &error));
  EXPECT_TRUE(test_support::one_line_saying(error, GetParam().says));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewCommandLineRefuses,
    ::testing::Values(
        Refusal{{"--project", "a", "--curves", "b"}, "--project and --curves exclude each other"},
        Refusal{{"--curves", "b", "--project", "a"}, "--project and --curves exclude each other"},
        Refusal{{"--demo", "d", "--snapshot", "s.png"}, "--demo and --snapshot exclude each other"},
        Refusal{{"--snapshot", "out.gif"}, ".png, .bmp, .jpg, .jpeg, .tif or .tiff"},
        Refusal{{"--snapshot", "out"}, "the extension names the format"},
        Refusal{{"--snapshot", "dir.png\\out"}, "the extension names the format"},
        Refusal{{"--snapshot"}, "--snapshot needs a value"},
        Refusal{{"--script", ""}, "--script needs a value"},
        Refusal{{"--frobnicate"}, "unknown option --frobnicate"},
        Refusal{{"a.png", "b.png"}, "one picture at a time, not both a.png and b.png"},
        Refusal{{"--script", "s.lua", "--effect", "1"}, "for host script files"},
        Refusal{{"--track", "1=2"}, "for host script files"},
        Refusal{{"--script", "x.anm", "--track", "12=2"}, "K one digit"},
        Refusal{{"--script", "x.anm", "--track", "1"}, "K one digit"},
        Refusal{{"--script", "x.anm", "--check", "1=1"}, "only check0 exists"},
        Refusal{{"--script", "x.anm", "--script-path", "up"}, "--script-path takes own or top"},
        Refusal{{"--script-path", "top"}, "for host script files"}));

// Each option of the usage, and no other, in a readme's section on the
// preview program (from its heading to the next one of its level).
std::set<std::string> options_in(const std::string& text) {
  std::set<std::string> found;
  static const std::regex option("--[a-z][a-z-]*");
  for (std::sregex_iterator i(text.begin(), text.end(), option), end; i != end; ++i) found.insert(i->str());
  return found;
}

std::string readme_section(const char* file, const std::string& heading) {
  std::ifstream in(std::string(QIRO_SOURCE_DIR) + "/" + file);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  const std::size_t start = text.find("\n## " + heading + "\n");
  EXPECT_NE(start, std::string::npos) << file << " has no section " << heading;
  if (start == std::string::npos) return "";
  return text.substr(start, text.find("\n## ", start + 1) - start);
}

TEST(PreviewCommandLine, TheUsageAndBothReadmesNameTheSameOptions) {
  const std::set<std::string> usage = options_in(kUsage);
  EXPECT_TRUE(usage.count("--module") && usage.count("--demo") && usage.count("--help"));
  EXPECT_EQ(options_in(readme_section("README.md", "The preview program")), usage);
  EXPECT_EQ(options_in(readme_section("README.ja.md", "プレビュープログラム")), usage);
}

}  // namespace
}  // namespace qiro::preview
