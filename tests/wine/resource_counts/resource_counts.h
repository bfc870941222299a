// How many kernel handles, GDI objects and USER objects are in use, read the
// same way before and after a long run. The system's own counters are taken
// where they answer. Where they do not (this Wine: GetProcessHandleCount
// leaves its count unwritten, GetGuiResources fails with
// ERROR_CALL_NOT_IMPLEMENTED), the figure is read another way through the
// real API:
//   handles  this process's entries in the system handle list
//            (NtQuerySystemInformation, extended handle information);
//   GDI      free room: how many pens the process can still create before
//            CreatePen fails (all GDI objects share one table);
//   USER     free room: how many menus can still be created before
//            CreateMenu fails (one table for windows, menus, icons, cursors
//            and hooks; under Wine it serves every process of the session,
//            a stricter bound than this process's share).
// A room figure falls as use grows.
#ifndef QIRO_TESTS_WINE_RESOURCE_COUNTS_H
#define QIRO_TESTS_WINE_RESOURCE_COUNTS_H

#include <string>
#include <vector>

namespace standin {

struct Count {
  long value = -1;  // -1: could not be read
  bool room = false;  // value is free room, not use
};

struct ResourceCounts {
  Count handles, gdi, user;
  long long private_bytes = -1;  // -1: could not be read
  std::vector<unsigned long> handle_values;  // from the handle list, when it was read
};

ResourceCounts read_counts();
// How much more is in use in `after` than in `before` (negative: less).
long growth(const Count& before, const Count& after);
std::string text(const ResourceCounts& c);
// The handles in `after` that `before` did not have, with their object
// types, to tell what grew.
std::string new_handles(const ResourceCounts& before, const ResourceCounts& after);
// What the system's own counters answer here, for the log.
std::string system_counters_note();

}  // namespace standin

#endif
