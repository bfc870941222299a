#include "anm/anm_script.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace preview {

namespace {

std::string trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// A whole finite number, nothing else around it but blanks.
bool to_number(const std::string& text, double& out) {
  const std::string t = trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(t.c_str(), &end);
  return errno == 0 && *end == '\0' && std::isfinite(out);
}

std::string number_text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::vector<std::string> split_commas(const std::string& s) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = s.find(',', from)) != std::string::npos; from = at + 1)
    parts.push_back(s.substr(from, at - from));
  parts.push_back(s.substr(from));
  return parts;
}

bool parse_track(const std::string& fields, AnmTrack& t, std::string& error) {
  std::vector<std::string> f = split_commas(fields);
  double step = 1;
  if ((f.size() != 4 && f.size() != 5) || !to_number(f[1], t.min) || !to_number(f[2], t.max) ||
      !to_number(f[3], t.value) || (f.size() == 5 && !to_number(f[4], step))) {
    error = "needs name,min,max,default[,step] with numbers";
    return false;
  }
  if (t.min > t.max || t.value < t.min || t.value > t.max || !(step > 0)) {
    error = "needs min <= default <= max and a step above 0";
    return false;
  }
  // A track bar counts its steps in an int.
  if (!((t.max - t.min) / step <= ANM_MAX_STEPS)) {
    error = "has more than " + number_text(ANM_MAX_STEPS) + " steps";
    return false;
  }
  t.name = trim(f[0]);
  t.step = step;
  t.declared = true;
  return true;
}

bool parse_check(const std::string& fields, AnmCheck& c, std::string& error) {
  std::vector<std::string> f = split_commas(fields);
  const std::string v = f.size() == 2 ? trim(f[1]) : std::string();
  if (v != "0" && v != "1") {
    error = "needs name,default with a default of 0 or 1";
    return false;
  }
  c.name = trim(f[0]);
  c.value = v == "1";
  c.declared = true;
  return true;
}

// One header line of an effect; any other line (Lua, or a comment) is left alone.
bool parse_header(const std::string& line, AnmEffect& e, std::string& error) {
  const bool track = line.compare(0, 7, "--track") == 0, check = line.compare(0, 7, "--check") == 0;
  if (!track && !check) return true;
  std::size_t colon = line.find(':');
  if (colon == std::string::npos) return true;  // "--tracking notes": a plain comment
  const std::string index = line.substr(7, colon - 7);
  const std::string what = line.substr(2, colon - 2);
  if (index.size() != 1 || index[0] < '0' || index[0] > (track ? '3' : '0')) {
    error = what + ": only track0 to track3 and check0 exist";
    return false;
  }
  const int k = index[0] - '0';
  if (track ? e.track[k].declared : e.check.declared) {
    error = what + " is declared twice";
    return false;
  }
  std::string why;
  if (track ? parse_track(line.substr(colon + 1), e.track[k], why) : parse_check(line.substr(colon + 1), e.check, why))
    return true;
  error = what + " " + why;
  return false;
}

}  // namespace

bool parse_anm(const std::string& bytes, bool multi, const std::string& plain_name,
               std::vector<AnmEffect>& effects, std::string& error) {
  effects.clear();
  if (!multi) effects.push_back(AnmEffect{plain_name, 1, {}, {}, {}});
  int number = 0;
  for (std::size_t from = 0; from < bytes.size();) {
    std::size_t end = bytes.find('\n', from);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(from, end - from);
    from = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (multi && !line.empty() && line[0] == '@') {
      if (line.size() == 1) {
        error = "line " + std::to_string(number) + ": an effect needs a name after '@'";
        return false;
      }
      effects.push_back(AnmEffect{line.substr(1), number + 1, {}, {}, {}});
      continue;
    }
    if (effects.empty()) continue;  // before the first effect of an '@' file
    AnmEffect& e = effects.back();
    e.text += line;
    e.text += '\n';
    std::string why;
    if (!parse_header(line, e, why)) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
  }
  if (effects.empty()) {
    error = "no effect: an '@' file needs lines \"@name\"";
    return false;
  }
  return true;
}

const AnmEffect* find_effect(const std::vector<AnmEffect>& effects, const std::string& selector,
                             std::string& error) {
  if (selector.empty() && !effects.empty()) return &effects.front();
  for (const AnmEffect& e : effects)
    if (e.name == selector) return &e;
  if (selector.find_first_not_of("0123456789") == std::string::npos && selector.size() <= 9) {
    const std::size_t n = std::strtoul(selector.c_str(), nullptr, 10);
    if (n >= 1 && n <= effects.size()) return &effects[n - 1];
  }
  error = "no effect \"" + selector + "\"; there are";
  for (std::size_t i = 0; i < effects.size(); ++i)
    error += (i ? ", " : " ") + std::to_string(i + 1) + " \"" + effects[i].name + "\"";
  return nullptr;
}

bool set_track(AnmEffect& effect, int k, const std::string& text, std::string& error) {
  const std::string what = "track" + std::to_string(k);
  if (k < 0 || k >= ANM_TRACKS || !effect.track[k].declared) {
    error = "effect \"" + effect.name + "\" has no " + what;
    return false;
  }
  AnmTrack& t = effect.track[k];
  double v = 0;
  if (!to_number(text, v) || v < t.min || v > t.max) {
    error = what + " (" + t.name + ") takes a number from " + number_text(t.min) + " to " +
            number_text(t.max) + ", not \"" + text + "\"";
    return false;
  }
  // The host's track moves in steps from the minimum; so does this value.
  const double steps = std::round((v - t.min) / t.step);
  t.value = std::fmin(t.max, t.min + steps * t.step);
  return true;
}

bool set_check(AnmEffect& effect, const std::string& text, std::string& error) {
  if (!effect.check.declared) {
    error = "effect \"" + effect.name + "\" has no check0";
    return false;
  }
  if (text != "0" && text != "1") {
    error = "check0 (" + effect.check.name + ") takes 0 or 1, not \"" + text + "\"";
    return false;
  }
  effect.check.value = text == "1";
  return true;
}

}  // namespace preview
