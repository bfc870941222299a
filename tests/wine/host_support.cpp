#include "tests/wine/host_support.h"

#include <algorithm>
#include <cstdio>

namespace standin {

LuaFace lua;
bool with_lua = true;
std::string temp_dir;
std::string module_path;
std::string module_copy;

// ---- setup ---------------------------------------------------------------

bool finish_setup(const std::string& error, const char* prefix) {
  if (!error.empty()) {
    std::printf("FAIL setup: %s\n", error.c_str());
    std::printf("0 passed, 1 failed\n");
    return false;
  }
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  temp_dir = std::string(temp) + prefix + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(temp_dir.c_str(), nullptr);
  return true;
}

// ---- texts ---------------------------------------------------------------

// The code page 932 bytes of a UTF-8 text, converted by the system here,
// apart from the module's own byte strings.
std::string cp932(const char* utf8) {
  wchar_t wide[256];
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 256);
  char bytes[512];
  const int m = n ? WideCharToMultiByte(932, 0, wide, -1, bytes, sizeof bytes, nullptr, nullptr) : 0;
  return m ? std::string(bytes) : std::string("<no code page 932>");
}

// What a window shows for ANSI bytes: the bytes read in the ANSI code page.
std::wstring shown(const std::string& ansi) {
  wchar_t wide[512];
  const int n = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide, 512);
  return n ? std::wstring(wide) : std::wstring();
}

std::string narrow(const std::wstring& w) {
  std::string out;
  for (wchar_t c : w) {
    char buf[8];
    std::snprintf(buf, sizeof buf, c < 128 ? "%c" : "\\u%04x", static_cast<unsigned>(c));
    out += buf;
  }
  return out;
}

// ---- the bank, through Lua ---------------------------------------------------

std::uint8_t* curve(std::int64_t n) { return lua.curve(n); }

std::vector<std::uint8_t> bank_copy() {
  const std::uint8_t* b = curve(0);
  return b ? std::vector<std::uint8_t>(b, b + BANK_BYTES) : std::vector<std::uint8_t>();
}

std::vector<std::uint8_t> copy_of(const std::uint8_t* c) {
  return c ? std::vector<std::uint8_t>(c, c + 256) : std::vector<std::uint8_t>(256, 0);
}

void fill_identity(std::uint8_t* c) {
  for (int i = 0; i < 256; ++i) c[i] = static_cast<std::uint8_t>(i);
}

void fill_pattern(std::uint8_t* c, int seed) {
  for (int i = 0; i < 256; ++i) c[i] = static_cast<std::uint8_t>(i * 37 + seed * 11 + 5);
}

bool all_identity() {
  const std::uint8_t* b = curve(0);
  if (!b) return false;
  for (int i = 0; i < BANK_BYTES; ++i)
    if (b[i] != (i & 255)) return false;
  return true;
}

std::string differ(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& want) {
  if (got.size() != want.size()) return "sizes " + std::to_string(got.size()) + " vs " + std::to_string(want.size());
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i])
      return "byte " + std::to_string(i) + " is " + std::to_string(got[i]) + ", want " + std::to_string(want[i]);
  return "";
}

// An independent reading of the line rule: the low end's height plus the
// truncated share of the rise, level = 255 - clamp(height).
std::uint8_t level(long long y) { return static_cast<std::uint8_t>(255 - std::clamp(y, 0LL, 255LL)); }
void ref_draw_line(std::vector<std::uint8_t>& c, long long x1, long long y1, long long x2, long long y2) {
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long long dx = x2 - x1, dy = y2 - y1;
  for (long long k = 0; k < dx; ++k)
    if (x1 + k >= 0 && x1 + k <= 255) c[x1 + k] = level(y1 + (k * dy) / dx);
  if (x2 >= 0 && x2 <= 255) c[x2] = level(y2);
}

// ---- the host's moves --------------------------------------------------------

void select_curve(int n) {
  host.track[0] = n;
  CHECK_EQ(host.fp.func_update(&host.fp, 0), TRUE);
}

void set_editing(bool on) {
  host.editing = on;
  CHECK_EQ(host.send(WM_FILTER_EDITING_CHANGED, 0, 0), FALSE);
}

void repaint_all() {
  InvalidateRect(host.panel(), nullptr, TRUE);
  UpdateWindow(host.panel());
}

RECT update_rect() {
  RECT r{};
  if (!GetUpdateRect(host.panel(), &r, FALSE)) r = RECT{0, 0, 0, 0};
  return r;
}

std::string rect_text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

std::set<Pixel> pixel_set(const std::vector<Pixel>& v) { return std::set<Pixel>(v.begin(), v.end()); }

std::set<Pixel> row_run(int y, int x_from, int x_to) {
  std::set<Pixel> s;
  for (int x = x_from; x <= x_to; ++x) s.insert({x, y});
  return s;
}

bool inside_module(const void* p) {
  const auto* base = reinterpret_cast<const std::uint8_t*>(host.module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  const auto* q = static_cast<const std::uint8_t*>(p);
  return q >= base && q < base + nt->OptionalHeader.SizeOfImage;
}

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::vector<std::uint8_t> out;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return out;
  std::uint8_t buf[4096];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got) out.insert(out.end(), buf, buf + got);
  CloseHandle(h);
  return out;
}

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD put = 0;
  if (h != INVALID_HANDLE_VALUE) {
    if (!bytes.empty()) WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    CloseHandle(h);
  }
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool not_held(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

BOOL press_with_dialogs(int id, std::vector<DialogStep> steps) {
  dialogs.arm(std::move(steps));
  const BOOL r = host.command(static_cast<WPARAM>(id));
  CHECK_MSG(dialogs.disarm());
  return r;
}

}  // namespace standin
