#include "host2/host_handles.h"

#include <atomic>

namespace qiro::host2 {

namespace {
std::atomic<LogHandle*> log_handle{nullptr};
std::atomic<ConfigHandle*> config_handle{nullptr};
}  // namespace

void set_log_handle(LogHandle* handle) { log_handle = handle; }
void set_config_handle(ConfigHandle* handle) { config_handle = handle; }

void log_warning(const wchar_t* message) {
  LogHandle* log = log_handle;
  if (log && log->warn) log->warn(log, message);
}

const wchar_t* translated(const wchar_t* text) {
  ConfigHandle* config = config_handle;
  if (!config || !config->translate) return text;
  const wchar_t* t = config->translate(config, text);
  return t && *t ? t : text;
}

}  // namespace qiro::host2
