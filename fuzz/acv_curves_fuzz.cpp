// Any bytes as an .acv file. A plain reading of the format decides whether
// the parser must accept them; accepted curves must pass through every
// point given and stay flat beyond the ends, and the program must write
// exactly those curves (channel, then composite) or nothing.
#include <cstdint>
#include <vector>

#include "fuzz/convert_fuzz_support.h"

namespace {

using qiro::Curve256;

struct ModelCurve {
  std::vector<int> in, out;
};

// The file's first curves (at most four) if its structure is valid.
FUZZ_MODEL bool model_read(const std::uint8_t* d, std::size_t n, std::vector<ModelCurve>* curves) {
  auto w = [&](std::size_t at) { return at + 1 < n ? (d[at] << 8) + d[at + 1] : -1; };
  const int version = w(0), count = w(2);
  if ((version != 1 && version != 4) || count < 1) return false;
  std::size_t at = 4;
  for (int k = 0; k < count && k < 4; ++k) {
    const int points = w(at);
    if (points < 2 || points > 19) return false;
    at += 2;
    ModelCurve c;
    for (int i = 0; i < points; ++i, at += 4) {
      const int out = w(at), in = w(at + 2);
      if (out < 0 || in < 0 || out > 255 || in > 255) return false;
      if (i > 0 && in <= c.in.back()) return false;
      c.in.push_back(in);
      c.out.push_back(out);
    }
    curves->push_back(c);
  }
  return true;
}

FUZZ_MODEL void check_curve(const Curve256& c, const ModelCurve& m) {
  for (std::size_t i = 0; i < m.in.size(); ++i) FUZZ_CHECK(c[m.in[i]] == m.out[i], "the curve misses a point");
  for (int x = 0; x < m.in.front(); ++x) FUZZ_CHECK(c[x] == m.out.front(), "not flat before the first point");
  for (int x = m.in.back(); x < 256; ++x) FUZZ_CHECK(c[x] == m.out.back(), "not flat after the last point");
}

FUZZ_MODEL Curve256 identity() {
  Curve256 c;
  for (int i = 0; i < 256; ++i) c[i] = static_cast<std::uint8_t>(i);
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto copy = qiro_fuzz::exact_copy(data, size);
  qiro::AcvLook look;
  std::string error;
  const bool ok = qiro::parse_acv(copy.get(), size, &look, &error);
  std::vector<ModelCurve> model;
  const bool valid = model_read(data, size, &model);
  FUZZ_CHECK(ok == valid, ok ? "accepted a malformed file" : "refused a well-formed file");
  FUZZ_CHECK(ok == error.empty(), "an error without a message, or a message with success");
  std::vector<std::pair<std::string, Curve256>> want;
  if (ok) {
    check_curve(look.composite, model[0]);
    for (int k = 0; k < 3; ++k) {
      if (static_cast<std::size_t>(k + 1) < model.size()) {
        check_curve(look.channel[k], model[k + 1]);
      } else {
        FUZZ_CHECK(look.channel[k] == identity(), "a missing channel is not the identity");
      }
    }
    const char* names[3] = {"look.red.tcdata", "look.green.tcdata", "look.blue.tcdata"};
    want.push_back({"look.master.tcdata", look.composite});
    for (int k = 0; k < 3; ++k) {
      Curve256 c;
      for (int i = 0; i < 256; ++i) c[i] = look.composite[look.channel[k][i]];
      want.push_back({names[k], c});
    }
  }
  qiro_fuzz::check_program(data, size, "look.acv", want);
  return 0;
}
