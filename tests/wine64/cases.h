// The stand-in host's cases and what they share: the host with the module
// loaded, registered and docked, a script client in the same process and the
// effect files' folder.
#ifndef QIRO_TESTS_WINE64_CASES_H
#define QIRO_TESTS_WINE64_CASES_H

#include <array>
#include <cstdint>
#include <string>

#include "tests/wine/check/check.h"
#include "tests/wine64/effect_runner.h"
#include "tests/wine64/fake_host.h"
#include "tests/wine64/module_client.h"
#include "tests/wine64/window_driver.h"

namespace host2 {

FakeHost& host();
ModuleClient& script();
WindowDriver window();
const std::wstring& effects_folder();

// The three effect files, by the names the host gives their effects.
extern const wchar_t* const kEffectNames[3];
std::wstring effect_path(const wchar_t* name);

// Pixel i of 16 x 16: four different levels, so that each byte shows its own curve.
ObjectImage test_object();
// get_tonecurve's blend and rotation, worked out here.
Curve blend(const Curve& a, const Curve& b, int t);
Curve rotate(const Curve& a, int shift);
// Every state a stroke along row 55 or a whole-curve edit leaves curve 11 in,
// as a level ramp mapped through it shows it (pixel k at level k).
bool whole_stroke_state(const std::uint8_t* ramp_mapped);
// Curves 1, 2 and 3 drawn in the window as three different lines; returns
// curves 0..3.
std::array<Curve, 4> draw_curves_one_to_three();
// The pixels of `before` mapped byte k through want[k]: the first few
// differences of `got`, or "".
std::string mapping_difference(const ObjectImage& before, const ObjectImage& got, const Curve (&want)[4]);

// Curve n selected in the window and reset there to the identity.
void reset_curve(int n);
// The host's recorded misuses, each a failed check.
void check_no_misuse();

// A file in the temporary folder, and a button's file dialog answered with
// it (UTF-8, typed through the wide call, when utf8 is set): what went wrong
// there, or "".
std::string temp_file(const char* name);
std::string through_dialog(int button, const std::string& path, bool utf8 = false);

// Each case is one function; host64_main.cpp runs them in order.
void registration();
void docking_and_layout();
void new_project_is_identity();
void strokes();
void panel_paints_the_curve();
void buttons();
void tcdata_load_and_save();
void tcdata_name_outside_code_pages();
void redraw_after_edits();
void project_round_trip();
void project_data_missing_short_or_foreign();
void curve_numbers();
void mapping_bytes_and_sizes();
void wrong_types_change_nothing();
void rotation_and_blend_results();
void calls_from_a_second_thread_during_strokes();
void effect_files();
void effects_map_through_drawn_curves();
void history_steps_through_every_kind_of_edit();
void history_across_all_fifty_curves();
void history_by_real_mouse_and_keys();
void project_load_starts_a_new_history();
void filters_registered();
void filters_give_the_effect_files_bytes();
void filter_pictures_without_pixels_or_memory();
void filters_from_threads_while_the_window_draws();
void redraw_reaches_filter_effects();
void window_texts_in_the_hosts_language();

// Other orders the SDK allows: one, or each in a process of its own.
int run_order(const std::string& name, const std::wstring& module_path);
int run_every_order(const std::wstring& module_path);
// The host's life with the module, loaded and freed so many times in one
// process, leaving behind nothing it did not leave after the first.
int run_load_cycles(const std::wstring& module_path, int cycles);

}  // namespace host2

#endif
