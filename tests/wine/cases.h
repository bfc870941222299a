// The stand-in host's cases, in the order main runs them. They share one
// loaded module; exit_then_init_again ends the filter and comes last.
#ifndef QIRO_TESTS_WINE_CASES_H
#define QIRO_TESTS_WINE_CASES_H

namespace standin {

// cases_filter.cpp
void module_copied_where_no_lua_is();  // without Lua: the module's copy, lua51.dll unreachable
void ansi_code_page_is_932();          // the run with code page 932
void descriptor();
void init_creates_disabled_panel();
void one_bank_for_panel_and_scripts();
void update_selects_curve();
void editing_state_message();
void buttons_act_on_the_track_value();
void buttons_need_a_file_being_edited();
void track_values_outside_the_bank_touch_nothing();
void project_round_trip();
void keys_go_to_the_owner();
void draws_without_lua();
void exit_then_init_again();

// cases_project_order.cpp
void project_loaded_after_the_file_opens();
void project_loaded_before_the_file_opens();
void project_loaded_before_any_editing_message();

// cases_panel.cpp
void left_click();
void system_clicks_reach_only_an_enabled_panel();
void freehand_drag_outside_the_panel();
void vertical_drag_writes_previous_height();
void right_drag_stretches_a_line();
void band_inverts_and_a_second_band_restores();
void left_release_during_a_line_keeps_line_mode();
void frame_messages();

// cases_files.cpp
void save_button_writes_the_current_curve();
void load_button_reads_into_the_current_curve();
void files_need_a_user_curve();

// cases_convert.cpp
void converted_acv_curve_loads_through_the_dialog();

// cases_paths.cpp
void path_of_259_bytes();
void shift_jis_paths();  // the run with code page 932

// cases_presets.cpp
void preset_block_loads_as_a_project();
void preset_file_through_the_load_dialog();

}  // namespace standin

#endif
