#include "curve_bank.h"

#include <cstring>

namespace qiro {

CurveBank curve_bank;  // static storage: zero-filled until the first reset
std::int32_t current_curve = 0;

namespace {

// Curves 1..50 as one run of bytes, as the project block lays them out.
std::uint8_t* user_curves() {
  return reinterpret_cast<std::uint8_t*>(&curve_bank) + CURVE_SIZE;
}

bool valid_index(std::int32_t index) {
  return static_cast<std::uint32_t>(index) < static_cast<std::uint32_t>(CURVE_COUNT);
}

void put(std::uint8_t* curve, std::int64_t x, std::int64_t y) {
  if (x >= 0 && x < CURVE_SIZE) {
    std::int64_t clamped = y < 0 ? 0 : (y > 255 ? 255 : y);
    curve[x] = static_cast<std::uint8_t>(255 - clamped);
  }
}

// trunc(k * dy / dx) for 0 <= k < dx, exact for every 32-bit input without
// a product that could overflow 64 bits: k*dy = k*q*dx + k*r.
std::int64_t scaled_step(std::int64_t k, std::int64_t dy, std::int64_t dx) {
  std::int64_t q = dy / dx;
  std::int64_t r = dy % dx;  // same sign as dy, |r| < dx
  std::uint64_t mag = static_cast<std::uint64_t>(k) *
                      static_cast<std::uint64_t>(r < 0 ? -r : r) /
                      static_cast<std::uint64_t>(dx);
  std::int64_t frac = static_cast<std::int64_t>(mag);
  return k * q + (r < 0 ? -frac : frac);
}

}  // namespace

std::uint8_t* curve_data(std::int32_t index) {
  return valid_index(index) ? curve_bank.curves[index] : nullptr;
}

void reset_curve(std::int32_t index) {
  std::uint8_t* c = curve_data(index);
  if (!c) return;
  for (int i = 0; i < CURVE_SIZE; ++i) c[i] = static_cast<std::uint8_t>(i);
}

void reset_all_curves() {
  for (int n = 0; n < CURVE_COUNT; ++n) reset_curve(n);
}

void reverse_curve(std::int32_t index) {
  std::uint8_t* c = curve_data(index);
  if (!c) return;
  std::uint8_t old[CURVE_SIZE];
  std::memcpy(old, c, CURVE_SIZE);
  for (int i = 0; i < CURVE_SIZE; ++i) c[i] = old[255 - i];
}

void invert_curve(std::int32_t index) {
  std::uint8_t* c = curve_data(index);
  if (!c) return;
  for (int i = 0; i < CURVE_SIZE; ++i) c[i] = static_cast<std::uint8_t>(~c[i]);
}

std::uint8_t level_of_height(std::int32_t y) {
  std::int32_t clamped = y < 0 ? 0 : (y > 255 ? 255 : y);
  return static_cast<std::uint8_t>(255 - clamped);
}

void set_point(std::int32_t x, std::int32_t y) {
  std::uint8_t* c = curve_data(current_curve);
  if (!c) return;
  put(c, x, y);
}

void draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  std::uint8_t* c = curve_data(current_curve);
  if (!c) return;
  std::int64_t xl = x1, yl = y1, xh = x2, yh = y2;
  if (x1 > x2) {
    xl = x2; yl = y2; xh = x1; yh = y1;
  }
  const std::int64_t dx = xh - xl;
  const std::int64_t dy = yh - yl;
  if (dx > 0) {
    // Only columns 0..255 are written, but k counts from the true low end so
    // the visible part keeps the slope of the whole segment.
    std::int64_t k_first = xl < 0 ? -xl : 0;
    std::int64_t k_last = (CURVE_SIZE - 1) - xl;
    if (k_last > dx - 1) k_last = dx - 1;
    for (std::int64_t k = k_first; k <= k_last; ++k)
      put(c, xl + k, yl + scaled_step(k, dy, dx));
  }
  put(c, xh, yh);
}

void export_project(void* buffer) {
  if (!buffer) return;
  std::memcpy(buffer, user_curves(), PROJECT_BLOB_SIZE);
}

void import_project(const void* buffer, std::int32_t size) {
  if (!buffer) return;
  std::uint32_t n = static_cast<std::uint32_t>(size);
  if (n > static_cast<std::uint32_t>(PROJECT_BLOB_SIZE)) n = PROJECT_BLOB_SIZE;
  std::memcpy(user_curves(), buffer, n);
}

}  // namespace qiro
