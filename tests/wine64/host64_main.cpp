// The stand-in for the 64-bit successor host: host64 MODULE.aux2 EFFECTS_DIR
// [--order NAME | --every-order | --demo OUT.png | --load-cycles N]. Without
// an order it runs the documented session (the exports in the SDK's order,
// the window docked, every case); with one, that other order of the calls the
// SDK allows; with --every-order, each of them in a process of its own; with
// --demo, the main job's picture of the window; with --load-cycles, N whole
// sessions from LoadLibrary to FreeLibrary, counting what is left.
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "files/core/utf16.h"
#include "tests/wine64/cases.h"
#include "tests/wine64/demo.h"
#include "tests/wine64/unexpected_slots.h"

namespace host2 {

namespace {

std::unique_ptr<ModuleClient> client;
std::wstring effects_dir;
ProjectStore opening_project;

// The tests run in a code page that lacks ソ and 表, so a tree under a folder
// named with them, as users name theirs, reaches the host only whole
// through the wide calls.
void ansi_code_page_lacks_japanese() {
  std::string bytes;
  CHECK(!qiro::utf8_to_code_page(CP_ACP, "ソ表", &bytes));
}

template <void (*Case)()>
void checked() {
  Case();
  check_no_misuse();
}

// Objects carrying each effect with its items at their defaults, and one
// object of another effect that no edit may touch.
void build_timeline() {
  int layer = 0;
  for (const wchar_t* name : kEffectNames) {
    TimelineObject o{layer, 0, 299, name, {}, {}};
    for (const EffectItem& item : read_effect(effect_path(name)).items)
      o.items[qiro::to_utf16(item.label)] = std::to_string(static_cast<long long>(item.initial));
    host().timeline().push_back(o);
    layer += 2;  // an empty layer between them
  }
  host().timeline().push_back({layer, 100, 199, L"ぼかし", {{L"範囲", "5"}, {L"再描画", "0"}}, {}});
}

int documented_session(const std::wstring& module_path) {
  if (!host().load(module_path)) return 1;
  build_timeline();
  // The host in English, reading the package's language file.
  const std::wstring language = effects_dir + L"\\..\\module2\\package\\Language\\English.qiro_tonecurve.aul2";
  if (!host().use_language_file(language)) {
    std::printf("no [qiro_tonecurve.aux2] section in the package's language file\n");
    return 1;
  }
  if (!host().start(opening_project)) return 1;  // the host's new project at startup
  host().dock(700, 560);
  client = std::make_unique<ModuleClient>(host().registered().module);

  using standin::run_case;
  run_case("ansi_code_page_lacks_japanese", ansi_code_page_lacks_japanese);
  run_case("registration", checked<registration>);
  run_case("docking_and_layout", checked<docking_and_layout>);
  run_case("new_project_is_identity", checked<new_project_is_identity>);
  run_case("strokes", checked<strokes>);
  run_case("panel_paints_the_curve", checked<panel_paints_the_curve>);
  run_case("buttons", checked<buttons>);
  run_case("tcdata_load_and_save", checked<tcdata_load_and_save>);
  run_case("tcdata_name_outside_code_pages", checked<tcdata_name_outside_code_pages>);
  run_case("redraw_after_edits", checked<redraw_after_edits>);
  run_case("project_round_trip", checked<project_round_trip>);
  run_case("project_data_missing_short_or_foreign", checked<project_data_missing_short_or_foreign>);
  run_case("curve_numbers", checked<curve_numbers>);
  run_case("mapping_bytes_and_sizes", checked<mapping_bytes_and_sizes>);
  run_case("wrong_types_change_nothing", checked<wrong_types_change_nothing>);
  run_case("rotation_and_blend_results", checked<rotation_and_blend_results>);
  run_case("calls_from_a_second_thread_during_strokes", checked<calls_from_a_second_thread_during_strokes>);
  run_case("effect_files", checked<effect_files>);
  run_case("effects_map_through_drawn_curves", checked<effects_map_through_drawn_curves>);
  run_case("history_steps_through_every_kind_of_edit", checked<history_steps_through_every_kind_of_edit>);
  run_case("history_across_all_fifty_curves", checked<history_across_all_fifty_curves>);
  run_case("history_by_real_mouse_and_keys", checked<history_by_real_mouse_and_keys>);
  run_case("project_load_starts_a_new_history", checked<project_load_starts_a_new_history>);
  run_case("filters_registered", checked<filters_registered>);
  run_case("filters_give_the_effect_files_bytes", checked<filters_give_the_effect_files_bytes>);
  run_case("filter_pictures_without_pixels_or_memory", checked<filter_pictures_without_pixels_or_memory>);
  run_case("filters_from_threads_while_the_window_draws", checked<filters_from_threads_while_the_window_draws>);
  run_case("redraw_reaches_filter_effects", checked<redraw_reaches_filter_effects>);
  run_case("window_texts_in_the_hosts_language", checked<window_texts_in_the_hosts_language>);

  client.reset();  // the scripts' owned results go before the module does
  ProjectStore closing;
  host().finish(closing);
  run_case("teardown", check_no_misuse);
  return standin::finish();
}

}  // namespace

FakeHost& host() { return FakeHost::current(); }
ModuleClient& script() { return *client; }
WindowDriver window() { return WindowDriver(host().registered().window); }
const std::wstring& effects_folder() { return effects_dir; }

void check_no_misuse() {
  for (const std::string& m : take_misuses()) CHECK_MSG(m);
}

}  // namespace host2

int main() {
  setvbuf(stdout, nullptr, _IONBF, 0);
  // Wide arguments: a folder's name outside the ANSI code page survives.
  const std::vector<std::string> args = qiro::utf8_arguments();
  const std::size_t n = args.size();
  const bool order = n == 4 && args[2] == "--order", every_order = n == 3 && args[2] == "--every-order",
             demo = n == 4 && args[2] == "--demo", load_cycles = n == 4 && args[2] == "--load-cycles";
  if (n < 2 || (n > 2 && !order && !every_order && !demo && !load_cycles)) {
    std::printf("usage: host64 MODULE.aux2 EFFECTS_DIR [--order NAME | --every-order | --demo OUT.png |"
                " --load-cycles N]\n");
    return 2;
  }
  host2::effects_dir = qiro::to_utf16(args[1]);
  const std::wstring module_path = qiro::to_utf16(args[0]);
  if (order) return host2::run_order(args[3], module_path);
  if (every_order) return host2::run_every_order(module_path);
  if (demo) return host2::run_demo(module_path, qiro::to_utf16(args[3]));
  if (load_cycles) {
    const int cycles = std::atoi(args[3].c_str());
    if (cycles < 1) {
      std::printf("--load-cycles needs a positive count\n");
      return 2;
    }
    return host2::run_load_cycles(module_path, cycles);
  }
  return host2::documented_session(module_path);
}
