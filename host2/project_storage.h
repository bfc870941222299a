// The fifty user curves in the host's project, through its per-plug-in
// parameters: one binary key of 256 bytes per curve (well inside the
// host's 4096-byte limit per key) and a string key naming the format.
#ifndef QIRO_HOST2_PROJECT_STORAGE_H
#define QIRO_HOST2_PROJECT_STORAGE_H

#include <cstdint>
#include <string>

#include "curves/curve_sizes.h"
#include "host2/sdk_records.h"

namespace qiro::host2 {

constexpr const char* PROJECT_FORMAT_KEY = "format";
constexpr const char* PROJECT_FORMAT = "qiro_tonecurve curves 1";

// "curve1" .. "curve50".
std::string curve_key(int number);

// Curves 1..50 as the project holds them, into `block` (PROJECT_BLOB_SIZE
// bytes). A project without our format string (new, or written by anything
// else) gives fifty identity curves; so does each curve whose key is missing
// or holds another size. False when the block is not wholly the project's.
bool read_project_curves(ProjectFile* project, std::uint8_t* block);

// The handlers the host calls after a project loads (or a new one starts)
// and before it saves. Loading also makes curve 0 the identity and starts
// the window's history anew.
void load_project(ProjectFile* project);
void save_project(ProjectFile* project);

}  // namespace qiro::host2

#endif
