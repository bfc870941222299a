// A curve file (.tcdata) as the module and the converter both read it:
// exactly one curve's entries, byte i being the output level for input
// level i, with no header.
#ifndef QIRO_CURVES_CURVE_FILE_FORMAT_H
#define QIRO_CURVES_CURVE_FILE_FORMAT_H

#include "curves/curve_sizes.h"

namespace qiro {

constexpr int CURVE_FILE_SIZE = CURVE_SIZE;

// Whether a file of `size` bytes holds one whole curve. The module's load
// also takes a shorter file, for as many leading entries as it holds; the
// converter takes only whole ones.
constexpr bool is_whole_curve_file(unsigned long long size) { return size == CURVE_FILE_SIZE; }

}  // namespace qiro

#endif
