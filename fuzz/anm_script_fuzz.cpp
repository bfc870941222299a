// The host script file reader: any bytes as an .anm file (an '@' file or a
// plain one), then a selector for find_effect and a value for set_track.
// The model splits lines itself; every parsed effect must hold exactly its
// lines, and every track must stay within its header whatever is set.
//   input: flags (bit 0: '@' file), selector length + bytes, track index,
//          value length + bytes, then the file
#include <cmath>
#include <string>
#include <vector>

#include "fuzz/harness_support.h"
#include "anm/anm_script.h"

namespace {

struct ModelEffect {
  std::string name, text;
  int first_line;
};

// Effects as the file's lines make them, headers not checked.
FUZZ_MODEL std::vector<ModelEffect> model_split(const std::string& bytes, bool multi) {
  std::vector<ModelEffect> out;
  if (!multi) out.push_back({"plain", "", 1});
  int number = 0;
  std::size_t from = 0;
  while (from < bytes.size()) {
    std::size_t end = bytes.find('\n', from);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(from, end - from);
    from = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (multi && !line.empty() && line[0] == '@') {
      out.push_back({line.substr(1), "", number + 1});
    } else if (!out.empty()) {
      out.back().text += line + "\n";
    }
  }
  return out;
}

FUZZ_MODEL void check_tracks(const qiro::AnmEffect& e) {
  for (const qiro::AnmTrack& t : e.track) {
    if (!t.declared) continue;
    FUZZ_CHECK(std::isfinite(t.min) && std::isfinite(t.max) && std::isfinite(t.value), "finite track");
    FUZZ_CHECK(t.min <= t.value && t.value <= t.max, "value within its range");
    FUZZ_CHECK(t.step == 1 || t.step == 0.1 || t.step == 0.01 || t.step == 0.001, "a step the host takes");
    FUZZ_CHECK((t.max - t.min) / t.step <= qiro::ANM_MAX_STEPS, "a countable step");
  }
}

std::string take(qiro_fuzz::ByteReader& in) {
  std::string s(in.u8() % 32, '\0');
  for (char& c : s) c = static_cast<char>(in.u8());
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qiro_fuzz::ByteReader in(data, size);
  const bool multi = in.u8() & 1;
  const std::string selector = take(in);
  const int k = in.u8() % 6 - 1;  // -1 .. 4: two beyond the tracks
  const std::string value = take(in);
  std::string file;
  while (!in.empty()) file += static_cast<char>(in.u8());

  std::vector<qiro::AnmEffect> effects;
  std::string error;
  if (!qiro::parse_anm(file, multi, "plain", effects, &error)) {
    FUZZ_CHECK(!error.empty(), "a refusal says why");
    return 0;
  }
  for (std::size_t at = 0; (at = file.find('\n', at)) != std::string::npos; ++at)
    FUZZ_CHECK(at > 0 && file[at - 1] == '\r', "an accepted file has CRLF lines only");
  const std::vector<ModelEffect> model = model_split(file, multi);
  FUZZ_CHECK(effects.size() == model.size() && !effects.empty(), "one effect per '@' line");
  for (std::size_t i = 0; i < model.size(); ++i) {
    FUZZ_CHECK(effects[i].name == model[i].name && !effects[i].name.empty(), "effect name");
    FUZZ_CHECK(effects[i].text == model[i].text, "effect text is its lines");
    FUZZ_CHECK(effects[i].first_line == model[i].first_line, "effect's first line");
    check_tracks(effects[i]);
  }

  const qiro::AnmEffect* found = qiro::find_effect(effects, selector, &error);
  FUZZ_CHECK(!found || (found >= effects.data() && found < effects.data() + effects.size()), "found in the file");
  for (const qiro::AnmEffect& e : effects)
    if (e.name == selector) FUZZ_CHECK(found && found->name == selector, "a name is found by name");
  qiro::AnmEffect e = found ? *found : effects.front();
  const qiro::AnmEffect before = e;
  if (qiro::set_track(e, k, value, &error)) {
    check_tracks(e);
  } else {
    for (int j = 0; j < qiro::ANM_TRACKS; ++j) FUZZ_CHECK(e.track[j].value == before.track[j].value, "refused: unchanged");
  }
  if (!qiro::set_check(e, value, &error)) FUZZ_CHECK(e.check.value == before.check.value, "check unchanged");
  return 0;
}
