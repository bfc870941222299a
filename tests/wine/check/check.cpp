#include "tests/wine/check/check.h"

namespace standin {

namespace {
int case_failures = 0;
int passed = 0;
int failed = 0;
}  // namespace

void fail(const char* file, int line, const std::string& what) {
  if (++case_failures <= 25) {
    const char* base = file;
    for (const char* p = file; *p; ++p)
      if (*p == '/' || *p == '\\') base = p + 1;
    std::printf("  %s:%d: %s\n", base, line, what.c_str());
  }
}

void run_case(const std::string& name_text, const std::function<void()>& fn) {
  const char* name = name_text.c_str();
  case_failures = 0;
  std::printf("-- %s\n", name);
  std::fflush(stdout);
  fn();
  if (case_failures == 0) {
    ++passed;
    std::printf("PASS %s\n", name);
  } else {
    ++failed;
    std::printf("FAIL %s (%d failed checks)\n", name, case_failures);
  }
  std::fflush(stdout);
}

int finish() {
  std::printf("%d passed, %d failed\n", passed, failed);
  std::fflush(stdout);
  return failed ? 1 : 0;
}

}  // namespace standin
