// The kernel's paths by name, for tests and benchmarks only: the module
// itself never chooses or lists a path.
#ifndef QIRO_TONE_MAP_TONE_MAP_PATHS_H
#define QIRO_TONE_MAP_TONE_MAP_PATHS_H

#include <cstdint>
#include <vector>

#include "tone_map/cpu_features.h"
#include "tone_map/tone_map.h"

namespace qiro {

// The ways of mapping a buffer. Every one gives the reference's bytes.
enum class MapPath : std::uint8_t {
  reference,   // the defining loop
  scalar,      // the same loop with the curve pointers in locals, a word at a time
  portable,    // four tables of 32-bit words, any x86 CPU
  avx2,        // 16-entry byte shuffles chosen by each byte's high nibble, 32 bytes at a time
  avx512vbmi,  // byte permutes, 64 bytes at a time
};

const char* path_name(MapPath path);

// Whether this CPU and OS can run the path.
bool path_runs_here(MapPath path);

// The paths this CPU and OS can run, slowest first; reference, scalar and
// portable always among them.
std::vector<MapPath> available_paths();

// The fastest path that a CPU with these features runs: AVX-512 VBMI, then
// AVX2, then the portable tables.
MapPath choose_path(const CpuFeatures& features);

// The path map_pixels takes for a large buffer that no curve overlaps:
// choose_path on this CPU's features, found on first use and kept.
MapPath dispatched_path();

// map_pixels forced onto one path whatever the count. Overlapping curves,
// and a path the CPU cannot run, still get the reference.
void map_pixels_with(MapPath path, std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves);

}  // namespace qiro

#endif
