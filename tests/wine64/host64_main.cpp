// The stand-in for the 64-bit successor host: host64 MODULE.aux2 EFFECTS_DIR
// [--order NAME | --every-order | --load-cycles N]. Without an order it runs
// the documented session (the exports in the SDK's order, the window docked,
// every case); with one, that other order of the calls the SDK allows; with
// --every-order, each of them in a process of its own; with --load-cycles,
// N whole sessions from LoadLibrary to FreeLibrary, counting what is left.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "tests/wine64/cases.h"
#include "tests/wine64/unexpected_slots.h"

namespace host2 {

namespace {

std::unique_ptr<ModuleClient> client;
std::wstring effects_dir;
ProjectStore opening_project;

std::wstring wide_arg(const char* s) {
  const int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
  std::wstring w(n > 0 ? n - 1 : 0, L'\0');
  MultiByteToWideChar(CP_ACP, 0, s, -1, w.data(), n);
  return w;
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
    TimelineObject o{layer, 0, 299, name, {}};
    for (const EffectItem& item : read_effect(effect_path(name)).items) {
      const int n = MultiByteToWideChar(CP_UTF8, 0, item.label.c_str(), -1, nullptr, 0);
      std::wstring label(n > 0 ? n - 1 : 0, L'\0');
      MultiByteToWideChar(CP_UTF8, 0, item.label.c_str(), -1, label.data(), n);
      o.items[label] = std::to_string(static_cast<long long>(item.initial));
    }
    host().timeline().push_back(o);
    layer += 2;  // an empty layer between them
  }
  host().timeline().push_back({layer, 100, 199, L"ぼかし", {{L"範囲", "5"}, {L"再描画", "0"}}});
}

int documented_session(const std::wstring& module_path) {
  if (!host().load(module_path)) return 1;
  build_timeline();
  host().initialize_logger_and_config();
  if (!host().initialize()) {
    std::printf("InitializePlugin refused host version %lu\n", kHostVersion);
    return 1;
  }
  host().register_plugin();
  host().project_load(opening_project);  // the host's new project at startup
  if (!host().registered().window || !host().registered().module) {
    std::printf("the module registered no window or no script module\n");
    return 1;
  }
  host().dock(700, 560);
  client = std::make_unique<ModuleClient>(host().registered().module);

  using standin::run_case;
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

  client.reset();  // the scripts' owned results go before the module does
  ProjectStore closing;
  host().project_save(closing);
  host().uninitialize();
  host().unload();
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

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc < 3) {
    std::printf("usage: host64 MODULE.aux2 EFFECTS_DIR [--order NAME | --every-order | --load-cycles N]\n");
    return 2;
  }
  host2::effects_dir = host2::wide_arg(argv[2]);
  const std::wstring module_path = host2::wide_arg(argv[1]);
  if (argc == 5 && std::strcmp(argv[3], "--order") == 0) return host2::run_order(argv[4], module_path);
  if (argc == 5 && std::strcmp(argv[3], "--load-cycles") == 0) {
    const int cycles = std::atoi(argv[4]);
    if (cycles < 1) {
      std::printf("--load-cycles needs a positive count\n");
      return 2;
    }
    return host2::run_load_cycles(module_path, cycles);
  }
  if (argc == 4 && std::strcmp(argv[3], "--every-order") == 0) return host2::run_every_order(module_path);
  return host2::documented_session(module_path);
}
