// Kept out of tone_map.cpp: the module never names or lists its paths, and a vector
// would link the C++ runtime's exception machinery into it, whose unwinder
// leaves two handles behind at every unload.
#include "tone_map/tone_map_paths.h"

#include "tone_map/tone_map_kernels.h"

namespace qiro {

const char* path_name(MapPath path) {
  switch (path) {
    case MapPath::reference: return "reference";
    case MapPath::scalar: return "scalar";
    case MapPath::portable: return "portable";
    case MapPath::avx2: return "avx2";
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
  std::vector<MapPath> paths;
  for (MapPath path : {MapPath::reference, MapPath::scalar, MapPath::portable, MapPath::avx2, MapPath::avx512vbmi})
    if (path_runs_here(path)) paths.push_back(path);
  return paths;
}

}  // namespace qiro
