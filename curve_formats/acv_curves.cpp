/*
 * Turns the bytes of an .acv file into 256-level lookup curves. parse_acv walks the bytes once
 * from the front, checks each curve's points and passes them to spline_curve, whose divisions rely
 * on those checks. The composite and the channel curves stay separate in the result; compose
 * merges a pair when a caller asks for it.
 */
#include "curve_formats/acv_curves.h"

#include <cmath>

namespace qiro {

Curve256 spline_curve(const std::vector<CurvePoint>& p) {
  const std::size_t n = p.size();
  // Second derivatives at the points: zero at both ends (natural), the inner
  // ones from the tridiagonal system, solved by the Thomas algorithm. The
  // right-hand sides are differences of slopes, exactly zero for collinear
  // integer points, so a line stays a line.
  std::vector<double> m(n, 0.0);
  // With two points there is no inner point to solve for, so m stays zero and the curve is a
  // straight line.
  if (n > 2) {
    std::vector<double> diag(n), rhs(n);
    for (std::size_t i = 1; i + 1 < n; ++i) {
      const double h0 = p[i].input - p[i - 1].input;
      const double h1 = p[i + 1].input - p[i].input;
      const double s0 = static_cast<double>(p[i].output - p[i - 1].output) / h0;
      const double s1 = static_cast<double>(p[i + 1].output - p[i].output) / h1;
      diag[i] = 2.0 * (h0 + h1);
      rhs[i] = 6.0 * (s1 - s0);
      // Row 1 needs no elimination because m[0] is zero. The system is symmetric, so h0 is both
      // this row's lower and the previous row's upper coefficient.
      if (i > 1) {
        const double f = h0 / diag[i - 1];
        diag[i] -= f * h0;
        rhs[i] -= f * rhs[i - 1];
      }
    }
    // Back substitution starts from m[n - 1] = 0 and stops at 1, which leaves m[0] zero and keeps
    // the unsigned index from wrapping.
    for (std::size_t i = n - 2; i >= 1; --i) {
      const double h1 = p[i + 1].input - p[i].input;
      m[i] = (rhs[i] - h1 * m[i + 1]) / diag[i];
    }
  }

  Curve256 c{};
  std::size_t seg = 0;
  for (int x = 0; x < 256; ++x) {
    if (x <= p.front().input) {
      c[x] = round_level(p.front().output);
      continue;
    }
    // Past this test x lies strictly below the last input, so the search for seg stops before
    // p[seg + 1] leaves the array. As x only grows, seg never has to go back.
    if (x >= p.back().input) {
      c[x] = round_level(p.back().output);
      continue;
    }
    while (p[seg + 1].input < x) ++seg;
    const CurvePoint& a = p[seg];
    const CurvePoint& b = p[seg + 1];
    const double h = b.input - a.input;
    const double t = x - a.input;  // 0 < t <= h
    const double u = b.input - x;
    // The usual form regrouped: the line through a and b, then the terms
    // of the second derivatives (zero on a line).
    const double line = a.output + t * (b.output - a.output) / h;
    // For points (0,0), (128,160), (255,255), m[1] is about -0.0059. At x = 64 the line gives 80
    // and this term about 6.05, so the level is 86.
    const double cubic = ((m[seg] * u * u * u + m[seg + 1] * t * t * t) / h -
                          h * (m[seg] * u + m[seg + 1] * t)) / 6.0;
    c[x] = round_level(line + cubic);
  }
  return c;
}

Curve256 compose(const Curve256& channel, const Curve256& composite) {
  Curve256 out;
  for (int i = 0; i < 256; ++i) out[i] = composite[channel[i]];
  return out;
}

bool parse_acv(const std::uint8_t* data, std::size_t size, AcvLook* look, std::string* error) {
  std::size_t pos = 0;
  // pos moves only after the length check, so it never passes size and the unsigned subtraction
  // cannot wrap. Values are 0 to 65535, never negative.
  auto word = [&](int* v) {
    if (size - pos < 2) return false;
    *v = data[pos] << 8 | data[pos + 1];
    pos += 2;
    return true;
  };
  int version = 0, count = 0;
  if (!word(&version) || !word(&count)) {
    *error = "too short for an .acv header (" + std::to_string(size) + " bytes)";
    return false;
  }
  if (version != 1 && version != 4) {
    *error = "not an .acv file (version " + std::to_string(version) + ", expected 1 or 4)";
    return false;
  }
  if (count < 1) {
    *error = "holds no curves";
    return false;
  }
  const char* names[4] = {"composite", "red", "green", "blue"};
  Curve256 curves[4];
  const int wanted = count < 4 ? count : 4;
  for (int k = 0; k < wanted; ++k) {
    const std::string which = std::string(names[k]) + " curve";
    int points = 0;
    if (!word(&points)) {
      *error = "ends before the " + which + " (curve " + std::to_string(k + 1) + " of " +
               std::to_string(count) + ")";
      return false;
    }
    if (points < 2 || points > 19) {
      *error = which + " has " + std::to_string(points) + " points (2 to 19 allowed)";
      return false;
    }
    std::vector<CurvePoint> p(points);
    for (int i = 0; i < points; ++i) {
      // The file stores output before input, the reverse of CurvePoint's field order.
      if (!word(&p[i].output) || !word(&p[i].input)) {
        *error = "ends inside the " + which + " (point " + std::to_string(i + 1) + " of " +
                 std::to_string(points) + ")";
        return false;
      }
      if (p[i].output > 255 || p[i].input > 255) {
        *error = which + " point " + std::to_string(i + 1) + " is (" + std::to_string(p[i].input) + ", " +
                 std::to_string(p[i].output) + "), outside 0..255";
        return false;
      }
      // Equal inputs would make an interval of width zero, by which spline_curve divides.
      if (i > 0 && p[i].input <= p[i - 1].input) {
        *error = which + " point " + std::to_string(i + 1) + " has input " + std::to_string(p[i].input) +
                 ", not above the previous " + std::to_string(p[i - 1].input);
        return false;
      }
    }
    curves[k] = spline_curve(p);
  }
  // look is written only once every wanted curve has parsed, so a failure leaves it untouched.
  look->composite = curves[0];
  for (int k = 0; k < 3; ++k) {
    // With a count of 2, wanted is 2: red comes from curves[1], while green and blue become the
    // identity.
    if (k + 1 < wanted) {
      look->channel[k] = curves[k + 1];
    } else {
      for (int i = 0; i < 256; ++i) look->channel[k][i] = static_cast<std::uint8_t>(i);
    }
  }
  return true;
}

}  // namespace qiro
