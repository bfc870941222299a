// The host's animation-effect script files (.anm), without Lua or Windows:
// which effects a file holds, the controls each one's header declares, and
// the values a user sets for them.
#ifndef QIRO_ANM_ANM_SCRIPT_H
#define QIRO_ANM_ANM_SCRIPT_H

#include <string>
#include <vector>

namespace qiro {

constexpr int ANM_TRACKS = 4;  // track0 .. track3
constexpr double ANM_MAX_STEPS = 1e9;  // from a track's minimum to its maximum

// --trackK:name,min,max,default[,step]
struct AnmTrack {
  bool declared = false;
  std::string name;
  double min = 0, max = 0, step = 1;
  double value = 0;  // the header's default until a user sets it
  int line = 0;      // of the header line, for messages
};

// --check0:name,default (0 or 1)
struct AnmCheck {
  bool declared = false;
  std::string name;
  bool value = false;
  int line = 0;
};

struct AnmEffect {
  std::string name;    // as written after '@', or the file's name
  int first_line = 1;  // line of the file on which `text` starts
  std::string text;    // the effect's lines, header included
  AnmTrack track[ANM_TRACKS];
  AnmCheck check;
};

// Splits the bytes of a script file into its effects. A file whose name
// starts with '@' holds one effect per "@name" line (what precedes the first
// is not part of any); any other file is one effect called plain_name.
// Refuses what the host would not read as written: a line that does not end
// in CRLF (the last may have no line end), bytes that are not Shift_JIS, a
// header line below the effect's first code line, a step other than 1, 0.1,
// 0.01 or 0.001, and a malformed header; false with "line N: what is wrong".
bool parse_anm(const std::string& bytes, bool multi, const std::string& plain_name,
               std::vector<AnmEffect>& effects, std::string* error);

// The effect named `selector`, else the selector-th (1-based); an empty
// selector picks the first. Null with a reason when there is none.
const AnmEffect* find_effect(const std::vector<AnmEffect>& effects, const std::string& selector,
                             std::string* error);

// A user's value for track k, as text: a number within the declared range
// with no more decimals than the track's step. False with a reason (naming
// the header's line) otherwise.
bool set_track(AnmEffect& effect, int k, const std::string& text, std::string* error);
// A user's value for the check: "0" or "1".
bool set_check(AnmEffect& effect, const std::string& text, std::string* error);

}  // namespace qiro

#endif
