// The 50 curves through a project file of our own that keeps the host's
// rules: binary values of at most 4096 bytes, read back only at their exact
// size. Its failed reads scribble on the buffer, as nothing forbids a host to.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "curves/curve_bank.h"
#include "host2/edit_history.h"
#include "host2/project_storage.h"
#include "host2/sdk_layout_checks.h"

namespace qiro::host2 {
namespace {

struct Store {
  std::map<std::string, std::string> strings;
  std::map<std::string, std::vector<std::uint8_t>> binaries;
  int oversized_writes = 0;
};
Store* store = nullptr;

ProjectFile make_project() {
  ProjectFile p{};
  p.get_param_string = [](LPCSTR key) -> LPCSTR {
    auto it = store->strings.find(key);
    return it == store->strings.end() ? nullptr : it->second.c_str();
  };
  p.set_param_string = [](LPCSTR key, LPCSTR value) { store->strings[key] = value; };
  p.get_param_binary = [](LPCSTR key, void* data, int size) {
    auto it = store->binaries.find(key);
    if (it == store->binaries.end() || static_cast<int>(it->second.size()) != size) {
      std::memset(data, 0xEE, static_cast<std::size_t>(size));
      return false;
    }
    std::memcpy(data, it->second.data(), it->second.size());
    return true;
  };
  p.set_param_binary = [](LPCSTR key, void* data, int size) {
    if (size > PROJECT_BINARY_LIMIT) ++store->oversized_writes;
    auto* bytes = static_cast<std::uint8_t*>(data);
    store->binaries[key].assign(bytes, bytes + size);
  };
  p.clear_params = [] { store->strings.clear(), store->binaries.clear(); };
  return p;
}

class Host2Project : public ::testing::Test {
 protected:
  void SetUp() override {
    store = &store_;
    reset_all_curves();
    for (int n = 1; n < CURVE_COUNT; ++n)
      for (int i = 0; i < CURVE_SIZE; ++i) curve_data(n)[i] = static_cast<std::uint8_t>(n * 5 + i * 3);
  }
  void TearDown() override { store = nullptr; }
  void save() {
    ProjectFile p = make_project();
    save_project(&p);
  }
  void load() {
    // Something else in the bank first, so that loading must set every entry.
    for (int n = 0; n < CURVE_COUNT; ++n) std::memset(curve_data(n), 0x55, CURVE_SIZE);
    ProjectFile p = make_project();
    load_project(&p);
  }
  static bool is_identity(int n) {
    for (int i = 0; i < CURVE_SIZE; ++i)
      if (curve_data(n)[i] != i) return false;
    return true;
  }
  std::vector<std::uint8_t> saved_curves() const {
    return {curve_data(1), curve_data(1) + PROJECT_BLOB_SIZE};
  }
  Store store_;
};

TEST_F(Host2Project, CurvesComeBackExactlyAndWithinTheHostsLimit) {
  const std::vector<std::uint8_t> drawn = saved_curves();
  save();
  EXPECT_EQ(store_.oversized_writes, 0);
  EXPECT_EQ(store_.binaries.size(), 50u);
  load();
  EXPECT_EQ(saved_curves(), drawn);
  EXPECT_TRUE(is_identity(0));
}

TEST_F(Host2Project, ANewOrForeignProjectGivesIdentityCurves) {
  load();  // nothing stored: a new project
  for (int n = 0; n < CURVE_COUNT; ++n) EXPECT_TRUE(is_identity(n)) << n;

  save();
  store_.strings[PROJECT_FORMAT_KEY] = "someone else's";
  load();
  for (int n = 0; n < CURVE_COUNT; ++n) EXPECT_TRUE(is_identity(n)) << n;

  load_project(nullptr);
  for (int n = 0; n < CURVE_COUNT; ++n) EXPECT_TRUE(is_identity(n)) << n;
}

TEST_F(Host2Project, ACurveOfAnotherSizeOrMissingIsTheIdentityAndTheRestLoad) {
  const std::vector<std::uint8_t> drawn = saved_curves();
  save();
  store_.binaries[curve_key(7)].resize(100);  // short
  store_.binaries[curve_key(8)].resize(300);  // long
  store_.binaries.erase(curve_key(50));
  load();
  for (int n = 1; n < CURVE_COUNT; ++n) {
    if (n == 7 || n == 8 || n == 50) {
      EXPECT_TRUE(is_identity(n)) << n;
    } else {
      EXPECT_EQ(0, std::memcmp(curve_data(n), drawn.data() + (n - 1) * CURVE_SIZE, CURVE_SIZE)) << n;
    }
  }
}

// The window's steps belong to the project they were made in: undone in the
// next one, they would write the old curves into it.
TEST_F(Host2Project, LoadingStartsANewHistory) {
  save();
  {
    ExclusiveBankAccess exclusive;
    write_step(exclusive, 3, [&] { write_invert(exclusive, 3); });
  }
  load();
  ExclusiveBankAccess exclusive;
  EXPECT_EQ(undo_step(exclusive), -1);
  EXPECT_EQ(window_history(exclusive).redoable(), 0);
}

}  // namespace
}  // namespace qiro::host2
