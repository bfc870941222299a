#include "tests/wine64/unexpected_slots.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <utility>

namespace host2 {

namespace {

std::mutex misuse_mutex;
std::vector<std::string> misuses;

constexpr const char* record_name(Record r) {
  switch (r) {
    case Record::host_app: return "HOST_APP_TABLE";
    case Record::edit_handle: return "EDIT_HANDLE";
    case Record::edit_section: return "EDIT_SECTION";
    case Record::project_file: return "PROJECT_FILE";
    case Record::module_param: return "SCRIPT_MODULE_PARAM";
    case Record::log: return "LOG_HANDLE";
    case Record::config: return "CONFIG_HANDLE";
    case Record::filter_video: return "FILTER_PROC_VIDEO";
  }
  return "?";
}

template <Record R, int Slot>
std::intptr_t unexpected() {
  report_misuse(std::string("unexpected call of ") + record_name(R) + " slot " + std::to_string(Slot));
  return 0;
}

constexpr int kLargest = kEditSectionSlots;

template <Record R, int... I>
constexpr std::array<void*, kLargest> stubs_of(std::integer_sequence<int, I...>) {
  return {as_slot(&unexpected<R, I>)...};
}

template <Record R>
const std::array<void*, kLargest>& stubs() {
  static const std::array<void*, kLargest> table = stubs_of<R>(std::make_integer_sequence<int, kLargest>());
  return table;
}

const std::array<void*, kLargest>& stubs(Record r) {
  switch (r) {
    case Record::host_app: return stubs<Record::host_app>();
    case Record::edit_handle: return stubs<Record::edit_handle>();
    case Record::edit_section: return stubs<Record::edit_section>();
    case Record::project_file: return stubs<Record::project_file>();
    case Record::module_param: return stubs<Record::module_param>();
    case Record::log: return stubs<Record::log>();
    case Record::config: return stubs<Record::config>();
    case Record::filter_video: return stubs<Record::filter_video>();
  }
  return stubs<Record::host_app>();
}

}  // namespace

void fill_unexpected(Record record, void** slots, int count) {
  const auto& table = stubs(record);
  for (int i = 0; i < count && i < kLargest; ++i) slots[i] = table[i];
}

void report_misuse(const std::string& what) {
  std::lock_guard<std::mutex> lock(misuse_mutex);
  misuses.push_back(what);
}

std::vector<std::string> take_misuses() {
  std::lock_guard<std::mutex> lock(misuse_mutex);
  return std::exchange(misuses, {});
}

}  // namespace host2
