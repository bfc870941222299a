// The fast kernels behind map_pixels. Each assumes that no curve overlaps the
// pixels (then the order of visiting pixels cannot change the result) and
// accepts any count and any pixel address.
#ifndef QIRO_TONE_MAP_TONE_MAP_KERNELS_H
#define QIRO_TONE_MAP_TONE_MAP_KERNELS_H

#include <cstddef>

#include "tone_map/tone_map_paths.h"

namespace qiro {

// The address `bytes` past p, for prefetching only: never dereferenced, so
// one past the buffer's end is harmless (and computed without pointer
// arithmetic beyond the object).
inline const void* prefetch_address(const std::uint8_t* p, std::size_t bytes) {
  return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + bytes);
}

// One path on a buffer that no curve overlaps; the reference for reference.
void run_path(MapPath path, std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves);

void map_pixels_portable(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves);

// Only on a CPU and OS with AVX-512 F, BW and VBMI (cpu_has_avx512vbmi).
void map_pixels_avx512vbmi(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves);

}  // namespace qiro

#endif
