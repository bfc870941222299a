// One curve as a value: entry i is the output level for input level i.
#ifndef QIRO_CURVE_FORMATS_CURVE256_H
#define QIRO_CURVE_FORMATS_CURVE256_H

#include <array>
#include <cstdint>

#include "curves/curve_sizes.h"

namespace qiro {

using Curve256 = std::array<std::uint8_t, CURVE_SIZE>;

}  // namespace qiro

#endif
