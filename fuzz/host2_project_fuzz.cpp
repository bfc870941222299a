// Loading a project in the 64-bit face: the input fills a project's plug-in
// data as any host or tool might have left it (our format string or
// another, curve keys missing, doubled in other spellings, holding blocks
// of every size up to the host's limit) and says how the host answers a
// read of the wrong size. After loading, the bank must hold what the model
// says, and saving it back must give our format with fifty whole curves.
//
// Input: the format (a byte choosing none, ours, a near miss or free text),
// how failed reads behave and which of the host's calls are missing, then
// entries until the input ends, each a key
// choice, a size and a fill.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "curves/curve_bank.h"
#include "fuzz/harness_support.h"
#include "host2/project_storage.h"

namespace {

using namespace qiro_fuzz;
using qiro::CURVE_COUNT;
using qiro::CURVE_SIZE;
using qiro::host2::ProjectFile;

struct Store {
  std::map<std::string, std::string> strings;
  std::map<std::string, std::vector<std::uint8_t>> binaries;
  bool scribble = false;  // a failed read fills the caller's buffer, as nothing forbids a host to
  bool bad_write = false;
};
Store* store = nullptr;

ProjectFile project_over_store() {
  ProjectFile p{};
  p.get_param_string = [](const char* key) -> const char* {
    auto it = store->strings.find(key);
    return it == store->strings.end() ? nullptr : it->second.c_str();
  };
  p.set_param_string = [](const char* key, const char* value) { store->strings[key] = value; };
  p.get_param_binary = [](const char* key, void* data, int size) {
    FUZZ_CHECK(key && size >= 0 && size <= qiro::host2::PROJECT_BINARY_LIMIT && (data || size == 0),
               "a read the host allows");
    auto it = store->binaries.find(key);
    if (it == store->binaries.end() || size < 0 || static_cast<std::size_t>(size) != it->second.size()) {
      if (store->scribble && size > 0) std::memset(data, 0xEE, static_cast<std::size_t>(size));
      return false;
    }
    if (size > 0) std::memcpy(data, it->second.data(), it->second.size());
    return true;
  };
  p.set_param_binary = [](const char* key, void* data, int size) {
    if (size < 0 || size > qiro::host2::PROJECT_BINARY_LIMIT) store->bad_write = true;
    else store->binaries[key].assign(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
  };
  p.clear_params = [] { store->strings.clear(), store->binaries.clear(); };
  return p;
}

std::string format_choice(ByteReader& in) {
  const std::string ours = qiro::host2::PROJECT_FORMAT;
  switch (in.u8() % 6) {
    case 0: return {};  // none: a new project
    case 1:
    case 2: return ours;
    case 3: return ours + " ";
    case 4: return ours.substr(0, in.u8() % ours.size());
    default: {
      std::string s(in.u8() % 40, '\0');
      for (char& c : s) c = static_cast<char>(in.u8() | 1);  // no NUL inside a C string
      return s;
    }
  }
}

// Curve keys of every number around ours, spellings a careless reader
// might take for them, and keys of any length.
std::string key_choice(ByteReader& in) {
  const int n = in.u8() % 56;
  switch (in.u8() % 9) {
    case 0: return "curve0" + std::to_string(n);
    case 1: return "Curve" + std::to_string(n);
    case 2: return "curve" + std::to_string(n) + " ";
    case 3: return "curve" + std::to_string(n * 1000);
    case 4: return std::string(n * 40, static_cast<char>('a' + n % 26));
    default: return qiro::host2::curve_key(n);
  }
}

std::size_t size_choice(ByteReader& in) {
  switch (in.u8() % 4) {
    case 0: return CURVE_SIZE;
    case 1: return CURVE_SIZE + static_cast<std::int8_t>(in.u8()) % 3;
    case 2: return in.u8();
    default: return in.u16() % (qiro::host2::PROJECT_BINARY_LIMIT + 1);
  }
}

FUZZ_MODEL void expect_curve(int n, const std::uint8_t* want) {
  if (std::memcmp(qiro::curve_data(n), want, CURVE_SIZE) == 0) return;
  std::fprintf(stderr, "curve %d differs from the model\n", n);
  FUZZ_CHECK(false, "loaded curve");
}

// Which part of the host is missing: nothing, the project, or one getter.
enum Hole { NO_HOLE, NO_PROJECT, NO_STRING_GETTER, NO_BINARY_GETTER };

FUZZ_MODEL void check_load(const Store& loaded, Hole hole) {
  std::uint8_t identity[CURVE_SIZE];
  for (int i = 0; i < CURVE_SIZE; ++i) identity[i] = static_cast<std::uint8_t>(i);
  auto format = loaded.strings.find(qiro::host2::PROJECT_FORMAT_KEY);
  const bool ours =
      hole == NO_HOLE && format != loaded.strings.end() && format->second == qiro::host2::PROJECT_FORMAT;
  expect_curve(0, identity);
  for (int n = 1; n < CURVE_COUNT; ++n) {
    auto it = loaded.binaries.find(qiro::host2::curve_key(n));
    const bool whole = ours && it != loaded.binaries.end() && it->second.size() == CURVE_SIZE;
    expect_curve(n, whole ? it->second.data() : identity);
  }
}

FUZZ_MODEL void check_saved(const Store& saved) {
  FUZZ_CHECK(!saved.bad_write, "every block within the host's limit");
  auto format = saved.strings.find(qiro::host2::PROJECT_FORMAT_KEY);
  FUZZ_CHECK(format != saved.strings.end() && format->second == qiro::host2::PROJECT_FORMAT, "our format saved");
  FUZZ_CHECK(saved.binaries.size() == CURVE_COUNT - 1, "fifty curve keys and nothing else");
  for (int n = 1; n < CURVE_COUNT; ++n) {
    auto it = saved.binaries.find(qiro::host2::curve_key(n));
    FUZZ_CHECK(it != saved.binaries.end() && it->second.size() == CURVE_SIZE, "a whole curve per key");
    FUZZ_CHECK(std::memcmp(it->second.data(), qiro::curve_data(n), CURVE_SIZE) == 0, "saved curve is the bank's");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  Store loaded;
  const std::string format = format_choice(in);
  if (!format.empty()) loaded.strings[qiro::host2::PROJECT_FORMAT_KEY] = format;
  const std::uint8_t how = in.u8();
  loaded.scribble = how & 1;
  const Hole hole = (how >> 1) % 8 < 5 ? NO_HOLE : static_cast<Hole>((how >> 1) % 8 - 4);
  while (!in.empty()) {
    const std::string key = key_choice(in);
    std::vector<std::uint8_t> block(size_choice(in));
    const std::uint8_t seed = in.u8(), step = in.u8();
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(seed + i * step);
    loaded.binaries[key] = std::move(block);
  }
  // Something else in the bank first, so that loading must set every entry.
  std::memset(&qiro::curve_bank, 0x55, sizeof qiro::curve_bank);
  store = &loaded;
  ProjectFile project = project_over_store();
  if (hole == NO_STRING_GETTER) project.get_param_string = nullptr;
  if (hole == NO_BINARY_GETTER) project.get_param_binary = nullptr;
  qiro::host2::load_project(hole == NO_PROJECT ? nullptr : &project);
  check_load(loaded, hole);

  Store saved;
  store = &saved;
  ProjectFile again = project_over_store();
  qiro::host2::save_project(&again);
  store = nullptr;
  check_saved(saved);
  return 0;
}
