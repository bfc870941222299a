// Kept out of tone_map.cpp: the module never lists its paths, and a vector
// would link the C++ runtime's exception machinery into it, whose unwinder
// leaves two handles behind at every unload.
#include "script/tone_map.h"

namespace qiro {

std::vector<MapPath> available_paths() {
  std::vector<MapPath> paths{MapPath::reference, MapPath::portable};
  if (path_runs_here(MapPath::avx512vbmi)) paths.push_back(MapPath::avx512vbmi);
  return paths;
}

}  // namespace qiro
