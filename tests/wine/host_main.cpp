// The stand-in host: the real module under Wine, driven with real window
// messages, read back through the panel's pixels and through the module's
// own Lua face in the same process.
//
//   stand_in_host MODULE LUA51_DLL     every case, curves read through Lua
//   stand_in_host MODULE LUA51_DLL --cp932
//                                      the same in a process whose ANSI code
//                                      page must be 932 (Japanese), so the
//                                      dialogs show the real texts
//   stand_in_host --without-lua MODULE the module copied to a folder where no
//                                      lua51.dll can be found: the filter
//                                      face alone
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/paths.h"
#include "files/core/utf16.h"
#include "tests/wine/cases.h"
#include "tests/wine/host_support.h"

int main() {
  using namespace standin;
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // Wide arguments: the build's folders may have names the ANSI code page lacks.
  const std::vector<std::string> args = qiro::utf8_arguments();
  std::string lua_dll;
  bool expect_cp932 = false;
  if (args.size() == 2 && args[0] == "--without-lua") {
    with_lua = false;
    module_path = args[1];
  } else if (args.size() == 2 || (args.size() == 3 && args[2] == "--cp932")) {
    module_path = args[0];
    lua_dll = args[1];
    expect_cp932 = args.size() == 3;
  } else {
    std::fprintf(stderr, "usage: stand_in_host MODULE LUA51_DLL [--cp932] | --without-lua MODULE\n");
    return 2;
  }
  if (!with_lua) run_case("module_copied_where_no_lua_is", module_copied_where_no_lua_is);
  std::string err = host.load(module_path);
  if (err.empty()) err = host.create_windows();
  if (err.empty() && with_lua && !lua.open(lua_dll, qiro::folder_of(module_path), &err)) err = "Lua face: " + err;
  if (!finish_setup(err, "qiro_host_")) return 1;

  if (expect_cp932) run_case("ansi_code_page_is_932", ansi_code_page_is_932);
  run_case("descriptor", descriptor);
  run_case("init_creates_disabled_panel", init_creates_disabled_panel);
  if (with_lua) {
    run_case("one_bank_for_panel_and_scripts", one_bank_for_panel_and_scripts);
    run_case("update_selects_curve", update_selects_curve);
    run_case("editing_state_message", editing_state_message);
    run_case("left_click", left_click);
    run_case("system_clicks_reach_only_an_enabled_panel", system_clicks_reach_only_an_enabled_panel);
    run_case("freehand_drag_outside_the_panel", freehand_drag_outside_the_panel);
    run_case("vertical_drag_writes_previous_height", vertical_drag_writes_previous_height);
    run_case("right_drag_stretches_a_line", right_drag_stretches_a_line);
    run_case("band_inverts_and_a_second_band_restores", band_inverts_and_a_second_band_restores);
    run_case("left_release_during_a_line_keeps_line_mode", left_release_during_a_line_keeps_line_mode);
    run_case("frame_messages", frame_messages);
    run_case("buttons_act_on_the_track_value", buttons_act_on_the_track_value);
    run_case("buttons_need_a_file_being_edited", buttons_need_a_file_being_edited);
    run_case("save_button_writes_the_current_curve", save_button_writes_the_current_curve);
    run_case("load_button_reads_into_the_current_curve", load_button_reads_into_the_current_curve);
    run_case("files_need_a_user_curve", files_need_a_user_curve);
    run_case("preset_block_loads_as_a_project", preset_block_loads_as_a_project);
    run_case("preset_file_through_the_load_dialog", preset_file_through_the_load_dialog);
    run_case("converted_acv_curve_loads_through_the_dialog", converted_acv_curve_loads_through_the_dialog);
    run_case("path_of_259_bytes", path_of_259_bytes);
    if (expect_cp932) run_case("shift_jis_paths", shift_jis_paths);
    run_case("track_values_outside_the_bank_touch_nothing", track_values_outside_the_bank_touch_nothing);
    run_case("project_round_trip", project_round_trip);
    run_case("project_loaded_after_the_file_opens", project_loaded_after_the_file_opens);
    run_case("project_loaded_before_the_file_opens", project_loaded_before_the_file_opens);
    run_case("project_loaded_before_any_editing_message", project_loaded_before_any_editing_message);
    run_case("keys_go_to_the_owner", keys_go_to_the_owner);
  } else {
    run_case("draws_without_lua", draws_without_lua);
  }
  run_case("exit_then_init_again", exit_then_init_again);

  DestroyWindow(host.settings);
  DestroyWindow(host.owner);
  const std::string a = temp_dir + "\\a.tcdata";
  DeleteFileA(a.c_str());
  RemoveDirectoryA(temp_dir.c_str());
  if (!module_copy.empty()) {
    FreeLibrary(host.module);
    DeleteFileW(qiro::to_utf16(module_copy).c_str());
    RemoveDirectoryW(qiro::to_utf16(qiro::folder_of(module_copy)).c_str());
  }
  return finish();
}
