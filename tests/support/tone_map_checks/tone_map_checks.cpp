#include "tone_map_checks.h"

#include <cstring>
#include <vector>

#include "tests/support/random.h"

namespace qiro::test_support {

namespace {

using Curve = std::vector<std::uint8_t>;

Curve random_curve(Random& r) {
  Curve c(256);
  r.fill(c.data(), c.size());
  return c;
}

Curve identity_curve() {
  Curve c(256);
  for (int i = 0; i < 256; ++i) c[i] = static_cast<std::uint8_t>(i);
  return c;
}

// The identity but for entry i, which swaps its lowest bit.
Curve edited_identity(int i) {
  Curve c = identity_curve();
  c[i] ^= 1;
  return c;
}

PixelCurves view(const Curve (&c)[4]) { return {{c[0].data(), c[1].data(), c[2].data(), c[3].data()}}; }

std::string first_difference(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& want,
                             std::size_t origin) {
  for (std::size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i])
      return "byte " + std::to_string(static_cast<long long>(i) - static_cast<long long>(origin)) +
             " of the pixels: got " + std::to_string(got[i]) + ", want " + std::to_string(want[i]);
  return "";
}

// Maps a copy of `bytes` with each function, pixels at `origin`, and
// compares the whole copies.
std::string compare(const MapFn& map, const std::vector<std::uint8_t>& bytes, std::size_t origin,
                    std::uint32_t count, const PixelCurves& curves) {
  std::vector<std::uint8_t> got = bytes, want = bytes;
  map(got.data() + origin, count, curves);
  map_pixels_reference(want.data() + origin, count, curves);
  return first_difference(got, want, origin);
}

// Around the kernels' blocks (16, 32, 40 and 64 pixels), their tails (from
// 24 pixels masked, fewer scalar), and the 1024 where two kernels start.
constexpr std::uint32_t COUNTS[] = {0,   1,   2,   3,   5,   15,  16,  17,   23,   24,   25,   29,  31,
                                    32,  39,  40,  41,  47,  56,  63,  64,   65,   72,   79,   80,   81,
                                    90,  103, 104, 119, 120, 121, 127, 128,  129,  255,  256,  1000, 1023,
                                    1024, 1025, 1064, 1065, 4099, 65536 + 77};
constexpr std::size_t GUARD = 256;

}  // namespace

std::string random_buffers(const MapFn& map, unsigned identity_curves) {
  Random r{0x2545F491u + identity_curves};
  // Each buffer a slice of one random pool: filling every buffer anew took
  // most of the time.
  constexpr std::uint32_t MOST = COUNTS[sizeof COUNTS / sizeof COUNTS[0] - 1];
  std::vector<std::uint8_t> pool(2 * (GUARD + 31 + 4 * std::size_t{MOST} + GUARD));
  r.fill(pool.data(), pool.size());
  for (std::uint32_t count : COUNTS)
    for (unsigned residue = 0; residue < 32; ++residue) {  // address of the pixels modulo 32
      Curve c[4];
      for (unsigned k = 0; k < 4; ++k) c[k] = identity_curves >> k & 1u ? identity_curve() : random_curve(r);
      std::vector<std::uint8_t> got(GUARD + 31 + 4 * std::size_t{count} + GUARD);
      const std::size_t from = r.next() % (pool.size() - got.size() + 1);
      std::memcpy(got.data(), pool.data() + from, got.size());
      std::vector<std::uint8_t> want = got;
      const std::size_t origin =
          GUARD + ((residue - reinterpret_cast<std::uintptr_t>(got.data() + GUARD)) & 31u);
      map(got.data() + origin, count, view(c));
      map_pixels_reference(want.data() + origin, count, view(c));
      const std::string diff = first_difference(got, want, origin);
      if (!diff.empty())
        return "count " + std::to_string(count) + ", address " + std::to_string(residue) + " mod 32: " + diff;
    }
  return "";
}

std::string every_value(const MapFn& map) {
  Random r{0x9E3779B9u};
  const Curve identity = identity_curve();
  Curve inverse(256), zero(256, 0), full(256, 255);
  for (int i = 0; i < 256; ++i) inverse[i] = static_cast<std::uint8_t>(255 - i);
  const Curve sets[][4] = {{random_curve(r), random_curve(r), random_curve(r), random_curve(r)},
                           {identity, inverse, zero, full},
                           {inverse, full, identity, zero},
                           {zero, zero, zero, zero},
                           {edited_identity(0), identity, edited_identity(255), identity},
                           {identity, edited_identity(127), identity, edited_identity(128)}};
  // Pixel i holds (37i + 64k) mod 256 in byte k: 37 is odd, so any 256
  // consecutive pixels give every value at every position; the four bytes of
  // a pixel sit 64 apart, in different quarters of their curves.
  const std::uint32_t count = 4 * 256 + 13;
  std::vector<std::uint8_t> bytes(4 * count);
  for (std::uint32_t i = 0; i < count; ++i)
    for (unsigned k = 0; k < 4; ++k) bytes[4 * i + k] = static_cast<std::uint8_t>(i * 37 + 64 * k);
  for (const auto& set : sets) {
    const std::string diff = compare(map, bytes, 0, count, view(set));
    if (!diff.empty()) return diff;
  }
  return "";
}

std::string curves_in_pixels(const MapFn& map) {
  Random r{0x6C078965u};
  const std::uint32_t count = 4096 + 21;
  const std::size_t size = 4 * std::size_t{count};
  // Curve starts relative to the first pixel byte.
  const long long starts[] = {-256, -255, -1, 0, 1, 100, 2048 + 3, static_cast<long long>(size) - 256,
                              static_cast<long long>(size) - 255, static_cast<long long>(size) - 1,
                              static_cast<long long>(size)};
  const Curve identity = identity_curve();
  for (long long start : starts)
    for (unsigned which = 0; which < 10; ++which) {  // one curve k inside, or (4) all four; from 5 the identity
      // Room after the pixels for a curve that starts at their end.
      std::vector<std::uint8_t> bytes(GUARD + size + 2 * GUARD);
      r.fill(bytes.data(), bytes.size());
      const bool identity_inside = which >= 5;
      if (identity_inside) std::memcpy(bytes.data() + GUARD + start, identity.data(), 256);
      const Curve c[4] = {random_curve(r), random_curve(r), random_curve(r), random_curve(r)};
      std::vector<std::uint8_t> got = bytes, want = bytes;
      auto curves_into = [&](std::vector<std::uint8_t>& b) {
        PixelCurves pc = view(c);
        const unsigned inside = which % 5;
        for (unsigned k = 0; k < 4; ++k)
          if (inside == k || inside == 4)
            pc.curve[k] = b.data() + GUARD + start + 7 * static_cast<long long>(inside == 4 ? k : 0);
        return pc;
      };
      map(got.data() + GUARD, count, curves_into(got));
      map_pixels_reference(want.data() + GUARD, count, curves_into(want));
      const std::string diff = first_difference(got, want, GUARD);
      if (!diff.empty())
        return std::string(identity_inside ? "identity " : "") + "curve " + std::to_string(which % 5) +
               " at pixel byte " + std::to_string(start) + ": " + diff;
    }
  return "";
}

}  // namespace qiro::test_support
