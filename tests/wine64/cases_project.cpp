// The curves kept with the project: saved through PROJECT_FILE (which
// refuses blocks over its limit and reads only exact sizes), restored on
// load, and the identity for a new project or data that is not ours.
#include "tests/wine64/cases.h"

namespace host2 {

namespace {

bool all_identity() {
  for (int n = 1; n <= 50; ++n)
    if (!curve_difference(script().curve(n), identity_curve()).empty()) return false;
  return true;
}

// Curves 4 and 50 drawn, saved, the rest identity.
ProjectStore drawn_and_saved(Curve& c4, Curve& c50) {
  reset_curve(4);
  window().line(0, 255, 255, 100);
  reset_curve(50);
  window().line(0, 20, 255, 200);
  c4 = script().curve(4);
  c50 = script().curve(50);
  ProjectStore saved;
  host().project_save(saved);
  return saved;
}

}  // namespace

void project_round_trip() {
  Curve c4, c50;
  ProjectStore saved = drawn_and_saved(c4, c50);
  CHECK(!saved.binary.empty());
  ProjectStore fresh;
  host().project_load(fresh);  // a new project
  CHECK(all_identity());
  host().project_load(saved);
  CHECK_MSG(curve_difference(script().curve(4), c4));
  CHECK_MSG(curve_difference(script().curve(50), c50));
  CHECK_MSG(curve_difference(script().curve(5), identity_curve()));
  // Saving again gives the same data.
  ProjectStore again;
  host().project_save(again);
  CHECK(again.binary == saved.binary);
  CHECK(again.strings == saved.strings);
  host().project_load(fresh);
}

void project_data_missing_short_or_foreign() {
  Curve c4, c50;
  ProjectStore saved = drawn_and_saved(c4, c50);
  struct Damage {
    const char* what;
    void (*apply)(ProjectStore&);
  };
  const Damage table[] = {
      {"no data", [](ProjectStore& s) { s = ProjectStore{}; }},
      {"every block a byte short",
       [](ProjectStore& s) {
         for (auto& [key, bytes] : s.binary)
           if (!bytes.empty()) bytes.pop_back();
       }},
      {"texts only, no blocks", [](ProjectStore& s) { s.binary.clear(); }},
      {"another plug-in's keys",
       [](ProjectStore& s) {
         s = ProjectStore{};
         s.binary["settings"] = std::vector<std::uint8_t>(4096, 7);
         s.strings["format"] = "something else 3";
       }},
      {"texts of another kind of data",
       [](ProjectStore& s) {
         for (auto& [key, text] : s.strings) text = "something else 3";
       }},
  };
  for (const Damage& d : table) {
    ProjectStore damaged = saved;
    d.apply(damaged);
    host().project_load(saved);
    host().project_load(damaged);
    CHECK_MSG(all_identity() ? "" : std::string(d.what) + ": not all curves are the identity");
  }
  ProjectStore fresh;
  host().project_load(fresh);
}

}  // namespace host2
