// Kept out of tone_map.cpp: the module never names or lists its paths, and a vector
// would link the C++ runtime's exception machinery into it, whose unwinder
// leaves two handles behind at every unload.
#include "tone_map/tone_map_paths.h"

#include "tone_map/tone_map_kernels.h"

namespace qiro {

const char* path_name(MapPath path) {
  switch (path) {
    case MapPath::reference: return "reference";
    case MapPath::portable: return "portable";
    case MapPath::avx512vbmi: return "avx512vbmi";
  }
  return "?";
}

void map_pixels_with(MapPath path, std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves) {
  if (!path_runs_here(path) || curves_overlap_pixels(pixels, count, curves))
    map_pixels_reference(pixels, count, curves);
  else
    run_path(path, pixels, count, curves);
}

std::vector<MapPath> available_paths() {
  std::vector<MapPath> paths{MapPath::reference, MapPath::portable};
  if (path_runs_here(MapPath::avx512vbmi)) paths.push_back(MapPath::avx512vbmi);
  return paths;
}

}  // namespace qiro
