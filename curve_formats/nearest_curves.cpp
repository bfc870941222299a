#include "curve_formats/nearest_curves.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "curve_formats/cube_lut.h"

namespace qiro {

namespace {

// Where each input level of one axis falls in the 3D grid: the node below
// and the share of the node above, also in 255ths (whole numbers for the
// usual input range 0..1 without a shaper, where level i lies at
// i (n - 1) / 255).
struct Axis {
  double position[256];  // as a grid index, not held to the grid
  long node[256];        // 0 .. n-2
  double frac[256];      // 0 .. 1
  double frac255[256];   // 0 .. 255
};

Axis axis_of(const CubeTables& t, int a) {
  Axis ax;
  const long n = t.size_3d;
  const bool whole = t.size_1d == 0 && t.lo_3d[a] == 0.0 && t.hi_3d[a] == 1.0;
  for (int i = 0; i < 256; ++i) {
    double p;
    if (t.size_1d == 0) {
      p = entry_position(i, t.lo_3d[a], t.hi_3d[a], static_cast<std::size_t>(n));
    } else {
      // The shaper's output indexes the 3D table over its input range.
      const std::vector<double>& shaper = t.table_1d[a];
      const double v = entry_at(shaper, entry_position(i, t.lo_1d[a], t.hi_1d[a], shaper.size()));
      p = range_position(v, t.lo_3d[a], t.hi_3d[a], static_cast<std::size_t>(n));
    }
    ax.position[i] = p;
    if (whole) {
      const long at = i * (n - 1);
      ax.node[i] = i == 255 ? n - 2 : at / 255;
      ax.frac255[i] = static_cast<double>(at - 255 * ax.node[i]);
      ax.frac[i] = ax.frac255[i] / 255.0;
      continue;
    }
    if (!(p > 0.0)) {
      ax.node[i] = 0, ax.frac[i] = 0.0;
    } else if (p >= static_cast<double>(n - 1)) {
      ax.node[i] = n - 2, ax.frac[i] = 1.0;
    } else {
      ax.node[i] = static_cast<long>(p);
      ax.frac[i] = p - static_cast<double>(ax.node[i]);
    }
    ax.frac255[i] = ax.frac[i] * 255.0;
  }
  return ax;
}

// How much of each node the axis's 256 levels take, in units of 1/kWhole
// of the axis (exact whole numbers where the axis's shares are).
constexpr double kWhole = 256.0 * 255.0;

std::vector<double> node_weights(const Axis& ax, long n) {
  std::vector<double> w(static_cast<std::size_t>(n), 0.0);
  for (int i = 0; i < 256; ++i) {
    w[ax.node[i]] += 255.0 - ax.frac255[i];
    w[ax.node[i] + 1] += ax.frac255[i];
  }
  return w;
}

// A table value in single precision, held to +-1e30 first: a double beyond
// float's range has no float (the conversion would be undefined), and no
// interpolation that ends inside 0..1 needs values that large.
float to_float(double v) {
  constexpr double kLimit = 1e30;
  return static_cast<float>(v > kLimit ? kLimit : v < -kLimit ? -kLimit : v);
}

double clamped_level(double v) { return v > 0.0 ? (v < 1.0 ? v * 255.0 : 255.0) : 0.0; }

// The weighted mean of one slice of the table (output c over the nodes of
// the other two axes a1 and a2), each output first multiplied by `scale`, a
// power of two: exact, so only where the plain sums overflow does a small
// scale change anything.
//
// Differences from the first node of the slice, so that a slice of equal
// outputs gives that output exactly, whatever the weights. What rounds is
// the products of weights and outputs and the n^2 sums, a relative error
// near n^2 * 2^-53, far below the half level the result is rounded to.
// With whole weights a mean that is a tie (0.5 of two outputs 0 and 1)
// comes out exact.
double slice_mean(const double* slice, const std::vector<double>& w1, long stride1, const std::vector<double>& w2,
                  long stride2, double scale) {
  const long n = static_cast<long>(w1.size());
  const double ref = slice[0] * scale;
  double sum = 0.0;
  for (long k = 0; k < n; ++k) {
    double row = 0.0;
    for (long j = 0; j < n; ++j) row += w1[j] * (slice[(j * stride1 + k * stride2) * 3] * scale - ref);
    sum += w2[k] * row;
  }
  return ref + sum / (kWhole * kWhole);
}

// Outputs beyond about 1e298 can overflow the sums (weights up to kWhole^2
// times differences up to twice the largest double); scaled by 2^-40 they
// cannot, and the mean of finite outputs is finite, held to the largest
// double where rounding alone would carry it past.
constexpr int kSafeScaleExponent = -40;

}  // namespace

void nearest_curves(const CubeTables& t, Curve256 rgb[3]) {
  const long n = t.size_3d;
  const Axis axes[3] = {axis_of(t, 0), axis_of(t, 1), axis_of(t, 2)};
  const std::vector<double> weights[3] = {node_weights(axes[0], n), node_weights(axes[1], n),
                                          node_weights(axes[2], n)};
  const long stride[3] = {1, n, n * n};
  std::vector<double> means(static_cast<std::size_t>(n));
  for (int c = 0; c < 3; ++c) {
    const int a1 = c == 0 ? 1 : 0, a2 = c == 2 ? 1 : 2;
    for (long i = 0; i < n; ++i) {
      const double* slice = t.table_3d.data() + i * stride[c] * 3 + c;
      double mean = slice_mean(slice, weights[a1], stride[a1], weights[a2], stride[a2], 1.0);
      if (!std::isfinite(mean)) {
        const double scaled = slice_mean(slice, weights[a1], stride[a1], weights[a2], stride[a2],
                                         std::ldexp(1.0, kSafeScaleExponent));
        mean = std::ldexp(scaled, -kSafeScaleExponent);
        mean = std::fmax(-DBL_MAX, std::fmin(DBL_MAX, mean));
      }
      means[i] = mean;
    }
    // Without a shaper, the means are a 1D table's entries over the same
    // inputs, and go through its interpolation and rounding.
    if (t.size_1d == 0) {
      rgb[c] = curve_from_entries(means, t.lo_3d[c], t.hi_3d[c]);
      continue;
    }
    for (int i = 0; i < 256; ++i) rgb[c][i] = level_of(entry_at(means, axes[c].position[i]));
  }
}

LookCloseness look_closeness(const CubeTables& t, const Curve256 rgb[3]) {
  const long n = t.size_3d;
  const Axis ax[3] = {axis_of(t, 0), axis_of(t, 1), axis_of(t, 2)};
  const double* table = t.table_3d.data();
  const std::size_t slab = static_cast<std::size_t>(n * n * 3);
  // Single precision and whole rows of 256 levels per channel, so that the
  // compiler's vector code walks them: the figures need no more than a
  // hundredth of a level.
  std::vector<float> plane(slab);
  std::vector<float> rows(static_cast<std::size_t>(n) * 3 * 256);  // [green node][channel][red level]
  float want[3][256], sum[256], most[256];  // the curves' levels for this row
  for (int i = 0; i < 256; ++i) want[0][i] = rgb[0][i], most[i] = 0.0f;
  double total = 0.0;
  // The table interpolated along blue, then along red for every red level,
  // leaves rows that each green level mixes and compares with the curves.
  for (int b = 0; b < 256; ++b) {
    const double* lo = table + ax[2].node[b] * slab;
    const double fb = ax[2].frac[b];
    for (std::size_t s = 0; s < slab; ++s) plane[s] = to_float(between(lo[s], lo[s + slab], fb));
    for (long g = 0; g < n; ++g)
      for (int c = 0; c < 3; ++c) {
        const float* in = plane.data() + g * n * 3 + c;
        float* out = rows.data() + (g * 3 + c) * 256;
        for (int r = 0; r < 256; ++r) {
          const float* at = in + ax[0].node[r] * 3;
          out[r] = at[0] + (at[3] - at[0]) * static_cast<float>(ax[0].frac[r]);
        }
      }
    for (int i = 0; i < 256; ++i) sum[i] = 0.0f;
    for (int i = 0; i < 256; ++i) want[2][i] = rgb[2][b];
    for (int g = 0; g < 256; ++g) {
      const float fg = static_cast<float>(ax[1].frac[g]);
      for (int i = 0; i < 256; ++i) want[1][i] = rgb[1][g];
      const float* below = rows.data() + ax[1].node[g] * 3 * 256;
      const float* above = below + 3 * 256;
      for (int c = 0; c < 3; ++c) {
        const float* l = below + c * 256;
        const float* h = above + c * 256;
        const float* w = want[c];
        for (int r = 0; r < 256; ++r) {
          float v = (l[r] + (h[r] - l[r]) * fg) * 255.0f;
          v = v > 0.0f ? v : 0.0f;
          v = v < 255.0f ? v : 255.0f;
          const float d = w[r] > v ? w[r] - v : v - w[r];
          sum[r] += d;
          most[r] = most[r] > d ? most[r] : d;
        }
      }
    }
    for (int i = 0; i < 256; ++i) total += sum[i];
  }
  LookCloseness out;
  out.mean_all = total / (3.0 * 256.0 * 256.0 * 256.0);
  for (int i = 0; i < 256; ++i) out.max_all = std::fmax(out.max_all, most[i]);

  double grey_total = 0.0;
  for (int i = 0; i < 256; ++i) {
    const long j[3] = {ax[0].node[i], ax[1].node[i], ax[2].node[i]};
    const double f[3] = {ax[0].frac[i], ax[1].frac[i], ax[2].frac[i]};
    for (int c = 0; c < 3; ++c) {
      auto node = [&](long dr, long dg, long db) {
        return table[((j[0] + dr) + n * (j[1] + dg) + n * n * (j[2] + db)) * 3 + c];
      };
      auto plane_at = [&](long db) {
        return between(between(node(0, 0, db), node(1, 0, db), f[0]), between(node(0, 1, db), node(1, 1, db), f[0]), f[1]);
      };
      const double v = between(plane_at(0), plane_at(1), f[2]);
      const double d = std::fabs(rgb[c][i] - clamped_level(v));
      grey_total += d;
      out.max_grey = std::fmax(out.max_grey, d);
    }
  }
  out.mean_grey = grey_total / (3.0 * 256.0);
  return out;
}

}  // namespace qiro
