// The fast kernels behind map_pixels. Each assumes that no curve overlaps the
// pixels (then the order of visiting pixels cannot change the result) and
// accepts any count and any pixel address.
#ifndef QIRO_SCRIPT_TONE_MAP_KERNELS_H
#define QIRO_SCRIPT_TONE_MAP_KERNELS_H

#include <cstddef>

#include "script/tone_map.h"

namespace qiro {

// The address `bytes` past p, for prefetching only: never dereferenced, so
// one past the buffer's end is harmless (and computed without pointer
// arithmetic beyond the object).
inline const void* prefetch_address(const std::uint8_t* p, std::size_t bytes) {
  return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + bytes);
}

void map_pixels_portable(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves);

// Only on a CPU and OS with AVX-512 F, BW and VBMI (cpu_has_avx512vbmi).
void map_pixels_avx512vbmi(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves);

}  // namespace qiro

#endif
