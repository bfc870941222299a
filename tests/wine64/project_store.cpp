#include "tests/wine64/project_store.h"

#include <windows.h>

#include <cstring>
#include <list>

#include "tests/wine64/unexpected_slots.h"

namespace host2 {

namespace {

ProjectStore* open_store = nullptr;
// Strings handed out stay valid until the handler returns.
std::list<std::string> lent_strings;
std::wstring lent_path;

bool usable(const char* what, LPCSTR key) {
  if (!open_store) {
    report_misuse(std::string("PROJECT_FILE ") + what + " outside the handler");
    return false;
  }
  if (key == nullptr) {
    report_misuse(std::string("PROJECT_FILE ") + what + " with no key");
    return false;
  }
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, key, -1, nullptr, 0) == 0) {
    report_misuse(std::string("PROJECT_FILE ") + what + ": key is not UTF-8");
    return false;
  }
  return true;
}

LPCSTR get_param_string(LPCSTR key) {
  if (!usable("get_param_string", key)) return nullptr;
  auto it = open_store->strings.find(key);
  if (it == open_store->strings.end()) return nullptr;
  return lent_strings.emplace_back(it->second).c_str();
}

void set_param_string(LPCSTR key, LPCSTR value) {
  if (!usable("set_param_string", key)) return;
  if (!value) return report_misuse("PROJECT_FILE set_param_string with no value");
  open_store->strings[key] = value;
}

bool get_param_binary(LPCSTR key, void* data, int size) {
  if (!usable("get_param_binary", key)) return false;
  auto it = open_store->binary.find(key);
  if (it == open_store->binary.end() || size < 0 || static_cast<std::size_t>(size) != it->second.size())
    return false;
  if (size > 0) {
    if (!data) {
      report_misuse("PROJECT_FILE get_param_binary into no buffer");
      return false;
    }
    std::memcpy(data, it->second.data(), it->second.size());
  }
  return true;
}

void set_param_binary(LPCSTR key, void* data, int size) {
  if (!usable("set_param_binary", key)) return;
  if (size < 0 || size > kMaxBinaryParam)
    return report_misuse("PROJECT_FILE set_param_binary of " + std::to_string(size) + " bytes (at most " +
                         std::to_string(kMaxBinaryParam) + ")");
  if (size > 0 && !data) return report_misuse("PROJECT_FILE set_param_binary from no buffer");
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  open_store->binary[key].assign(bytes, bytes + size);
}

void clear_params() {
  if (!open_store) return report_misuse("PROJECT_FILE clear_params outside the handler");
  open_store->binary.clear();
  open_store->strings.clear();
}

LPCWSTR get_project_file_path() {
  if (!open_store) {
    report_misuse("PROJECT_FILE get_project_file_path outside the handler");
    return nullptr;
  }
  if (open_store->path.empty()) return nullptr;
  lent_path = open_store->path;
  return lent_path.c_str();
}

}  // namespace

ProjectSession::ProjectSession(ProjectStore& store) {
  if (open_store) report_misuse("a project session opened inside another");
  open_store = &store;
  record_.slot[project_file::get_param_string] = as_slot(&get_param_string);
  record_.slot[project_file::set_param_string] = as_slot(&set_param_string);
  record_.slot[project_file::get_param_binary] = as_slot(&get_param_binary);
  record_.slot[project_file::set_param_binary] = as_slot(&set_param_binary);
  record_.slot[project_file::clear_params] = as_slot(&clear_params);
  record_.slot[project_file::get_project_file_path] = as_slot(&get_project_file_path);
}

ProjectSession::~ProjectSession() {
  open_store = nullptr;
  lent_strings.clear();
  lent_path.clear();
}

}  // namespace host2
