#include "convert/convert_job.h"

#include "curve_formats/acv_curves.h"
#include "curve_formats/cube_lut.h"
#include "files/paths.h"
#include "files/read_file.h"
#include "files/replace_files.h"

namespace qiro {

namespace {

constexpr std::size_t kMaxInput = 16 << 20;  // far beyond a 65536-entry table

const char kUsage[] =
    "usage: qiro_tonecurve_convert INPUT.acv|INPUT.cube [OUTDIR]\n"
    "       qiro_tonecurve_convert --cube RED.tcdata GREEN.tcdata BLUE.tcdata OUT.cube\n"
    "       qiro_tonecurve_convert --cube CURVE.tcdata OUT.cube";

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool ends_with(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() > t.size() && lower(s.substr(s.size() - t.size())) == t;
}

// The whole file, or false with `error` saying why.
bool read_whole(const std::string& path, std::string* bytes, std::string* error) {
  std::string why;
  switch (read_file(path, kMaxInput, bytes, &why)) {
    case ReadStatus::ok:
      return true;
    case ReadStatus::too_large:
      *error = path + ": larger than any curve file (over " + std::to_string(kMaxInput >> 20) + " MiB)";
      return false;
    case ReadStatus::missing:
    case ReadStatus::failed:
      break;
  }
  *error = path + ": cannot open it (" + why + ")";
  return false;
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

  const std::string dir = outdir ? *outdir : folder_of(input);
  const std::string name = name_of(input);
  const std::string base = name.substr(0, name.size() - (acv ? 4 : 5));
  const char* channels[3] = {"red", "green", "blue"};
  std::vector<OutputFile> files;
  if (acv) {
    AcvLook look;
    if (!parse_acv(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &look, &error))
      return failed(1, input + ": " + error);
    files.push_back({join_path(dir, base + ".master.tcdata"), as_bytes(look.composite)});
    for (int k = 0; k < 3; ++k)
      files.push_back({join_path(dir, base + "." + channels[k] + ".tcdata"),
                       as_bytes(compose(look.channel[k], look.composite))});
  } else {
    Curve256 rgb[3];
    if (!parse_cube(bytes.data(), bytes.size(), rgb, &error)) return failed(1, input + ": " + error);
    for (int k = 0; k < 3; ++k) files.push_back({join_path(dir, base + "." + channels[k] + ".tcdata"), as_bytes(rgb[k])});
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
  const std::string name = name_of(out);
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
