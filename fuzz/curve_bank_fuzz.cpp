// Random sequences of the bank's edit operations, checked entry by entry
// after every step against a plain model of the bank.
//
// Input: one byte choosing the starting contents, then operations, each an
// opcode byte and its operands (little-endian); see the switch below.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "curves/curve_bank.h"
#include "fuzz/harness_support.h"

namespace {

using qiro_fuzz::ByteReader;

// Valid indexes run 0..50; curve 0 belongs to the bank but lies outside the 50-curve project
// block.
constexpr int kCurves = 51;
constexpr int kEntries = 256;
constexpr int kBlob = 50 * 256;

// The bank as the operations are meant to leave it: plain loops, 64-bit
// arithmetic, no shortcuts shared with the real code.
struct ModelBank {
  std::uint8_t c[kCurves][kEntries];
  std::int32_t current = 0;

  FUZZ_MODEL static bool valid(std::int64_t index) { return index >= 0 && index < kCurves; }

  // Clamps before flipping, so a height above the panel gives 255 and one below gives 0: y = -10
  // becomes 255, y = 300 becomes 0.
  FUZZ_MODEL static std::uint8_t level(std::int64_t y) {
    if (y < 0) y = 0;
    if (y > 255) y = 255;
    return static_cast<std::uint8_t>(255 - y);
  }

  FUZZ_MODEL void reset(std::int32_t n) {
    if (!valid(n)) return;
    for (int i = 0; i < kEntries; ++i) c[n][i] = static_cast<std::uint8_t>(i);
  }

  FUZZ_MODEL void reverse(std::int32_t n) {
    if (!valid(n)) return;
    // The copy is needed because an in-place loop would overwrite entries in the first half before
    // the second half reads them.
    std::uint8_t old[kEntries];
    for (int i = 0; i < kEntries; ++i) old[i] = c[n][i];
    for (int i = 0; i < kEntries; ++i) c[n][i] = old[255 - i];
  }

  FUZZ_MODEL void invert(std::int32_t n) {
    if (!valid(n)) return;
    for (int i = 0; i < kEntries; ++i) c[n][i] = static_cast<std::uint8_t>(255 - c[n][i]);
  }

  // An x outside 0..255 drops the point, while a y out of range is clamped by level().
  FUZZ_MODEL void set_point(std::int64_t x, std::int64_t y) {
    if (!valid(current)) return;
    if (x >= 0 && x <= 255) c[current][x] = level(y);
  }

  FUZZ_MODEL void draw_line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    if (!valid(current)) return;
    std::int64_t xl = x1, yl = y1, xh = x2, yh = y2;
    // Ordering the ends makes dx zero or positive. Equal x values are not swapped, so (xh, yh) is
    // then the second point given.
    if (x1 > x2) {
      xl = x2; yl = y2; xh = x1; yh = y1;
    }
    const std::int64_t dx = xh - xl, dy = yh - yl;
    for (std::int64_t x = 0; x < kEntries; ++x) {
      // The end at xh is left out here. With dx == 0 no x passes this test, which also keeps the
      // division below from dividing by zero.
      if (x < xl || x >= xh) continue;
      const std::int64_t k = x - xl;
      // From (10, 20) to (13, 15), x = 11 gives -5 / 3 = -1, so y = 19 and level 236; rounding
      // down would give 18 and 237.
      c[current][x] = level(yl + k * dy / dx);  // C++ division truncates toward zero
    }
    // The far end is stored by itself, so a vertical line still sets one entry, to the second
    // point's level.
    if (xh >= 0 && xh <= 255) c[current][xh] = level(yh);
  }

  FUZZ_MODEL void import(const std::uint8_t* src, std::int32_t size) {
    // A negative size turns into a huge unsigned one and is then capped: -1 becomes 4294967295 and
    // copies 12800 bytes.
    const std::uint32_t as_unsigned = static_cast<std::uint32_t>(size);
    const std::uint32_t n = as_unsigned <= kBlob ? as_unsigned : kBlob;
    for (std::uint32_t i = 0; i < n; ++i) blob()[i] = src[i];
  }

  // Curves 1..50 in a row, as the project block lays them out.
  std::uint8_t* blob() { return &c[1][0]; }
};

// Lives across inputs like the real bank, so fill_start must rewrite both completely for a run to
// depend on its input alone.
ModelBank model;

// The whole bank is compared, so a write to the wrong curve shows up too. The slow search runs
// only on a mismatch and stops at the first differing entry.
FUZZ_MODEL void expect_bank_matches(const char* op) {
  const std::uint8_t(*real)[kEntries] = qiro::curve_bank.curves;
  if (std::memcmp(real, model.c, sizeof model.c) == 0) return;
  for (int n = 0; n < kCurves; ++n)
    for (int i = 0; i < kEntries; ++i)
      if (real[n][i] != model.c[n][i]) {
        std::fprintf(stderr, "after %s: curve %d entry %d is %d, model %d (current %d)\n", op, n, i,
                     real[n][i], model.c[n][i], model.current);
        FUZZ_CHECK(false, "bank differs from model");
      }
}

FUZZ_MODEL void expect_export_matches(const std::uint8_t* out) {
  FUZZ_CHECK(std::memcmp(out, model.blob(), kBlob) == 0, "export_project differs from curves 1..50");
}

FUZZ_MODEL void fill_pattern(std::uint8_t* out, std::uint32_t n, std::uint8_t first, std::uint8_t step) {
  // The odd multiplier gives 256 different values within a block, and i / 256 shifts the next
  // block: with first 10 and step 2, out[0] is 10 and out[256] is 11.
  for (std::uint32_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(first + i * (step | 1u) + i / 256);
}

// Mostly indexes near 0..50 so the operations hit real curves, sometimes any
// 32-bit value.
std::int32_t read_index(ByteReader& in) {
  const std::uint8_t b = in.u8();
  // Gives -2..53, so both sides of the valid range are tried without spending four more bytes on
  // the index.
  if (b < 0xF0) return static_cast<std::int32_t>(b % 56) - 2;
  return in.i32();
}

// Points near the panel, where the levels vary.
std::int32_t read_near(ByteReader& in) { return static_cast<std::int32_t>(in.u16() % 320) - 32; }

std::int32_t read_import_size(ByteReader& in) {
  switch (in.u8() % 4) {
    case 0: return in.u16() % (kBlob + 1);
    // Sizes 12672..12927, on both sides of the 12800-byte cap.
    case 1: return kBlob + static_cast<std::int32_t>(in.u8()) - 128;
    case 2: return in.i32();
    default: return in.u8();
  }
}

FUZZ_MODEL void fill_start(ByteReader& in) {
  const std::uint8_t mode = in.u8() % 3;
  const std::uint8_t seed = in.u8();
  for (int n = 0; n < kCurves; ++n)
    for (int i = 0; i < kEntries; ++i) {
      // Mode 2 steps by an odd amount within a curve and starts each curve 37 higher, so a swapped
      // entry or curve is visible.
      const std::uint8_t v = mode == 0   ? 0
                             : mode == 1 ? static_cast<std::uint8_t>(i)
                                         : static_cast<std::uint8_t>(n * 37 + i * (2 * seed + 1));
      qiro::curve_bank.curves[n][i] = v;
      model.c[n][i] = v;
    }
  qiro::current_curve = model.current = 1;
}

// Each case reads its operands, runs the real operation and the model's, then compares, so a
// mismatch is pinned to the step that caused it.
void run_op(ByteReader& in) {
  switch (in.u8() % 12) {
    case 0: {  // select a curve, as the track bar does (and beyond its range)
      // The index is stored unchecked; while it is outside 0..50, set_point and draw_line are
      // expected to change nothing.
      qiro::current_curve = model.current = read_index(in);
      break;
    }
    case 1: {
      const std::int32_t x = in.i16(), y = in.i16();
      qiro::set_point(x, y);
      model.set_point(x, y);
      expect_bank_matches("set_point");
      break;
    }
    case 2: {
      const std::int32_t x = in.i32(), y = in.i32();
      qiro::set_point(x, y);
      model.set_point(x, y);
      expect_bank_matches("set_point 32-bit");
      break;
    }
    case 3: {  // the whole signed 16-bit point range
      // Products can pass 32 bits: with xl = -32768, x = 255 and dy = 65535, k * dy is 33023 *
      // 65535 = 2164162305.
      const std::int32_t x1 = in.i16(), y1 = in.i16(), x2 = in.i16(), y2 = in.i16();
      qiro::draw_line(x1, y1, x2, y2);
      model.draw_line(x1, y1, x2, y2);
      expect_bank_matches("draw_line");
      break;
    }
    case 4: {
      const std::int32_t x1 = read_near(in), y1 = read_near(in), x2 = read_near(in), y2 = read_near(in);
      qiro::draw_line(x1, y1, x2, y2);
      model.draw_line(x1, y1, x2, y2);
      expect_bank_matches("draw_line near the panel");
      break;
    }
    case 5: {
      const std::int32_t n = read_index(in);
      qiro::reverse_curve(n);
      model.reverse(n);
      expect_bank_matches("reverse_curve");
      break;
    }
    case 6: {
      const std::int32_t n = read_index(in);
      qiro::invert_curve(n);
      model.invert(n);
      expect_bank_matches("invert_curve");
      break;
    }
    case 7: {
      const std::int32_t n = read_index(in);
      qiro::reset_curve(n);
      model.reset(n);
      expect_bank_matches("reset_curve");
      break;
    }
    case 8: {
      qiro::reset_all_curves();
      for (int n = 0; n < kCurves; ++n) model.reset(n);
      expect_bank_matches("reset_all_curves");
      break;
    }
    case 9: {
      // The source holds exactly the bytes the import may read, so reading
      // one more is a heap overflow.
      const std::int32_t size = read_import_size(in);
      // Uses the same unsigned cap as the model, so size -1 allocates 12800 bytes and size 0
      // allocates none.
      const std::uint32_t n = std::min<std::uint32_t>(static_cast<std::uint32_t>(size), kBlob);
      const std::uint8_t first = in.u8(), step = in.u8();
      std::unique_ptr<std::uint8_t[]> src(new std::uint8_t[n]);
      fill_pattern(src.get(), n, first, step);
      qiro::import_project(src.get(), size);
      model.import(src.get(), size);
      expect_bank_matches("import_project");
      break;
    }
    case 10: {
      std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[kBlob]);
      // The filler makes bytes that the export leaves unwritten differ from the model, unless the
      // model holds 0xCC there.
      std::memset(out.get(), 0xCC, kBlob);
      qiro::export_project(out.get());
      expect_export_matches(out.get());
      expect_bank_matches("export_project");
      break;
    }
    default: {
      const std::int32_t n = read_index(in);
      // Addresses are compared, not contents: an index outside 0..50 must give null, others the
      // start of that row in the real bank.
      std::uint8_t* want = ModelBank::valid(n) ? qiro::curve_bank.curves[n] : nullptr;
      FUZZ_CHECK(qiro::curve_data(n) == want, "curve_data address");
      const std::int32_t y = in.i32();
      FUZZ_CHECK(qiro::level_of_height(y) == ModelBank::level(y), "level_of_height");
      break;
    }
  }
  // Checked after the selecting case as well, where both sides were just set to the same index.
  FUZZ_CHECK(qiro::current_curve == model.current, "an operation moved current_curve");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  fill_start(in);
  while (!in.empty()) run_op(in);
  return 0;
}
