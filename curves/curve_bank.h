// The one store of tone curves: 51 curves of 256 levels, edited in place by
// the panel and the buttons and read in place by scripts.
#ifndef QIRO_CURVES_CURVE_BANK_H
#define QIRO_CURVES_CURVE_BANK_H

#include <cstdint>

#include "curves/curve_sizes.h"

namespace qiro {

struct CurveBank {
  std::uint8_t curves[CURVE_COUNT][CURVE_SIZE];
};

// Zero-filled at load; nothing makes it zero again.
extern CurveBank curve_bank;

// The curve the panel shows and edits; only the track bar moves it.
extern std::int32_t current_curve;

// Indexes are compared as unsigned against CURVE_COUNT; anything else is
// ignored, negative values included.
void reset_curve(std::int32_t index);
void reset_all_curves();
void reverse_curve(std::int32_t index);  // flip left-right
void invert_curve(std::int32_t index);   // flip up-down

// Output level shown at panel row y (row 0 at the top).
std::uint8_t level_of_height(std::int32_t y);

// Both act on current_curve, with panel coordinates.
void set_point(std::int32_t x, std::int32_t y);
void draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// The project block is curves 1..50 in bank order, with no header.
void export_project(void* buffer);
void import_project(const void* buffer, std::int32_t size);

// First entry of curve index (0..50) inside the bank, or null when out of range.
std::uint8_t* curve_data(std::int32_t index);

}  // namespace qiro

#endif
