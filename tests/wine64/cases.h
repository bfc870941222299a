// The stand-in host's cases and what they share: the host with the module
// loaded, registered and docked, a script client in the same process and the
// effect files' folder.
#ifndef QIRO_TESTS_WINE64_CASES_H
#define QIRO_TESTS_WINE64_CASES_H

#include <string>

#include "tests/wine/check.h"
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

// Curve n selected in the window and reset there to the identity.
void reset_curve(int n);
// The host's recorded misuses, each a failed check.
void check_no_misuse();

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

// Other orders the SDK allows: one, or each in a process of its own.
int run_order(const std::string& name, const std::wstring& module_path);
int run_every_order(const std::wstring& module_path);
// The host's life with the module, loaded and freed so many times in one
// process, leaving behind nothing it did not leave after the first.
int run_load_cycles(const std::wstring& module_path, int cycles);

}  // namespace host2

#endif
