#include "host2/project_storage.h"

#include <cstring>

#include "curves/curve_bank.h"
#include "host2/bank_guard.h"
#include "host2/edit_history.h"

namespace qiro::host2 {

static_assert(CURVE_SIZE <= PROJECT_BINARY_LIMIT);

namespace {
void identity(std::uint8_t* curve) {
  for (int i = 0; i < CURVE_SIZE; ++i) curve[i] = static_cast<std::uint8_t>(i);
}
}  // namespace

std::string curve_key(int number) { return "curve" + std::to_string(number); }

bool read_project_curves(ProjectFile* project, std::uint8_t* block) {
  constexpr int user_curves = CURVE_COUNT - 1;
  for (int n = 0; n < user_curves; ++n) identity(block + n * CURVE_SIZE);
  if (!project || !project->get_param_string || !project->get_param_binary) return false;
  const char* format = project->get_param_string(PROJECT_FORMAT_KEY);
  if (!format || std::strcmp(format, PROJECT_FORMAT) != 0) return false;
  bool whole = true;
  for (int n = 0; n < user_curves; ++n) {
    // Read aside: a failed read must not leave part of a curve behind.
    std::uint8_t curve[CURVE_SIZE];
    if (project->get_param_binary(curve_key(n + 1).c_str(), curve, CURVE_SIZE))
      std::memcpy(block + n * CURVE_SIZE, curve, CURVE_SIZE);
    else
      whole = false;
  }
  return whole;
}

void load_project(ProjectFile* project) {
  std::uint8_t block[PROJECT_BLOB_SIZE];
  read_project_curves(project, block);
  ExclusiveBankAccess exclusive;
  write_project(exclusive, block, PROJECT_BLOB_SIZE);
  // In the same hold: the old project's steps would write its curves into this one.
  window_history(exclusive).clear();
}

void save_project(ProjectFile* project) {
  if (!project || !project->set_param_string || !project->set_param_binary) return;
  std::uint8_t block[PROJECT_BLOB_SIZE];
  {
    SharedBankAccess shared;
    export_project(block);
  }
  // Outside the lock: the host's calls may take their time.
  project->set_param_string(PROJECT_FORMAT_KEY, PROJECT_FORMAT);
  for (int n = 0; n < CURVE_COUNT - 1; ++n)
    project->set_param_binary(curve_key(n + 1).c_str(), block + n * CURVE_SIZE, CURVE_SIZE);
}

}  // namespace qiro::host2
