// The curves nearest to a 3D table: for each output channel c, the curve f_c
// that minimises the mean squared difference between the table's output c
// (trilinear, not clamped) and f_c(input c) over all 256^3 input colours.
// That is the mean of the output over the colours whose input c is i, which
// is the table's node means over the other two axes (weighted by how much of
// each node the 256 levels of those axes take) interpolated along axis c.
#ifndef QIRO_CURVE_FORMATS_NEAREST_CURVES_H
#define QIRO_CURVE_FORMATS_NEAREST_CURVES_H

#include "curve_formats/cube_tables.h"
#include "curve_formats/curve256.h"

namespace qiro {

// `t` holds a 3D table (with or without a 1D shaper), as read_cube_tables
// gives it. Without a shaper the node means go through the same
// interpolation and rounding as a 1D table's samples, so a table whose every
// output channel depends only on its own input gives the curves of its
// samples read as a 1D table.
void nearest_curves(const CubeTables& t, Curve256 rgb[3]);

// How far the curves' result lies from the table's (clamped to 0..1, times
// 255), in levels, over the three channels of each colour.
struct LookCloseness {
  double mean_all = 0, max_all = 0;    // all 256^3 colours
  double mean_grey = 0, max_grey = 0;  // the 256 colours with r = g = b
};
LookCloseness look_closeness(const CubeTables& t, const Curve256 rgb[3]);

}  // namespace qiro

#endif
