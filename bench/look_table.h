// The benchmarks' 3D table: a grade that mixes colours (more saturation,
// warm highlights and cool shadows, a gentle S-curve), as a .cube text of
// size n.
#ifndef QIRO_BENCH_LOOK_TABLE_H
#define QIRO_BENCH_LOOK_TABLE_H

#include <cstdio>
#include <string>

namespace qiro_bench {

inline std::string mixing_look_cube(long n) {
  std::string s = "TITLE \"bench\"\nLUT_3D_SIZE " + std::to_string(n) + "\n";
  char line[96];
  for (long b = 0; b < n; ++b)
    for (long g = 0; g < n; ++g)
      for (long r = 0; r < n; ++r) {
        const double in[3] = {r / (n - 1.0), g / (n - 1.0), b / (n - 1.0)};
        const double luma = 0.3 * in[0] + 0.59 * in[1] + 0.11 * in[2];
        const double tint[3] = {0.06 * (luma - 0.5), 0.0, -0.06 * (luma - 0.5)};
        double out[3];
        for (int c = 0; c < 3; ++c) {
          const double v = luma + 1.2 * (in[c] - luma) + tint[c];
          out[c] = v + 0.1 * v * (1 - v) * (2 * v - 1);
        }
        std::snprintf(line, sizeof line, "%.6f %.6f %.6f\n", out[0], out[1], out[2]);
        s += line;
      }
  return s;
}

}  // namespace qiro_bench

#endif
