#include "convert/convert_job.h"

#include <cstdio>

#include "convert/replace_files.h"
#include "curve_formats/acv_curves.h"
#include "curve_formats/cube_lut.h"

namespace qiro {

namespace {

constexpr long kMaxInput = 16 << 20;  // far beyond a 65536-entry table

const char kUsage[] =
    "usage: qiro_tonecurve_convert INPUT.acv|INPUT.cube [OUTDIR]\n"
    "       qiro_tonecurve_convert --cube RED.tcdata GREEN.tcdata BLUE.tcdata OUT.cube\n"
    "       qiro_tonecurve_convert --cube CURVE.tcdata OUT.cube";

bool is_separator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\' || c == ':';
#else
  return c == '/';
#endif
}

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool ends_with(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() > t.size() && lower(s.substr(s.size() - t.size())) == t;
}

std::size_t name_start(const std::string& path) {
  std::size_t i = path.size();
  while (i > 0 && !is_separator(path[i - 1])) --i;
  return i;
}

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
#ifdef _WIN32
  return is_separator(dir.back()) ? dir + name : dir + "\\" + name;
#else
  return dir.back() == '/' ? dir + name : dir + "/" + name;
#endif
}

// The whole file, or false with `error` saying why.
bool read_whole(const std::string& path, std::string* bytes, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *error = path + ": cannot open it";
    return false;
  }
  bytes->clear();
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && static_cast<long>(bytes->size()) <= kMaxInput)
    bytes->append(buf, n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    *error = path + ": cannot read it";
    return false;
  }
  if (static_cast<long>(bytes->size()) > kMaxInput) {
    *error = path + ": larger than any curve file (over " + std::to_string(kMaxInput >> 20) + " MiB)";
    return false;
  }
  return true;
}

std::string as_bytes(const Curve256& c) { return std::string(c.begin(), c.end()); }

ConvertReport failed(int code, const std::string& text) { return {code, text}; }

ConvertReport written(const std::string& input, const std::vector<OutputFile>& files) {
  std::string text = input + ": wrote";
  for (const OutputFile& f : files) text += "\n  " + f.path;
  return {0, text};
}

ConvertReport to_curves(const std::string& input, const std::string* outdir) {
  const bool acv = ends_with(input, ".acv");
  if (!acv && !ends_with(input, ".cube"))
    return failed(1, input + ": not an .acv or .cube file (by its name)");
  std::string bytes, error;
  if (!read_whole(input, &bytes, &error)) return failed(1, error);

  const std::size_t start = name_start(input);
  const std::string dir = outdir ? *outdir : input.substr(0, start);
  const std::string name = input.substr(start);
  const std::string base = name.substr(0, name.size() - (acv ? 4 : 5));
  const char* channels[3] = {"red", "green", "blue"};
  std::vector<OutputFile> files;
  if (acv) {
    AcvLook look;
    if (!parse_acv(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &look, &error))
      return failed(1, input + ": " + error);
    files.push_back({join(dir, base + ".master.tcdata"), as_bytes(look.composite)});
    for (int k = 0; k < 3; ++k)
      files.push_back({join(dir, base + "." + channels[k] + ".tcdata"),
                       as_bytes(compose(look.channel[k], look.composite))});
  } else {
    Curve256 rgb[3];
    if (!parse_cube(bytes.data(), bytes.size(), rgb, &error)) return failed(1, input + ": " + error);
    for (int k = 0; k < 3; ++k) files.push_back({join(dir, base + "." + channels[k] + ".tcdata"), as_bytes(rgb[k])});
  }
  if (!replace_files(files, &error)) return failed(1, error);
  return written(input, files);
}

ConvertReport to_cube(const std::vector<std::string>& curves, const std::string& out) {
  if (!ends_with(out, ".cube")) return failed(2, out + ": the table's name must end in .cube");
  Curve256 rgb[3];
  for (std::size_t k = 0; k < curves.size(); ++k) {
    std::string bytes, error;
    if (!read_whole(curves[k], &bytes, &error)) return failed(1, error);
    if (bytes.size() != 256)
      return failed(1, curves[k] + ": holds " + std::to_string(bytes.size()) + " bytes; a curve file holds 256");
    for (int i = 0; i < 256; ++i) rgb[k][i] = static_cast<std::uint8_t>(bytes[i]);
  }
  for (std::size_t k = curves.size(); k < 3; ++k) rgb[k] = rgb[0];
  const std::string name = out.substr(name_start(out));
  const std::vector<OutputFile> files = {{out, write_cube(rgb, name.substr(0, name.size() - 5))}};
  std::string error;
  if (!replace_files(files, &error)) return failed(1, error);
  return written(curves.size() == 1 ? curves[0] : curves[0] + ", " + curves[1] + ", " + curves[2], files);
}

}  // namespace

ConvertReport run_convert(const std::vector<std::string>& all) {
  std::vector<std::string> args;
  bool cube = false;
  for (const std::string& a : all) {
    if (a == "--no-dialog") continue;
    if (a == "--cube" && args.empty() && !cube) {
      cube = true;
      continue;
    }
    if (a.size() > 1 && a[0] == '-' && a[1] == '-') return failed(2, a + ": unknown option\n" + kUsage);
    args.push_back(a);
  }
  if (cube) {
    if (args.size() != 2 && args.size() != 4) return failed(2, kUsage);
    return to_cube(std::vector<std::string>(args.begin(), args.end() - 1), args.back());
  }
  if (args.size() != 1 && args.size() != 2) return failed(2, kUsage);
  return to_curves(args[0], args.size() == 2 ? &args[1] : nullptr);
}

bool is_dropped_file(const std::vector<std::string>& args) {
  return args.size() == 1 && args[0].compare(0, 2, "--") != 0;
}

}  // namespace qiro
