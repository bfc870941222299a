/*
 * Pins down how effect scripts are split and their headers read, and how track and check values
 * are changed afterwards. Most texts pass through crlf, so they can be written with plain line
 * feeds; the tests about line ends and bytes give parse_anm their text untouched. Refusals are
 * compared with the complete message, so a change of wording or of the reported line fails here.
 * The setter tests parse a small script first and then change the effect it gave.
 */
#include "anm/anm_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qiro {
namespace {

const char kTwoEffects[] =
    "-- before the first effect: not part of any\r\n"
    "@apply\r\n"
    "--track0:red,0,50,1,1\r\n"
    "--track3:alpha,0,50,0\r\n"
    "--check0:all,1\r\n"
    "x = obj.track0\r\n"
    "@blend\r\n"
    "--track2:weight,0,255,128,1\r\n"
    "--tracking is a plain comment\r\n";

// The host's line ends for a test's text written with "\n".
std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    // A line feed that already follows a CR is left alone, so "a\n" becomes "a\r\n" and "a\r\n"
    // stays as it is.
    if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
    out += c;
  }
  return out;
}

// A failed parse is recorded with its message, but the test goes on with whatever effects holds,
// so check the size before indexing where that could matter. "plain" is the name an effect gets
// when multi is false.
std::vector<AnmEffect> parse_ok(const std::string& text, bool multi = true) {
  std::vector<AnmEffect> effects;
  std::string error;
  EXPECT_TRUE(parse_anm(crlf(text), multi, "plain", effects, &error)) << error;
  return effects;
}

TEST(AnmScriptTest, SplitsAnAtFileIntoEffectsWithTheirHeaders) {
  std::vector<AnmEffect> e = parse_ok(kTwoEffects);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].name, "apply");
  EXPECT_EQ(e[0].first_line, 3);
  // The text keeps the header lines, leaves out the "@" line, and has its CRLF line ends turned
  // into LF.
  EXPECT_EQ(e[0].text, "--track0:red,0,50,1,1\n--track3:alpha,0,50,0\n--check0:all,1\nx = obj.track0\n");
  EXPECT_TRUE(e[0].track[0].declared);
  EXPECT_EQ(e[0].track[0].name, "red");
  EXPECT_EQ(e[0].track[0].max, 50);
  // The value starts at the header's default, the fourth field.
  EXPECT_EQ(e[0].track[0].value, 1);
  // Tracks keep their own numbers: declaring 0 and 3 leaves 1 undeclared rather than filling it.
  EXPECT_FALSE(e[0].track[1].declared);
  EXPECT_EQ(e[0].track[3].step, 1);  // step left out
  EXPECT_TRUE(e[0].check.declared && e[0].check.value);
  EXPECT_EQ(e[1].name, "blend");
  EXPECT_EQ(e[1].first_line, 8);
  EXPECT_EQ(e[1].track[2].value, 128);
  EXPECT_FALSE(e[1].check.declared);
}

TEST(AnmScriptTest, PlainFileIsOneEffectFromLineOne) {
  // '@' lines mean nothing in a plain file; the last line needs no line end.
  std::vector<AnmEffect> e = parse_ok("--track1:size,-5,5,0.5,0.1\n@not a name", false);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].name, "plain");
  EXPECT_EQ(e[0].first_line, 1);
  EXPECT_EQ(e[0].track[1].min, -5);
  EXPECT_EQ(e[0].track[1].value, 0.5);
  // Compared exactly, so the parser must give the same double as the literal 0.1.
  EXPECT_EQ(e[0].track[1].step, 0.1);
}

// A text that must be refused and the error it must give, shared by the header and the byte
// tables.
struct BadHeader {
  const char* text;
  const char* says;  // the whole line
};

class AnmBadHeaderTest : public ::testing::TestWithParam<BadHeader> {};

TEST_P(AnmBadHeaderTest, IsRefusedWithItsLine) {
  std::vector<AnmEffect> effects;
  std::string error;
  // With crlf applied, the line ends are in order and the header itself has to be what is refused.
  EXPECT_FALSE(parse_anm(crlf(GetParam().text), true, "plain", effects, &error));
  EXPECT_EQ(error, GetParam().says);
}

// The rows go from malformed fields to values out of range, steps, step counts, unknown names,
// duplicates and missing names. A step of 0.5 is refused although it divides the range evenly.
// From -1e308 to 1e308 the difference overflows a double to infinity and must still count as too
// many steps. A duplicate is reported at its second line, and a file with no effect has no line to
// name.
INSTANTIATE_TEST_SUITE_P(
    Headers, AnmBadHeaderTest,
    ::testing::Values(
        BadHeader{"@a\r\n--track0:red,0,50\r\n", "line 2: track0 needs name,min,max,default[,step] with numbers"},
        BadHeader{"@a\n--track0:red,0,fifty,1\n", "line 2: track0 needs name,min,max,default[,step] with numbers"},
        BadHeader{"@a\n--track0:red,0,50,1,1,1\n", "line 2: track0 needs name,min,max,default[,step] with numbers"},
        BadHeader{"@a\n--track0:red,0,50,nan\n", "line 2: track0 needs name,min,max,default[,step] with numbers"},
        BadHeader{"@a\n--track1:red,0,50,51\n", "line 2: track1 needs min <= default <= max"},
        BadHeader{"@a\n--track1:red,9,1,5\n", "line 2: track1 needs min <= default <= max"},
        BadHeader{"@a\n--track1:red,0,9,5,0\n",
                  "line 2: track1 has step 0; the host takes 1, 0.1, 0.01 or 0.001 (1 when left out)"},
        BadHeader{"@a\n--track1:red,0,9,5,0.5\n",
                  "line 2: track1 has step 0.5; the host takes 1, 0.1, 0.01 or 0.001 (1 when left out)"},
        BadHeader{"@a\n--track1:red,0,9,5,0.0001\n",
                  "line 2: track1 has step 0.0001; the host takes 1, 0.1, 0.01 or 0.001 (1 when left out)"},
        BadHeader{"@a\n--track1:red,0,9,5,2\n",
                  "line 2: track1 has step 2; the host takes 1, 0.1, 0.01 or 0.001 (1 when left out)"},
        BadHeader{"@a\n--track1:red,0,1e300,0,0.001\n", "line 2: track1 has more than 1e+09 steps"},
        BadHeader{"@a\n--track1:red,-1e308,1e308,0\n", "line 2: track1 has more than 1e+09 steps"},
        BadHeader{"@a\n\n--track4:x,0,1,0\n", "line 3: track4: only track0 to track3 and check0 exist"},
        BadHeader{"@a\n--check1:x,0\n", "line 2: check1: only track0 to track3 and check0 exist"},
        BadHeader{"@a\n--check0:x,2\n", "line 2: check0 needs name,default with a default of 0 or 1"},
        BadHeader{"@a\n--check0:x\n", "line 2: check0 needs name,default with a default of 0 or 1"},
        BadHeader{"@a\n--track0:x,0,1,0\n--track0:y,0,1,0\n", "line 3: track0 is declared twice"},
        BadHeader{"@a\n@\n", "line 2: an effect needs a name after '@'"},
        BadHeader{"-- no effect line at all\n", "no effect: an '@' file needs lines \"@name\""}));

// What the host would not read as written, refused with the line it is on.
class AnmUnreadableTest : public ::testing::TestWithParam<BadHeader> {};

TEST_P(AnmUnreadableTest, IsRefusedWithItsLine) {
  std::vector<AnmEffect> effects;
  std::string error;
  // No crlf here: it would repair the lone line feeds that some rows are about.
  EXPECT_FALSE(parse_anm(GetParam().text, true, "plain", effects, &error));
  EXPECT_EQ(error, GetParam().says);
}

// Columns count bytes from 1. In the row with 0x82 0xA0, the valid pair fills columns 4 and 5, so
// the bad 0xFD is at column 6. A CR at the very end with no LF after it counts as inside the line.
// In the last row the blank line does not reopen the header, and the misplaced check0 is reported
// for its position, not as a duplicate.
INSTANTIATE_TEST_SUITE_P(
    Bytes, AnmUnreadableTest,
    ::testing::Values(
        BadHeader{"@a\r\nx = 1\n", "line 2: ends in LF alone; the host reads lines that end in CRLF"},
        BadHeader{"@a\n", "line 1: ends in LF alone; the host reads lines that end in CRLF"},
        BadHeader{"@a\r\nx = 1\ry = 2\r\n", "line 2: holds a CR inside; the host reads lines that end in CRLF"},
        BadHeader{"@a\r\nx = 1\r", "line 2: holds a CR inside; the host reads lines that end in CRLF"},
        BadHeader{"\xEF\xBB\xBF@a\r\n",
                  "line 1: starts with a UTF-8 byte order mark; the host reads Shift_JIS (code page 932)"},
        // A lead byte at the end of a line, or before a byte that cannot follow it.
        BadHeader{"@a\r\n-- \x83\r\n",
                  "line 2: byte 0x83 at column 4 is not Shift_JIS; the host reads Shift_JIS (code page 932)"},
        BadHeader{"@a\r\n-- \x83\x20\r\n",
                  "line 2: byte 0x83 at column 4 is not Shift_JIS; the host reads Shift_JIS (code page 932)"},
        BadHeader{"@a\r\n-- \x82\xA0\xFD\r\n",
                  "line 2: byte 0xFD at column 6 is not Shift_JIS; the host reads Shift_JIS (code page 932)"},
        BadHeader{"@\x80\r\n",
                  "line 1: byte 0x80 at column 2 is not Shift_JIS; the host reads Shift_JIS (code page 932)"},
        BadHeader{"@a\r\nx = 1\r\n--track0:red,0,50,1\r\n",
                  "line 3: track0 stands below the effect's code; the host reads header lines only above it"},
        BadHeader{"@a\r\n--check0:all,0\r\n  y()\r\n\r\n--check0:all,0\r\n",
                  "line 5: check0 stands below the effect's code; the host reads header lines only above it"}));

// CRLF lines of Shift_JIS text: headers among blank lines and comments,
// a pair whose second byte is 0x5C, half-width kana and a last line with no
// line end; a new effect starts a new header.
TEST(AnmScriptTest, ReadsWhatTheHostReads) {
  const std::string text =
      "@\x83\x5C\r\n"  // ソ
      "-- \xB1\xB2\r\n"
      "\r\n"
      "--track0:\x95\x5C,0,1,0.5,0.1\r\n"
      "  --check0:x,1 is a comment here\r\n"
      "--check0:\x8E\xA6,1\r\n"
      "x = 1\r\n"
      "--tracking notes, a comment\r\n"
      "@b\r\n"
      "--track3:n,0,50,0,0.001";
  std::vector<AnmEffect> e;
  std::string error;
  ASSERT_TRUE(parse_anm(text, true, "plain", e, &error)) << error;
  ASSERT_EQ(e.size(), 2u);
  // Names keep their Shift_JIS bytes; nothing is converted.
  EXPECT_EQ(e[0].name, "\x83\x5C");
  EXPECT_EQ(e[0].track[0].name, "\x95\x5C");
  EXPECT_EQ(e[0].track[0].line, 4);
  EXPECT_EQ(e[0].check.line, 6);
  EXPECT_TRUE(e[0].check.value);
  EXPECT_EQ(e[1].track[3].step, 0.001);
  // Still counted through the whole file: this is the first line below "@b".
  EXPECT_EQ(e[1].track[3].line, 10);
}

TEST(AnmScriptTest, FindsEffectsByNameThenNumber) {
  std::vector<AnmEffect> e = parse_ok("@blend\n@2\n@rotate\n");
  std::string error;
  // An empty name picks the first effect. The results point into e, so they hold only while the
  // vector is unchanged.
  EXPECT_EQ(find_effect(e, "", &error), &e[0]);
  EXPECT_EQ(find_effect(e, "rotate", &error), &e[2]);
  EXPECT_EQ(find_effect(e, "2", &error), &e[1]);  // a name wins over a number
  // Numbers count from 1, so 3 is the element at index 2.
  EXPECT_EQ(find_effect(e, "3", &error), &e[2]);
  // Wrong case, the numbers on either side of 1 to 3, one too large for 64 bits, and a negative
  // one.
  for (const char* missing : {"Rotate", "0", "4", "99999999999999999999", "-1"}) {
    EXPECT_EQ(find_effect(e, missing, &error), nullptr) << missing;
    EXPECT_EQ(error, std::string("no effect \"") + missing + "\"; there are 1 \"blend\", 2 \"2\", 3 \"rotate\"");
  }
}

// A text for set_track, whether it is accepted, and the track's value afterwards. Refused rows
// expect the default 0.5 again: with steps of 0.1, 1.75 falls between 1.7 and 1.8 and changes
// nothing, while 1.70 is accepted as 1.7.
struct TrackValue {
  const char* text;
  bool ok;
  double value;
};

class AnmTrackValueTest : public ::testing::TestWithParam<TrackValue> {};

TEST_P(AnmTrackValueTest, IsCheckedAgainstTheHeader) {
  std::vector<AnmEffect> e = parse_ok("@a\n\n--track1:size,-5,5,0.5,0.1\n");
  std::string error;
  EXPECT_EQ(set_track(e[0], 1, GetParam().text, &error), GetParam().ok) << error;
  // Checked for refused texts too, which must leave the value alone.
  EXPECT_EQ(e[0].track[1].value, GetParam().value);
  if (!GetParam().ok) {
    EXPECT_EQ(error, std::string("line 3: track1 (size) takes a number from -5 to 5 in steps of 0.1, not \"") +
                         GetParam().text + "\"");
  }
}

// Values as the host holds them: a whole number of steps.
INSTANTIATE_TEST_SUITE_P(Values, AnmTrackValueTest,
                         ::testing::Values(TrackValue{"-5", true, -5}, TrackValue{"5", true, 5},
                                           TrackValue{" 2 ", true, 2}, TrackValue{"1.7", true, 1.7},
                                           TrackValue{"0.3", true, 0.3}, TrackValue{"-0.1", true, -0.1},
                                           TrackValue{"1.70", true, 1.7}, TrackValue{"1.75", false, 0.5},
                                           TrackValue{"0.01", false, 0.5}, TrackValue{"5.1", false, 0.5},
                                           TrackValue{"-6", false, 0.5}, TrackValue{"", false, 0.5},
                                           TrackValue{"2x", false, 0.5}, TrackValue{"inf", false, 0.5},
                                           TrackValue{"1e999", false, 0.5}));

TEST(AnmScriptTest, WholeStepsTakeNoDecimals) {
  std::vector<AnmEffect> e = parse_ok("@a\n--track0:n,0,50,1\n--track2:f,0,1,0,0.001\n");
  std::string error;
  EXPECT_TRUE(set_track(e[0], 0, "7", &error)) << error;
  EXPECT_FALSE(set_track(e[0], 0, "7.5", &error));
  EXPECT_EQ(error, "line 2: track0 (n) takes a number from 0 to 50 in steps of 1, not \"7.5\"");
  // The refused 7.5 has not disturbed the 7 set before it.
  EXPECT_EQ(e[0].track[0].value, 7);
  EXPECT_TRUE(set_track(e[0], 2, "0.123", &error)) << error;
  EXPECT_EQ(e[0].track[2].value, 0.123);
  // Lies between the steps 0.123 and 0.124.
  EXPECT_FALSE(set_track(e[0], 2, "0.1234", &error));
}

TEST(AnmScriptTest, UndeclaredControlsAndBadChecksAreRefused) {
  std::vector<AnmEffect> e = parse_ok("@a\n--track0:n,0,50,1\n--check0:all,0\n");
  std::string error;
  // Track 2 is a valid number, but this effect does not declare it.
  EXPECT_FALSE(set_track(e[0], 2, "1", &error));
  EXPECT_EQ(error, "effect \"a\" has no track2");
  // Past the last track, 3: the index must be refused rather than used.
  EXPECT_FALSE(set_track(e[0], 4, "1", &error));
  EXPECT_TRUE(set_check(e[0], "1", &error));
  EXPECT_TRUE(e[0].check.value);
  EXPECT_FALSE(set_check(e[0], "true", &error));
  EXPECT_EQ(error, "check0 (all) takes 0 or 1, not \"true\"");
  // Still on from the accepted "1"; the refused text did not reset it.
  EXPECT_TRUE(e[0].check.value);
  // An effect with no lines below its name still parses.
  std::vector<AnmEffect> bare = parse_ok("@b\n");
  EXPECT_FALSE(set_check(bare[0], "1", &error));
  EXPECT_EQ(error, "effect \"b\" has no check0");
}

}  // namespace
}  // namespace qiro
