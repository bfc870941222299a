// FileHandle, the owner of one file handle, under Wine: opens without
// sharing, closes what it holds before opening anew and when it goes away.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "curves/curve_file/curve_file.h"
#include "tests/wine/check/check.h"

namespace {

std::string dir;
std::string a, b;

void write_bytes(const std::string& path, const char* text) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD put = 0;
  WriteFile(h, text, static_cast<DWORD>(std::strlen(text)), &put, nullptr);
  CloseHandle(h);
}

// Nobody holds the file: an open without sharing succeeds.
bool free_to_open(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

void starts_empty() {
  qiro::FileHandle f;
  CHECK(f.get() == INVALID_HANDLE_VALUE);
}

void opens_without_sharing_and_closes_on_destruction() {
  {
    qiro::FileHandle f;
    CHECK(f.open_read(a.c_str()));
    CHECK(f.get() != INVALID_HANDLE_VALUE);
    CHECK(!free_to_open(a));  // no sharing while held
    HANDLE h = CreateFileA(a.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           0, nullptr);
    CHECK(h == INVALID_HANDLE_VALUE);
    CHECK_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  }
  CHECK(free_to_open(a));
}

void opening_anew_closes_the_old_handle() {
  qiro::FileHandle f;
  CHECK(f.open_read(a.c_str()));
  CHECK(f.open_write(b.c_str()));  // closes a first
  CHECK(free_to_open(a));
  CHECK(!free_to_open(b));
  CHECK(!f.open_read((dir + "\\missing").c_str()));  // closes b, then fails
  CHECK(f.get() == INVALID_HANDLE_VALUE);
  CHECK(free_to_open(b));
}

void write_creates_anew() {
  write_bytes(b, "0123456789");
  {
    qiro::FileHandle f;
    CHECK(f.open_write(b.c_str()));
    DWORD size = GetFileSize(f.get(), nullptr);
    CHECK_EQ(size, 0u);  // CREATE_ALWAYS truncates
  }
  qiro::FileHandle g;
  CHECK(!g.open_read((dir + "\\missing").c_str()));  // OPEN_EXISTING: no file made
  CHECK(GetFileAttributesA((dir + "\\missing").c_str()) == INVALID_FILE_ATTRIBUTES);
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  dir = std::string(temp) + "qiro_file_handle_" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(dir.c_str(), nullptr);
  a = dir + "\\a.tcdata";
  b = dir + "\\b.tcdata";
  write_bytes(a, "abc");
  standin::run_case("starts_empty", starts_empty);
  standin::run_case("opens_without_sharing_and_closes_on_destruction", opens_without_sharing_and_closes_on_destruction);
  standin::run_case("opening_anew_closes_the_old_handle", opening_anew_closes_the_old_handle);
  standin::run_case("write_creates_anew", write_creates_anew);
  DeleteFileA(a.c_str());
  DeleteFileA(b.c_str());
  RemoveDirectoryA(dir.c_str());
  return standin::finish();
}
