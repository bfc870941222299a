// Shared by the converter's harnesses: the parsers see an exact-size copy of
// the input (so any read past it is a sanitizer finding), and the whole
// program path runs once per input in a folder of the harness's own, which
// afterwards must hold the outputs (equal to what the parser gave) or,
// after an error, nothing but the input.
#ifndef QIRO_FUZZ_CONVERT_FUZZ_SUPPORT_H
#define QIRO_FUZZ_CONVERT_FUZZ_SUPPORT_H

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "convert/convert_job.h"
#include "curve_formats/acv_curves.h"
#include "fuzz/harness_support.h"

namespace qiro_fuzz {

inline const std::string& work_dir() {
  static const std::string dir = [] {
    static char name[] = "/tmp/qiro_convert_fuzz_XXXXXX";
    if (!mkdtemp(name)) std::abort();
    std::atexit([] { rmdir(name); });  // emptied after every input
    return std::string(name);
  }();
  return dir;
}

// An exact-size heap copy of the input.
inline std::unique_ptr<std::uint8_t[]> exact_copy(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<std::uint8_t[]> p(new std::uint8_t[size ? size : 1]);
  for (std::size_t i = 0; i < size; ++i) p[i] = data[i];
  return p;
}

FUZZ_MODEL inline std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> v;
  DIR* d = opendir(dir.c_str());
  if (!d) return v;
  while (const dirent* e = readdir(d))
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") v.push_back(e->d_name);
  closedir(d);
  return v;
}

FUZZ_MODEL inline std::string read_all(const std::string& path) {
  std::string s;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
  }
  return s;
}

// Writes the input as `name`, converts it and checks the folder: the outputs
// `want` (name and bytes; empty when the parser refused the input) and no
// other file but the input, or after an error the input alone and one line
// naming it. Empties the folder again.
FUZZ_MODEL inline void check_program(const std::uint8_t* data, std::size_t size, const std::string& name,
                                     const std::vector<std::pair<std::string, qiro::Curve256>>& want) {
  const std::string dir = work_dir();
  const std::string input = dir + "/" + name;
  std::FILE* f = std::fopen(input.c_str(), "wb");
  FUZZ_CHECK(f && std::fwrite(data, 1, size, f) == size && std::fclose(f) == 0, "cannot write the input");
  const qiro::ConvertReport r = qiro::run_convert({input});
  const std::vector<std::string> names = names_in(dir);
  if (want.empty()) {
    FUZZ_CHECK(r.exit_code == 1, "refused input converted");
    FUZZ_CHECK(r.text.compare(0, input.size() + 2, input + ": ") == 0, "error does not name the file");
    FUZZ_CHECK(r.text.find('\n') == std::string::npos, "error of more than one line");
    FUZZ_CHECK(names.size() == 1 && names[0] == name, "an error left files behind");
  } else {
    FUZZ_CHECK(r.exit_code == 0, "accepted input not converted");
    FUZZ_CHECK(names.size() == want.size() + 1, "other files than the outputs");
    for (const auto& [out, curve] : want) {
      const std::string bytes = read_all(dir + "/" + out);
      FUZZ_CHECK(bytes == std::string(curve.begin(), curve.end()), "an output differs from the parser's curve");
    }
  }
  for (const std::string& n : names) unlink((dir + "/" + n).c_str());
}

}  // namespace qiro_fuzz

#endif
