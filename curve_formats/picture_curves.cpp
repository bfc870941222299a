#include "curve_formats/picture_curves.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace qiro {

namespace {

constexpr int kChannel[3] = {2, 1, 0};  // red, green, blue in BGRA
constexpr int kAlpha = 3;

using Histogram = std::uint64_t[256];

// Each level's count over the opaque pixels, per channel; the number of
// those pixels.
std::uint64_t histograms(Pixels p, Histogram h[3]) {
  for (int c = 0; c < 3; ++c) std::fill(h[c], h[c] + 256, 0);
  std::uint64_t n = 0;
  for (std::size_t i = 0; i < p.count; ++i) {
    const std::uint8_t* px = p.bgra + i * 4;
    if (px[kAlpha] == 0) continue;
    ++n;
    for (int c = 0; c < 3; ++c) ++h[c][px[kChannel[c]]];
  }
  return n;
}

// Twice the median of the values counted in `row` (which holds `total` > 0),
// so that the mean of two middle values stays whole.
int twice_median(const std::uint32_t* row, std::uint32_t total) {
  const std::uint32_t lower = (total - 1) / 2, upper = total / 2;  // ranks from 0
  int sum = 0, found = 0;
  std::uint32_t seen = 0;
  for (int v = 0; v < 256 && found < 2; ++v) {
    seen += row[v];
    while (found < 2 && (found == 0 ? lower : upper) < seen) sum += v, ++found;
  }
  return sum;
}

// The largest |F(j) - G(j)| of two cumulative histograms, F of n_f values
// and G of n_g, as a share; compared as F(j) n_g against G(j) n_f.
double largest_gap(const Histogram f, std::uint64_t n_f, const Histogram g, std::uint64_t n_g) {
  std::uint64_t cf = 0, cg = 0, most = 0;
  for (int j = 0; j < 256; ++j) {
    cf += f[j], cg += g[j];
    const std::uint64_t a = cf * n_g, b = cg * n_f;
    most = std::max(most, a > b ? a - b : b - a);
  }
  return static_cast<double>(most) / (static_cast<double>(n_f) * static_cast<double>(n_g));
}

}  // namespace

bool fit_curves(Pixels before, Pixels after, Curve256 rgb[3], FitFigures* figures, std::string* error) {
  // counts[c][i * 256 + j]: pixels whose before-channel c is i and after-channel j.
  std::vector<std::uint32_t> counts[3];
  for (auto& c : counts) c.assign(256 * 256, 0);
  FitFigures fig;
  for (std::size_t p = 0; p < before.count; ++p) {
    const std::uint8_t* b = before.bgra + p * 4;
    const std::uint8_t* a = after.bgra + p * 4;
    if (b[kAlpha] == 0 || a[kAlpha] == 0) continue;
    ++fig.pixels;
    for (int c = 0; c < 3; ++c) ++counts[c][b[kChannel[c]] * 256 + a[kChannel[c]]];
  }
  if (fig.pixels == 0) {
    *error = "no pixel is opaque in both pictures (fully transparent pixels are left out)";
    return false;
  }
  for (int c = 0; c < 3; ++c) {
    int twice[256];
    std::vector<int> held;
    for (int i = 0; i < 256; ++i) {
      const std::uint32_t* row = counts[c].data() + i * 256;
      std::uint32_t total = 0;
      for (int j = 0; j < 256; ++j) total += row[j];
      if (total == 0) continue;
      twice[i] = twice_median(row, total);
      held.push_back(i);
    }
    fig.levels_held[c] = static_cast<int>(held.size());
    // Straight lines between held levels, in half levels, rounded once:
    // (2m(a)(b-a) + 2(m(b)-m(a))(i-a)) / (2(b-a)) + 1/2, never negative.
    for (int i = 0; i < 256; ++i) {
      const auto up = std::lower_bound(held.begin(), held.end(), i);
      const int b = up == held.end() ? held.back() : *up;
      const int a = up == held.end() || *up == i || up == held.begin() ? b : *(up - 1);
      const int span = b - a;
      if (span == 0) {
        rgb[c][i] = static_cast<std::uint8_t>((twice[b] + 1) / 2);
        continue;
      }
      const int num = twice[a] * span + (twice[b] - twice[a]) * (i - a);
      rgb[c][i] = static_cast<std::uint8_t>((num + span) / (2 * span));
    }
  }
  double sum[3] = {0, 0, 0};
  for (std::size_t p = 0; p < before.count; ++p) {
    const std::uint8_t* b = before.bgra + p * 4;
    const std::uint8_t* a = after.bgra + p * 4;
    if (b[kAlpha] == 0 || a[kAlpha] == 0) continue;
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(rgb[c][b[kChannel[c]]] - a[kChannel[c]]);
      sum[c] += d;
      fig.max_residual[c] = std::max(fig.max_residual[c], d);
    }
  }
  for (int c = 0; c < 3; ++c) fig.mean_residual[c] = sum[c] / static_cast<double>(fig.pixels);
  *figures = fig;
  return true;
}

bool match_curves(Pixels source, Pixels reference, Curve256 rgb[3], MatchFigures* figures, std::string* error) {
  if (source.count > kMaxMatchPixels || reference.count > kMaxMatchPixels) {
    *error = "more than " + std::to_string(kMaxMatchPixels) + " pixels in one picture";
    return false;
  }
  Histogram hs[3], hr[3];
  const std::uint64_t ns = histograms(source, hs), nr = histograms(reference, hr);
  if (ns == 0 || nr == 0) {
    *error = std::string("the ") + (ns == 0 ? "source" : "reference") +
             " has no pixel that is not fully transparent";
    return false;
  }
  MatchFigures fig;
  for (int c = 0; c < 3; ++c) {
    // The reference's held levels at the middle of their pixels' shares, in
    // units of 1 / (2 n_src n_ref), where the source's shares are whole too.
    struct Held {
      int level;
      std::uint64_t share;
    };
    std::vector<Held> held;
    std::uint64_t below = 0;
    for (int j = 0; j < 256; ++j) {
      if (hr[c][j] == 0) continue;
      held.push_back({j, (2 * below + hr[c][j]) * ns});
      below += hr[c][j];
    }
    Histogram matched = {};
    std::size_t k = 0;  // the last held level at or below the share, or the first
    below = 0;
    for (int i = 0; i < 256; ++i) {
      const std::uint64_t share = (2 * below + hs[c][i]) * nr;
      below += hs[c][i];
      while (k + 1 < held.size() && held[k + 1].share <= share) ++k;
      int level = held[k].level;
      if (share > held[k].share && k + 1 < held.size()) {
        // Linear between the two held levels around the share, rounded half
        // up: shares below 2^54 and steps below 2^8 keep 2 * num within 64 bits.
        const Held a = held[k], b = held[k + 1];
        const std::uint64_t num = (share - a.share) * static_cast<std::uint64_t>(b.level - a.level);
        const std::uint64_t den = b.share - a.share;
        level = a.level + static_cast<int>((2 * num + den) / (2 * den));
      }
      rgb[c][i] = static_cast<std::uint8_t>(level);
      matched[level] += hs[c][i];
    }
    fig.before[c] = largest_gap(hs[c], ns, hr[c], nr);
    fig.after[c] = largest_gap(matched, ns, hr[c], nr);
  }
  *figures = fig;
  return true;
}

}  // namespace qiro
