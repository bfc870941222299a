// .tcdata files through the window's load and save buttons, the system's
// file dialogs answered by the 32-bit stand-in's dialog driver.
#include <fstream>
#include <iterator>

#include "dialog_driver/dialog_driver.h"
#include "files/core/utf16.h"
#include "tests/wine64/cases.h"

namespace host2 {

namespace {

std::wstring temp_folder_wide() {
  wchar_t dir[MAX_PATH] = L"";
  GetTempPathW(MAX_PATH, dir);
  return dir;
}

}  // namespace

std::string temp_file(const char* name) {
  char dir[MAX_PATH] = "";
  GetTempPathA(MAX_PATH, dir);
  return std::string(dir) + name;
}

std::string through_dialog(int button, const std::string& path, bool utf8) {
  qiro::dialogs.arm({{qiro::DialogKind::file, IDOK, path, utf8}});
  window().click_button(button);
  return qiro::dialogs.disarm();
}

void tcdata_load_and_save() {
  // A whole file replaces the curve; a shorter one only its leading entries.
  const struct { const char* what; int size; } files[] = {{"whole", 256}, {"short", 10}};
  for (const auto& f : files) {
    const std::string path = temp_file("qiro host64 in.tcdata");
    std::vector<char> bytes(f.size);
    for (int i = 0; i < f.size; ++i) bytes[i] = static_cast<char>(255 - i);
    std::ofstream(path, std::ios::binary).write(bytes.data(), f.size);
    reset_curve(12);
    CHECK_MSG(through_dialog(kLoadId, path));
    Curve want = identity_curve();
    for (int i = 0; i < f.size; ++i) want[i] = static_cast<std::uint8_t>(255 - i);
    const std::string diff = curve_difference(script().curve(12), want);
    CHECK_MSG(diff.empty() ? "" : std::string(f.what) + " file: " + diff);
  }
  // Saving writes the curve's 256 bytes.
  window().freehand({{10, 55}});
  const std::string out = temp_file("qiro host64 out.tcdata");
  DeleteFileA(out.c_str());
  CHECK_MSG(through_dialog(kSaveId, out));
  std::ifstream in(out, std::ios::binary);
  const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const Curve c = script().curve(12);
  CHECK(saved == std::string(c.begin(), c.end()));
  DeleteFileA(out.c_str());
  DeleteFileA(temp_file("qiro host64 in.tcdata").c_str());
  reset_curve(12);
}

void tcdata_name_outside_code_pages() {
  // Hangul and a kana: no ANSI code page holds both, so only wide calls
  // reach this file.
  const std::wstring wide = temp_folder_wide() + L"qiro \uD55C\u30BD.tcdata";
  const std::string path = qiro::to_utf8(wide);
  DeleteFileW(wide.c_str());
  reset_curve(12);
  window().freehand({{10, 200}, {200, 10}});
  const Curve drawn = script().curve(12);
  CHECK_MSG(through_dialog(kSaveId, path, true));
  reset_curve(12);
  CHECK_MSG(through_dialog(kLoadId, path, true));
  const std::string diff = curve_difference(script().curve(12), drawn);
  CHECK_MSG(diff.empty() ? "" : "saved and loaded back under a name outside every code page: " + diff);
  CHECK(DeleteFileW(wide.c_str()));
  reset_curve(12);
}

}  // namespace host2
