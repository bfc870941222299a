/*
 * Turns the bytes of a script file into effects and changes their control values from a user's
 * text. parse_anm walks the file line by line, checks line ends and encoding, appends each line to
 * the current effect and hands header lines to parse_header, which picks parse_track or
 * parse_check. find_effect, set_track and set_check then work on the parsed effects and rely on
 * the `declared` flags and steps stored there. A failure returns false or null and writes its
 * reason through `error`, which must point to a string.
 */
#include "anm/anm_script.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qiro {

namespace {

std::string trim(const std::string& s) {
  // Blank text has to be caught before substr, which throws when its start is npos.
  std::size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// A whole finite number, nothing else around it but blanks.
bool to_number(const std::string& text, double& out) {
  const std::string t = trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old value would
  // refuse a good number.
  errno = 0;
  out = std::strtod(t.c_str(), &end);
  // The isfinite test is for "inf" and "nan", which strtod reads without an error.
  return errno == 0 && *end == '\0' && std::isfinite(out);
}

std::string number_text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// The steps a host's track bar moves in: 1 / kScales[i].
constexpr double kScales[] = {1, 10, 100, 1000};

// How many steps of the track make one: 0 when `step` is not one the host takes.
double scale_of(double step) {
  // The comparison is exact: 0.01 gives 100, while 0.02 gives 0. parse_track refuses a step that
  // gives 0, so set_track can divide by the scale of a declared track.
  for (double scale : kScales)
    if (step == 1 / scale) return scale;
  return 0;
}

// Where `line` stops being Shift_JIS (code page 932), or npos: a byte of
// 0x81-0x9F or 0xE0-0xFC leads a pair whose second byte is 0x40-0x7E or
// 0x80-0xFC; other bytes above 0x7F stand alone only as 0xA1-0xDF.
std::size_t not_shift_jis(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) continue;
    // A lead byte at the end of the line gets 0 as its second byte, which lies in neither range,
    // so half a pair is refused.
    const unsigned char t = i + 1 < line.size() ? static_cast<unsigned char>(line[i + 1]) : 0;
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    if (!lead || !((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC))) return i;
    // Steps over the second byte, which could otherwise be taken for the lead of another pair.
    ++i;
  }
  return std::string::npos;
}

std::string hex_byte(char c) {
  char buf[8];
  // Without the cast a signed char would be sign-extended, and 0x81 would print as 0xFFFFFF81.
  std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned char>(c));
  return buf;
}

// Empty fields are kept: "a,,b" gives three parts and an empty string gives one, so f[0] exists
// for both callers.
std::vector<std::string> split_commas(const std::string& s) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = s.find(',', from)) != std::string::npos; from = at + 1)
    parts.push_back(s.substr(from, at - from));
  parts.push_back(s.substr(from));
  return parts;
}

// The field count is tested first, so the indexing after it stays in range. The numbers go
// straight into `t` and may be changed even on failure. The step limit depends on range and step
// together: 0 to 2000000 passes with step 1, but with 0.001 it makes 2e9 steps and is refused.
bool parse_track(const std::string& fields, AnmTrack& t, std::string* error) {
  std::vector<std::string> f = split_commas(fields);
  double step = 1;
  if ((f.size() != 4 && f.size() != 5) || !to_number(f[1], t.min) || !to_number(f[2], t.max) ||
      !to_number(f[3], t.value) || (f.size() == 5 && !to_number(f[4], step))) {
    *error = "needs name,min,max,default[,step] with numbers";
    return false;
  }
  if (t.min > t.max || t.value < t.min || t.value > t.max) {
    *error = "needs min <= default <= max";
    return false;
  }
  if (scale_of(step) == 0) {
    *error = "has step " + trim(f[4]) + "; the host takes 1, 0.1, 0.01 or 0.001 (1 when left out)";
    return false;
  }
  // A track bar counts its steps in an int.
  if (!((t.max - t.min) / step <= ANM_MAX_STEPS)) {
    *error = "has more than " + number_text(ANM_MAX_STEPS) + " steps";
    return false;
  }
  t.name = trim(f[0]);
  t.step = step;
  // Set only once every check has passed, since set_track takes it as proof of a valid range and
  // step.
  t.declared = true;
  return true;
}

bool parse_check(const std::string& fields, AnmCheck& c, std::string* error) {
  std::vector<std::string> f = split_commas(fields);
  // A wrong number of fields leaves `v` empty, so the one test below refuses both that and a bad
  // default. The match is on text: "01" is refused.
  const std::string v = f.size() == 2 ? trim(f[1]) : std::string();
  if (v != "0" && v != "1") {
    *error = "needs name,default with a default of 0 or 1";
    return false;
  }
  c.name = trim(f[0]);
  c.value = v == "1";
  c.declared = true;
  return true;
}

// "--trackK:..." or "--checkK:..."; "--tracking notes" is a plain comment.
bool is_header(const std::string& line) {
  // The colon may stand anywhere: "--tracking: notes" counts as a header, and parse_header then
  // refuses it because "ing" is not an index.
  return (line.compare(0, 7, "--track") == 0 || line.compare(0, 7, "--check") == 0) &&
         line.find(':') != std::string::npos;
}

// Blank lines and comments may stand among the header lines.
bool is_code(const std::string& line) {
  const std::size_t at = line.find_first_not_of(" \t");
  return at != std::string::npos && line.compare(at, 2, "--") != 0;
}

// One header line of an effect, found on line `number`.
bool parse_header(const std::string& line, int number, AnmEffect& e, std::string* error) {
  const bool track = line.compare(0, 7, "--track") == 0;
  const std::size_t colon = line.find(':');
  // Both prefixes are 7 characters long, so one offset serves both. "--track2:size,0,10,5" gives
  // index "2" and, for messages, "track2".
  const std::string index = line.substr(7, colon - 7);
  const std::string what = line.substr(2, colon - 2);
  // This keeps `k` inside e.track; the '3' must stay in line with ANM_TRACKS.
  if (index.size() != 1 || index[0] < '0' || index[0] > (track ? '3' : '0')) {
    *error = what + ": only track0 to track3 and check0 exist";
    return false;
  }
  const int k = index[0] - '0';
  // Tested before parsing, so a second declaration cannot overwrite the first one's values.
  if (track ? e.track[k].declared : e.check.declared) {
    *error = what + " is declared twice";
    return false;
  }
  std::string why;
  if (!(track ? parse_track(line.substr(colon + 1), e.track[k], &why)
              : parse_check(line.substr(colon + 1), e.check, &why))) {
    *error = what + " " + why;
    return false;
  }
  (track ? e.track[k].line : e.check.line) = number;
  return true;
}

}  // namespace

bool parse_anm(const std::string& bytes, bool multi, const std::string& plain_name,
               std::vector<AnmEffect>& effects, std::string* error) {
  // After a refusal `effects` still holds what was read up to that line, so it is of use only when
  // the result is true.
  effects.clear();
  // Added before any line is read, so an empty plain file still yields one effect.
  if (!multi) effects.push_back(AnmEffect{plain_name, 1, {}, {}, {}});
  int number = 0;
  bool below_code = false;  // of the current effect
  // Captures `number` by reference, so the message names the line being read at the time of the
  // call.
  auto refuse = [&](const std::string& why) {
    *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  for (std::size_t from = 0; from < bytes.size();) {
    std::size_t end = bytes.find('\n', from);
    const bool ended = end != std::string::npos;
    if (!ended) end = bytes.size();
    std::string line = bytes.substr(from, end - from);
    from = end + 1;
    ++number;
    if (ended && (line.empty() || line.back() != '\r')) return refuse("ends in LF alone; the host reads lines that end in CRLF");
    if (ended) line.pop_back();
    // The CR of a proper line end is gone by now. A last line that ends in CR without LF is
    // refused here too.
    if (line.find('\r') != std::string::npos) return refuse("holds a CR inside; the host reads lines that end in CRLF");
    // Needs its own test, as the mark passes for Shift_JIS: 0xEF 0xBB is a valid pair and 0xBF
    // stands alone.
    if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
      return refuse("starts with a UTF-8 byte order mark; the host reads Shift_JIS (code page 932)");
    const std::size_t bad = not_shift_jis(line);
    if (bad != std::string::npos)
      return refuse("byte " + hex_byte(line[bad]) + " at column " + std::to_string(bad + 1) +
                    " is not Shift_JIS; the host reads Shift_JIS (code page 932)");
    if (multi && !line.empty() && line[0] == '@') {
      if (line.size() == 1) return refuse("an effect needs a name after '@'");
      // The '@' line is not part of the text, which therefore starts on the next line. The name is
      // kept untrimmed.
      effects.push_back(AnmEffect{line.substr(1), number + 1, {}, {}, {}});
      below_code = false;
      continue;
    }
    if (effects.empty()) continue;  // before the first effect of an '@' file
    AnmEffect& e = effects.back();
    // Lines are joined by LF alone, one for each line of the file, so line i of the text is line
    // first_line + i - 1 of the file.
    e.text += line;
    e.text += '\n';
    if (!is_header(line)) {
      // Stays true once set, until the next '@' line starts a new effect.
      below_code = below_code || is_code(line);
      continue;
    }
    if (below_code)
      return refuse(line.substr(2, line.find(':') - 2) +
                    " stands below the effect's code; the host reads header lines only above it");
    std::string why;
    if (!parse_header(line, number, e, &why)) return refuse(why);
  }
  if (effects.empty()) {
    *error = "no effect: an '@' file needs lines \"@name\"";
    return false;
  }
  return true;
}

// The result points into `effects` and is valid only as long as that vector is not changed. Names
// come before numbers: an effect named "2" wins over the second one. Of two effects with the same
// name the first is found, and the other can be reached by its number.
const AnmEffect* find_effect(const std::vector<AnmEffect>& effects, const std::string& selector,
                             std::string* error) {
  if (selector.empty() && !effects.empty()) return &effects.front();
  for (const AnmEffect& e : effects)
    if (e.name == selector) return &e;
  // Nine digits at most keep the number within an unsigned long. An empty selector gets here only
  // when there are no effects; it reads as 0 and is refused.
  if (selector.find_first_not_of("0123456789") == std::string::npos && selector.size() <= 9) {
    const std::size_t n = std::strtoul(selector.c_str(), nullptr, 10);
    if (n >= 1 && n <= effects.size()) return &effects[n - 1];
  }
  *error = "no effect \"" + selector + "\"; there are";
  for (std::size_t i = 0; i < effects.size(); ++i)
    *error += (i ? ", " : " ") + std::to_string(i + 1) + " \"" + effects[i].name + "\"";
  return nullptr;
}

bool set_track(AnmEffect& effect, int k, const std::string& text, std::string* error) {
  const std::string what = "track" + std::to_string(k);
  // The range of `k` is tested before it is used as an index.
  if (k < 0 || k >= ANM_TRACKS || !effect.track[k].declared) {
    *error = "effect \"" + effect.name + "\" has no " + what;
    return false;
  }
  AnmTrack& t = effect.track[k];
  // The host holds a track's value as a whole number of its steps.
  const double scale = scale_of(t.step);
  double v = 0;
  // The tolerance absorbs binary rounding: with step 0.01, 0.07 * 100 comes out a hair above 7 and
  // passes, while 0.075 gives 7.5 and is refused. Steps count from zero, not from the minimum.
  if (!to_number(text, v) || v < t.min || v > t.max ||
      !(std::fabs(v * scale - std::round(v * scale)) <= 1e-9 * std::fmax(1, std::fabs(v * scale)))) {
    *error = "line " + std::to_string(t.line) + ": " + what + " (" + t.name + ") takes a number from " +
            number_text(t.min) + " to " + number_text(t.max) + " in steps of " + number_text(t.step) +
            ", not \"" + text + "\"";
    return false;
  }
  // Stores the whole step itself, 7 / 100 in that example, without the rounding error let through
  // above.
  t.value = std::round(v * scale) / scale;
  return true;
}

// The text must match exactly; blanks around it, which set_track allows, are refused here.
bool set_check(AnmEffect& effect, const std::string& text, std::string* error) {
  if (!effect.check.declared) {
    *error = "effect \"" + effect.name + "\" has no check0";
    return false;
  }
  if (text != "0" && text != "1") {
    *error = "check0 (" + effect.check.name + ") takes 0 or 1, not \"" + text + "\"";
    return false;
  }
  effect.check.value = text == "1";
  return true;
}

}  // namespace qiro
