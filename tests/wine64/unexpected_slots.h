// Slots the module is not expected to call: each holds a function of its own
// that records the call (from any thread) and returns 0, so that the case in
// progress fails naming the record and the slot.
#ifndef QIRO_TESTS_WINE64_UNEXPECTED_SLOTS_H
#define QIRO_TESTS_WINE64_UNEXPECTED_SLOTS_H

#include <string>
#include <vector>

#include "tests/wine64/host2_records.h"

namespace host2 {

enum class Record { host_app, edit_handle, edit_section, project_file, module_param, log, config, filter_video };

// Every slot of the record gets its failing function.
void fill_unexpected(Record record, void** slots, int count);
template <int N>
void fill_unexpected(Record record, Slots<N>& table) {
  fill_unexpected(record, table.slot, N);
}

// Adds a failure of the host's own finding (a limit broken, a call at the
// wrong time), from any thread.
void report_misuse(const std::string& what);
// The calls and misuses recorded since the last call, emptied.
std::vector<std::string> take_misuses();

}  // namespace host2

#endif
