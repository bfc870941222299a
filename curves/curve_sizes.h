// The bank's dimensions, for code that needs the numbers but not the bank.
#ifndef QIRO_CURVES_CURVE_SIZES_H
#define QIRO_CURVES_CURVE_SIZES_H

namespace qiro {

constexpr int CURVE_COUNT = 51;
constexpr int CURVE_SIZE = 256;
constexpr int PROJECT_BLOB_SIZE = (CURVE_COUNT - 1) * CURVE_SIZE;  // curves 1..50

}  // namespace qiro

#endif
