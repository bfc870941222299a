// qiro_tonecurve_convert.exe under Wine, started as the file manager starts
// a program a file is dropped onto (a console of its own, made for it, and
// one file argument): its message box is found among the top-level windows
// of class #32770, read and answered. Also the two ways it only prints: a
// console shared with its starter, and --no-dialog; names outside the ANSI
// code page; and runs whose last output cannot be replaced. Every name is
// UTF-8 here and goes to the system through the wide calls.
//
//   convert_drop_test CONVERTER_EXE [--cp932]   (--cp932: check that Wine runs with code page 932)
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/core/utf16.h"
#include "image/image_io.h"
#include "tests/wine/check/check.h"

namespace {

std::string exe;
std::string dir;
std::string logs;  // the converter's printed output, apart from the folder it writes
int runs = 0;

std::string path(const std::string& name) { return dir + "\\" + name; }

// `name` in the folder, in double quotes, as a command line gives it. Built by
// appending: GCC 12 sees a false overlap (-Wrestrict) in "\"" + std::string.
std::string quoted_path(const std::string& name) {
  std::string q(1, '"');
  q += path(name);
  q += '"';
  return q;
}

using qiro::to_utf16;
using qiro::to_utf8;

void put(const std::string& name, const std::string& bytes) {
  HANDLE h = CreateFileW(to_utf16(path(name)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD done = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
  CloseHandle(h);
}

std::string get(const std::string& file) {
  std::string s;
  HANDLE h = CreateFileW(to_utf16(file).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  char buf[4096];
  DWORD n = 0;
  while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) s.append(buf, n);
  CloseHandle(h);
  return s;
}

// The names in a folder (files, or with `folders` folders too), in the system's order.
std::vector<std::string> names_in(const std::string& folder, bool folders) {
  std::vector<std::string> v;
  WIN32_FIND_DATAW f;
  HANDLE h = FindFirstFileW(to_utf16(folder + "\\*").c_str(), &f);
  if (h == INVALID_HANDLE_VALUE) return v;
  do {
    const std::string name = to_utf8(f.cFileName);
    if (name != "." && name != ".." && (folders || !(f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)))
      v.push_back(name);
  } while (FindNextFileW(h, &f));
  FindClose(h);
  return v;
}

// The folder's file names with their bytes.
std::vector<std::string> folder() {
  std::vector<std::string> v;
  for (const std::string& n : names_in(dir, false)) v.push_back(n + "=" + get(path(n)));
  return v;
}

// Empties the test's folder, one level of subfolders included.
void clear_folder() {
  for (const std::string& n : names_in(dir, true)) {
    const std::wstring w = to_utf16(path(n));
    if (GetFileAttributesW(w.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
      for (const std::string& m : names_in(path(n), false)) DeleteFileW(to_utf16(path(n) + "\\" + m).c_str());
      RemoveDirectoryW(w.c_str());
    } else {
      DeleteFileW(w.c_str());
    }
  }
}

std::string words(std::initializer_list<int> w) {
  std::string b;
  for (int v : w) b += static_cast<char>(v >> 8), b += static_cast<char>(v & 255);
  return b;
}

// Composite inverts; red from (0, 64) to (254, 191); green identity; blue flat at 10.
const std::string kLook = words({4, 4, 2, 255, 0, 0, 255, 2, 64, 0, 191, 254, 2, 0, 0, 255, 255, 2, 10, 0, 10, 255});

struct Run {
  DWORD exit_code = 0xFFFFFFFF;
  int boxes = 0;
  std::string box_title, box_text;  // of the last box
  std::vector<std::string> box_texts;
  std::string printed;  // stdout and stderr
};

struct Search {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK find_box(HWND w, LPARAM l) {
  Search* s = reinterpret_cast<Search*>(l);
  wchar_t cls[32];
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == s->pid && IsWindowVisible(w) && GetClassNameW(w, cls, 32) && std::wstring(cls) == L"#32770") {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

// Starts the converter with `args`, answers each message box it shows with
// the next of `answers` (OK once they run out), and waits (30 s at most) for
// it to end.
Run run(const std::string& args, DWORD flags, const std::vector<int>& answers = {}) {
  Run r;
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  // A name per run: the console host Wine starts for a new console inherits
  // the handle and may hold it a little longer than the converter.
  const std::string out = logs + "\\run" + std::to_string(++runs) + ".log";
  HANDLE log = CreateFileW(to_utf16(out).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = si.hStdError = log;
  si.hStdInput = INVALID_HANDLE_VALUE;
  PROCESS_INFORMATION pi = {};
  std::string cmd = "\"" + exe + "\" " + args;
  std::wstring wide_cmd = to_utf16(cmd);
  if (!CreateProcessW(to_utf16(exe).c_str(), wide_cmd.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr, &si,
                      &pi)) {
    CloseHandle(log);
    CHECK_MSG("cannot start " + cmd);
    return r;
  }
  CloseHandle(log);
  for (int waited = 0; WaitForSingleObject(pi.hProcess, 50) == WAIT_TIMEOUT; waited += 50) {
    if (waited > 30000) {
      TerminateProcess(pi.hProcess, 99);
      CHECK_MSG("the converter did not end: " + cmd);
      break;
    }
    Search s = {pi.dwProcessId, nullptr};
    EnumWindows(find_box, reinterpret_cast<LPARAM>(&s));
    if (!s.found || !IsWindowEnabled(s.found)) continue;
    wchar_t text[4096] = L"", title[256] = L"";
    GetWindowTextW(s.found, title, 256);
    GetDlgItemTextW(s.found, 0xFFFF, text, 4096);  // the message box's text
    r.box_title = to_utf8(title);
    r.box_text = to_utf8(text);
    r.box_texts.push_back(r.box_text);
    const int answer = r.boxes < static_cast<int>(answers.size()) ? answers[r.boxes] : IDOK;
    ++r.boxes;
    PostMessageW(s.found, WM_COMMAND, answer, 0);
    Sleep(200);
  }
  GetExitCodeProcess(pi.hProcess, &r.exit_code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  r.printed = get(out);
  return r;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void dropped_file_converts_and_says_what_it_wrote() {
  clear_folder();
  put("look.acv", kLook);
  put("look.red.tcdata", std::string(300, 'x'));  // replaced whole, by MoveFileEx
  const Run r = run(quoted_path("look.acv"), CREATE_NEW_CONSOLE);
  CHECK_EQ(r.exit_code, 0u);
  CHECK_EQ(r.boxes, 1);
  CHECK_EQ(r.box_title, std::string("qiro_tonecurve_convert"));
  for (const char* n : {"look.master.tcdata", "look.red.tcdata", "look.green.tcdata", "look.blue.tcdata"}) {
    CHECK_MSG(has(r.box_text, path(n)) ? "" : "the box does not name " + std::string(n) + ": " + r.box_text);
    CHECK_EQ(get(path(n)).size(), size_t{256});
  }
  const std::string red = get(path("look.red.tcdata"));
  if (red.size() == 256) {
    CHECK_EQ(static_cast<unsigned char>(red[0]), 255u - 64u);
    CHECK_EQ(static_cast<unsigned char>(red[1]), 255u - 65u);  // 64.5 goes up
    CHECK_EQ(static_cast<unsigned char>(red[255]), 255u - 191u);
  }
  CHECK_EQ(folder().size(), size_t{5});  // no temporary left
  CHECK_EQ(r.printed, std::string());
}

void dropped_bad_file_says_what_is_wrong_and_writes_nothing() {
  clear_folder();
  put("cut.acv", kLook.substr(0, 9));
  put("cut.red.tcdata", "an earlier run's");
  put("grade.cube", "LUT_3D_SIZE 17\n");
  // As a text editor saves "Unicode": a byte-order mark, then UTF-16.
  put("unicode.cube", std::string("\xFF\xFEL\0U\0T\0_\0""1\0D\0", 14));
  const auto before = folder();
  const Run r = run(quoted_path("cut.acv"), CREATE_NEW_CONSOLE);
  CHECK_EQ(r.exit_code, 1u);
  CHECK_EQ(r.boxes, 1);
  CHECK_MSG(has(r.box_text, path("cut.acv") + ": ends inside the composite curve") ? "" : "box: " + r.box_text);
  const Run c = run(quoted_path("grade.cube"), CREATE_NEW_CONSOLE);
  CHECK_EQ(c.exit_code, 1u);
  CHECK_MSG(has(c.box_text, "grade.cube: line 1: LUT_3D_SIZE") ? "" : "box: " + c.box_text);
  const Run u = run(quoted_path("unicode.cube"), CREATE_NEW_CONSOLE);
  CHECK_EQ(u.exit_code, 1u);
  CHECK_MSG(has(u.box_text, "unicode.cube: line 1: UTF-16 text (its byte-order mark); save the file as UTF-8 or ASCII")
                ? "" : "box: " + u.box_text);
  CHECK(folder() == before);
}

void a_shared_console_or_no_dialog_only_prints() {
  clear_folder();
  put("look.acv", kLook);
  const Run quiet = run("--no-dialog " + quoted_path("look.acv"), CREATE_NEW_CONSOLE);
  CHECK_EQ(quiet.exit_code, 0u);
  CHECK_EQ(quiet.boxes, 0);
  CHECK_MSG(has(quiet.printed, path("look.blue.tcdata")) ? "" : "printed: " + quiet.printed);

  // Started from a console that this process shares, as a shell does. (Wine
  // gives a program started from a Unix shell a console of its own kind,
  // which no child shares, so this process takes a real one first.)
  FreeConsole();
  CHECK(AllocConsole());
  const Run shared = run(quoted_path("look.acv"), 0);
  put("bad.cube", "LUT_1D_SIZE 2\n0 0 0\n");
  const Run bad = run(quoted_path("bad.cube"), 0);
  FreeConsole();
  CHECK_EQ(shared.exit_code, 0u);
  CHECK_EQ(shared.boxes, 0);
  CHECK_MSG(has(shared.printed, path("look.master.tcdata")) ? "" : "printed: " + shared.printed);
  CHECK_EQ(bad.exit_code, 1u);
  CHECK_EQ(bad.boxes, 0);
  CHECK_MSG(has(bad.printed, path("bad.cube") + ": line 2: the file ends after 1 table entries") ? "" : "printed: " + bad.printed);
}

// The Windows program's own number printing and reading: curves out as a
// table and back, byte for byte.
void curves_to_a_table_and_back() {
  clear_folder();
  std::string r(256, '\0'), g(256, '\0'), b(256, '\0');
  for (int i = 0; i < 256; ++i) {
    r[i] = static_cast<char>((i * 91 + 17) & 255);
    g[i] = static_cast<char>(255 - i);
    b[i] = static_cast<char>(i & 1 ? 255 : 0);
  }
  put("r.tcdata", r), put("g.tcdata", g), put("b.tcdata", b);
  const Run out = run("--cube " + quoted_path("r.tcdata") + " " + quoted_path("g.tcdata") + " " +
                          quoted_path("b.tcdata") + " " + quoted_path("rgb.cube"),
                      CREATE_NEW_CONSOLE);
  CHECK_EQ(out.exit_code, 0u);
  CHECK_EQ(out.boxes, 0);
  const Run back = run("--no-dialog " + quoted_path("rgb.cube"), CREATE_NEW_CONSOLE);
  CHECK_EQ(back.exit_code, 0u);
  CHECK(get(path("rgb.red.tcdata")) == r);
  CHECK(get(path("rgb.green.tcdata")) == g);
  CHECK(get(path("rgb.blue.tcdata")) == b);
}


// Names whose Shift_JIS bytes hold 0x5C (ソ, 表), and names the ANSI code
// page cannot hold at all (é and the dash, ş), into a folder of its own and
// beside the input: each gives its outputs under its own name, the same
// bytes as the plain name gives.
void names_outside_the_code_page_convert() {
  clear_folder();
  const std::string cube = "LUT_1D_SIZE 3\n0 0.2 1\n0.7 0.5 0.5\n1 0.9 0\n";
  put("look.acv", kLook);
  put("grade.cube", cube);
  CHECK_EQ(run("--no-dialog " + quoted_path("look.acv"), 0).exit_code, 0u);
  CHECK_EQ(run("--no-dialog " + quoted_path("grade.cube"), 0).exit_code, 0u);
  const std::string out = "出力 ソ";
  CreateDirectoryW(to_utf16(path(out)).c_str(), nullptr);
  struct Named {
    std::string input, base;
    bool acv, into_out;
  };
  const Named names[] = {{"ソ.acv", "ソ", true, true},
                         {"表示.cube", "表示", false, true},
                         {"Café – warm.acv", "Café – warm", true, false},
                         {"taşdemir.cube", "taşdemir", false, false}};
  for (const Named& n : names) {
    put(n.input, n.acv ? kLook : cube);
    const std::string args = "--no-dialog " + quoted_path(n.input) + (n.into_out ? " " + quoted_path(out) : "");
    const Run r = run(args, 0);
    CHECK_EQ(r.exit_code, 0u);
    CHECK_MSG(r.exit_code == 0 ? "" : n.input + ": " + r.printed);
    const std::string where = n.into_out ? path(out) + "\\" : path("");
    for (const char* channel : {"master", "red", "green", "blue"}) {
      if (!n.acv && std::string(channel) == "master") continue;
      const std::string name = n.base + "." + channel + ".tcdata";
      const std::string plain = std::string(n.acv ? "look." : "grade.") + channel + ".tcdata";
      CHECK_MSG(get(where + name) == get(path(plain)) ? "" : "wrong or missing: " + where + name);
      // Printed into a file: UTF-8.
      CHECK_MSG(has(r.printed, where + name) ? "" : "not printed as UTF-8: " + name + " in " + r.printed);
    }
  }
  // Nothing else: no names cut at a 0x5C byte, no temporaries.
  CHECK_EQ(names_in(path(out), true).size(), size_t{7});
  // The plain inputs and their 4 + 3 outputs, the four inputs, and the
  // outputs of the two converted beside their inputs.
  CHECK_EQ(folder().size(), size_t{2 + 7 + 4 + 4 + 3});
}

void a_dropped_name_outside_the_code_page_shows_in_its_box() {
  clear_folder();
  put("ソ Café.acv", kLook);
  const Run r = run(quoted_path("ソ Café.acv"), CREATE_NEW_CONSOLE);
  CHECK_EQ(r.exit_code, 0u);
  CHECK_EQ(r.boxes, 1);
  CHECK_MSG(has(r.box_text, path("ソ Café.red.tcdata")) ? "" : "box: " + r.box_text);
  CHECK_EQ(get(path("ソ Café.red.tcdata")).size(), size_t{256});
}

// Printed on a console (shared, as from a shell), a name outside the code
// page shows as itself: read back from the console's screen.
void a_console_shows_every_character() {
  clear_folder();
  put("表示 ş.cube", "LUT_1D_SIZE 2\n0 0 0\n");
  FreeConsole();
  CHECK(AllocConsole());
  HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  std::wstring cmd = to_utf16("\"" + exe + "\" " + quoted_path("表示 ş.cube"));
  DWORD code = 99;
  if (CreateProcessW(to_utf16(exe).c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    WaitForSingleObject(pi.hProcess, 30000);
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  CONSOLE_SCREEN_BUFFER_INFO info = {};
  std::wstring shown;
  if (screen != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(screen, &info)) {
    std::wstring cells(static_cast<std::size_t>(info.dwSize.X) * (info.dwCursorPosition.Y + 1), L' ');
    DWORD got = 0;
    ReadConsoleOutputCharacterW(screen, cells.data(), static_cast<DWORD>(cells.size()), COORD{0, 0}, &got);
    shown = cells.substr(0, got);
  }
  if (screen != INVALID_HANDLE_VALUE) CloseHandle(screen);
  FreeConsole();
  CHECK_EQ(code, 1u);
  CHECK_MSG(shown.find(L"\u8868\u793a \u015f.cube: line 2: the file ends") != std::wstring::npos
                ? ""
                : "console: " + to_utf8(shown));
}

// The last output is a folder, or held open by another program without
// sharing: every file stays byte for byte as it was, none is added, and the
// message says that nothing was changed.
void a_blocked_last_output_changes_nothing() {
  for (const bool held : {false, true}) {
    clear_folder();
    put("look.acv", kLook);
    put("look.master.tcdata", "old master");
    put("look.red.tcdata", "old red");
    if (held) {
      put("look.blue.tcdata", "old blue");
    } else {
      CreateDirectoryW(to_utf16(path("look.blue.tcdata")).c_str(), nullptr);
    }
    const auto before = folder();
    HANDLE h = held ? CreateFileW(to_utf16(path("look.blue.tcdata")).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  0, nullptr)
                    : INVALID_HANDLE_VALUE;
    const Run r = run("--no-dialog " + quoted_path("look.acv"), 0);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    const std::string how = held ? "held open: " : "a folder: ";
    CHECK_EQ(r.exit_code, 1u);
    CHECK_MSG(has(r.printed, path("look.blue.tcdata") + ": cannot replace") ? "" : how + r.printed);
    CHECK_MSG(has(r.printed, "nothing was changed") ? "" : how + r.printed);
    CHECK_MSG(folder() == before ? "" : how + "the folder changed");
    CHECK_EQ(names_in(dir, true).size(), before.size() + (held ? 0 : 1));
  }
}

// A table that swaps red and green and keeps blue: its nearest curves are
// flat at 128 for red and green.
std::string swap_table() {
  std::string t = "LUT_3D_SIZE 2\n";
  for (int k = 0; k < 8; ++k) t += std::to_string(k >> 1 & 1) + " " + std::to_string(k & 1) + " " + std::to_string(k >> 2) + "\n";
  return t;
}

void dropped_3d_table_asks_before_writing_the_nearest_curves() {
  clear_folder();
  put("swap.cube", swap_table());
  const Run no = run("\"" + path("swap.cube") + "\"", CREATE_NEW_CONSOLE, {IDNO});
  CHECK_EQ(no.exit_code, 1u);
  CHECK_EQ(no.boxes, 1);
  CHECK_MSG(has(no.box_text, "swap.cube: line 1: LUT_3D_SIZE") ? "" : "box: " + no.box_text);
  CHECK_MSG(has(no.box_text, "all 256^3 colours:      42.67 / 128.00") ? "" : "box: " + no.box_text);
  CHECK_MSG(has(no.box_text, path("swap.green.tcdata")) ? "" : "box: " + no.box_text);
  CHECK_EQ(folder().size(), size_t{1});

  const Run yes = run("\"" + path("swap.cube") + "\"", CREATE_NEW_CONSOLE, {IDYES});
  CHECK_EQ(yes.exit_code, 0u);
  CHECK_EQ(yes.boxes, 2);
  CHECK_MSG(yes.box_texts.size() == 2 && has(yes.box_texts[1], path("swap.cube") + ": wrote") ? "" : "box: " + yes.box_text);
  CHECK(get(path("swap.red.tcdata")) == std::string(256, static_cast<char>(128)));
  CHECK(get(path("swap.green.tcdata")) == std::string(256, static_cast<char>(128)));
  std::string identity(256, '\0');
  for (int i = 0; i < 256; ++i) identity[i] = static_cast<char>(i);
  CHECK(get(path("swap.blue.tcdata")) == identity);
  CHECK_EQ(folder().size(), size_t{4});
}

// w x h pixels whose channels run through every level (for 256 pixels or
// more), each in an order of its own, through `f`.
qiro::Image picture(int w, int h, int (*f)(int)) {
  qiro::Image p;
  p.width = w, p.height = h;
  for (int i = 0; i < w * h; ++i)
    p.bgra.insert(p.bgra.end(), {static_cast<std::uint8_t>(f((i * 101 + 7) & 255)),
                                 static_cast<std::uint8_t>(f((i * 37) & 255)), static_cast<std::uint8_t>(f(i & 255)), 255});
  return p;
}

// PNG files written here through WIC, read by the converter through WIC.
void pictures_give_fitted_and_matched_curves() {
  clear_folder();
  int (*curve)(int) = [](int i) { return i < 64 ? 0 : i < 192 ? 2 * (i - 64) : 255; };
  std::string why;
  auto png = [&why](const std::string& file, const qiro::Image& image) {
    return qiro::save_picture(file, qiro::PictureFormat::png, image, &why);
  };
  CHECK(png(path("before.png"), picture(32, 24, [](int i) { return i; })));
  CHECK(png(path("after.png"), picture(32, 24, curve)));
  CHECK(png(path("reference.png"), picture(64, 48, curve)));
  const Run fit = run("--fit \"" + path("before.png") + "\" \"" + path("after.png") + "\" \"" + path("fitted") + "\"",
                      CREATE_NEW_CONSOLE);
  CHECK_EQ(fit.exit_code, 0u);
  CHECK_EQ(fit.boxes, 0);
  CHECK_MSG(has(fit.printed, "fitted over 768 pixels") ? "" : "printed: " + fit.printed);
  const Run match = run("--match \"" + path("before.png") + "\" \"" + path("reference.png") + "\" \"" +
                        path("matched") + "\"", CREATE_NEW_CONSOLE);
  CHECK_EQ(match.exit_code, 0u);
  std::string want(256, '\0');
  for (int i = 0; i < 256; ++i) want[i] = static_cast<char>(curve(i));
  for (const char* c : {"red", "green", "blue"}) {
    CHECK(get(path(std::string("fitted.") + c + ".tcdata")) == want);
    // Matching gives the curve back where it rises on both sides of a level.
    const std::string matched = get(path(std::string("matched.") + c + ".tcdata"));
    CHECK(matched.size() == 256 && matched.substr(65, 127) == want.substr(65, 127));
  }

  const auto before = folder();
  const Run sizes = run("--fit \"" + path("before.png") + "\" \"" + path("reference.png") + "\" \"" + path("fitted") + "\"",
                        CREATE_NEW_CONSOLE);
  CHECK_EQ(sizes.exit_code, 1u);
  CHECK_MSG(has(sizes.printed, path("before.png") + " is 32 x 24 pixels, " + path("reference.png") + " 64 x 48")
                ? "" : "printed: " + sizes.printed);
  put("note.png", "not a picture");
  const auto with_note = folder();
  const Run unreadable = run("--match \"" + path("note.png") + "\" \"" + path("before.png") + "\" \"" + path("matched") + "\"",
                             CREATE_NEW_CONSOLE);
  CHECK_EQ(unreadable.exit_code, 1u);
  CHECK_MSG(has(unreadable.printed, path("note.png") + ": cannot be read as a picture") ? "" : "printed: " + unreadable.printed);
  CHECK(folder() == with_note);
  CHECK_EQ(with_note.size(), before.size() + 1);

  // Names in no ANSI code page, for the pictures and for the curves.
  CHECK(png(path("前 ş.png"), picture(16, 16, [](int i) { return i; })));
  CHECK(png(path("後 ş.png"), picture(16, 16, curve)));
  const Run wide = run("--fit " + quoted_path("前 ş.png") + " " + quoted_path("後 ş.png") + " " + quoted_path("曲線 ş"), 0);
  CHECK_EQ(wide.exit_code, 0u);
  CHECK_MSG(has(wide.printed, path("曲線 ş.green.tcdata")) ? "" : "printed: " + wide.printed);
  CHECK(get(path("曲線 ş.blue.tcdata")) == want);
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  const std::vector<std::string> args = qiro::utf8_arguments();
  if (args.size() != 1 && !(args.size() == 2 && args[1] == "--cp932")) {
    std::fprintf(stderr, "usage: convert_drop_test CONVERTER_EXE [--cp932]\n");
    return 2;
  }
  if (args.size() == 2 && GetACP() != 932) {
    std::fprintf(stderr, "convert_drop_test: code page %u, not 932 (is the Japanese locale there?)\n", GetACP());
    return 1;
  }
  exe = args[0];
  for (char& c : exe)
    if (c == '/') c = '\\';
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  dir = to_utf8(temp) + "qiro_convert_" + std::to_string(GetCurrentProcessId());
  logs = dir + "_logs";
  CreateDirectoryW(to_utf16(dir).c_str(), nullptr);
  CreateDirectoryW(to_utf16(logs).c_str(), nullptr);
  standin::run_case("dropped_file_converts_and_says_what_it_wrote", dropped_file_converts_and_says_what_it_wrote);
  standin::run_case("dropped_bad_file_says_what_is_wrong_and_writes_nothing",
                    dropped_bad_file_says_what_is_wrong_and_writes_nothing);
  standin::run_case("a_shared_console_or_no_dialog_only_prints", a_shared_console_or_no_dialog_only_prints);
  standin::run_case("curves_to_a_table_and_back", curves_to_a_table_and_back);
  standin::run_case("names_outside_the_code_page_convert", names_outside_the_code_page_convert);
  standin::run_case("a_dropped_name_outside_the_code_page_shows_in_its_box",
                    a_dropped_name_outside_the_code_page_shows_in_its_box);
  standin::run_case("a_console_shows_every_character", a_console_shows_every_character);
  standin::run_case("a_blocked_last_output_changes_nothing", a_blocked_last_output_changes_nothing);
  standin::run_case("dropped_3d_table_asks_before_writing_the_nearest_curves",
                    dropped_3d_table_asks_before_writing_the_nearest_curves);
  const qiro::ImagingSession imaging;
  standin::run_case("pictures_give_fitted_and_matched_curves", pictures_give_fitted_and_matched_curves);
  clear_folder();
  RemoveDirectoryW(to_utf16(dir).c_str());
  for (int i = 1; i <= runs; ++i) DeleteFileW(to_utf16(logs + "\\run" + std::to_string(i) + ".log").c_str());
  RemoveDirectoryW(to_utf16(logs).c_str());
  return standin::finish();
}
