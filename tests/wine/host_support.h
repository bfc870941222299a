// What the stand-in host's cases share: the module's Lua face and the bank
// read through it, the texts as the system converts them, the host's usual
// moves (select a curve, report an editing state, press a button that opens
// dialogs) and a few file helpers.
#ifndef QIRO_TESTS_WINE_HOST_SUPPORT_H
#define QIRO_TESTS_WINE_HOST_SUPPORT_H

#include <windows.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "dialog_driver/dialog_driver.h"
#include "tests/wine/check/check.h"
#include "tests/wine/lua_face.h"
#include "tests/wine/panel_pixels/panel_pixels.h"
#include "tests/wine/stand_in_host.h"

namespace standin {

using qiro::DialogKind;
using qiro::DialogSeen;
using qiro::DialogStep;
using qiro::dialogs;

constexpr int BANK_BYTES = 51 * 256;
constexpr int PROJECT_BYTES = 50 * 256;

extern LuaFace lua;
extern bool with_lua;          // false: no Lua runtime, the bank is judged by pixels
extern std::string temp_dir;   // files of this run, in the ANSI code page as the module takes them
// UTF-8, opened through the wide calls: the build's folders may have names
// the ANSI code page lacks.
extern std::string module_path;
extern std::string module_copy;  // the module's copy in a folder without Lua, when made

// The end of a program's setup: reports a setup error as one failed case
// (returning false), or makes this run's temp_dir under the system's temp
// folder, named by prefix and process id.
bool finish_setup(const std::string& error, const char* prefix);

// Texts: the code page 932 bytes of a UTF-8 text (the system's conversion,
// apart from the module's own bytes); what a window shows for ANSI bytes;
// a wide text in printable ASCII for messages.
std::string cp932(const char* utf8);
std::wstring shown(const std::string& ansi);
std::string narrow(const std::wstring& w);
#define CHECK_WEQ(a, b) CHECK_EQ(::standin::narrow(a), ::standin::narrow(b))

// The bank, through Qiro.get_tonecurve's pointers.
std::uint8_t* curve(std::int64_t n);
std::vector<std::uint8_t> bank_copy();
std::vector<std::uint8_t> copy_of(const std::uint8_t* c);  // 256 bytes; zeros for null
void fill_identity(std::uint8_t* c);
void fill_pattern(std::uint8_t* c, int seed);
bool all_identity();
// Empty when equal, else the first difference.
std::string differ(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& want);
// An independent reading of the line rule, for expected curves.
std::uint8_t level(long long y);
void ref_draw_line(std::vector<std::uint8_t>& c, long long x1, long long y1, long long x2, long long y2);

// The host's moves and what the panel shows.
void select_curve(int n);       // track value n, func_update(0)
void set_editing(bool on);      // is_editing's answer, then message 1136
void repaint_all();
RECT update_rect();             // the panel's pending update rectangle
std::string rect_text(const RECT& r);
std::set<Pixel> pixel_set(const std::vector<Pixel>& v);
std::set<Pixel> row_run(int y, int x_from, int x_to);
bool inside_module(const void* p);
// A button press that may show dialogs: the steps answer them.
BOOL press_with_dialogs(int id, std::vector<DialogStep> steps);

// Files.
std::vector<std::uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool exists(const std::string& path);
bool not_held(const std::string& path);  // an open without sharing succeeds

}  // namespace standin

#endif
