// An effect file (.anm2) run as the host runs it: its header items become
// globals holding their values, the script runs in LuaJIT without os, debug
// and ffi.C, and `obj` lends it the object's pixels (R, G, B, A bytes) and
// the registered script modules.
#ifndef QIRO_TESTS_WINE64_EFFECT_RUNNER_H
#define QIRO_TESTS_WINE64_EFFECT_RUNNER_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/wine64/host2_records.h"

namespace host2 {

struct EffectItem {
  std::string variable;
  std::string label;
  double initial = 0;     // a track's default, or a number check's 0/1
  bool boolean = false;   // a check declared true/false
};

struct Effect {
  std::vector<EffectItem> items;  // tracks and checks, in header order
  std::string source;
  std::string error;  // the file could not be read or its header not parsed
};

// Reads an effect file: UTF-8, header lines at the top.
Effect read_effect(const std::wstring& path);

struct ObjectImage {
  std::vector<std::uint8_t> rgba;  // w * h pixels of R, G, B, A
  int w = 0, h = 0;
};

using ModuleRegistry = std::map<std::string, const ScriptModuleTable*>;

// Runs the effect once on the image with the items' values (by variable
// name; the rest keep their defaults). Returns the script's error, or "".
std::string run_effect(const Effect& effect, ObjectImage& image, const std::map<std::string, double>& values,
                       const ModuleRegistry& modules);

// What the effects' Lua sees of the standard libraries: true when os, debug
// and ffi.C are gone, as in the host.
bool sandbox_is_like_the_host();

}  // namespace host2

#endif
