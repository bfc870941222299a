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
    "       qiro_tonecurve_convert --cube CURVE.tcdata OUT.cube\n"
    "options: --no-dialog  only print, never show a message box\n"
    "         --help       this text\n"
    "         --           the arguments after it are files, even if they start with -";

enum class Mode { curves, cube, help };

// What the arguments ask for.
struct Request {
  Mode mode = Mode::curves;
  std::vector<std::string> files;  // the arguments that are not options, in order
};

// The options, one row each: a new option is a row here and a line of the
// usage. `value_name` is set for an option that takes the next argument,
// passed to `apply` (null otherwise); `apply` returns false with `error`
// set to refuse the run.
struct Option {
  const char* name;
  const char* value_name;
  bool (*apply)(Request& request, const std::string* value, std::string* error);
};

const Option kOptions[] = {
    // Read by the Windows program's main before it decides on a message box.
    {"--no-dialog", nullptr, [](Request&, const std::string*, std::string*) { return true; }},
    {"--cube", nullptr,
     [](Request& r, const std::string*, std::string*) {
       if (r.mode != Mode::help) r.mode = Mode::cube;
       return true;
     }},
    {"--help", nullptr,
     [](Request& r, const std::string*, std::string*) {
       r.mode = Mode::help;
       return true;
     }},
};

bool is_option(const std::string& a) { return a.size() > 1 && a[0] == '-'; }

const Option* find_option(const std::string& a) {
  for (const Option& o : kOptions)
    if (a == o.name) return &o;
  return nullptr;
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
  Request request;
  bool options_end = false;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string& a = all[i];
    if (options_end || !is_option(a)) {
      request.files.push_back(a);
      continue;
    }
    if (a == "--") {
      options_end = true;
      continue;
    }
    const Option* o = find_option(a);
    if (!o) return failed(2, a + ": unknown option\n" + kUsage);
    std::string error;
    const std::string* value = nullptr;
    if (o->value_name) {
      if (++i == all.size()) return failed(2, a + " needs " + o->value_name + "\n" + kUsage);
      value = &all[i];
    }
    if (!o->apply(request, value, &error)) return failed(2, a + ": " + error + "\n" + kUsage);
  }
  const std::vector<std::string>& args = request.files;
  switch (request.mode) {
    case Mode::help:
      return {0, kUsage};
    case Mode::cube:
      if (args.size() != 2 && args.size() != 4) return failed(2, kUsage);
      return to_cube(std::vector<std::string>(args.begin(), args.end() - 1), args.back());
    case Mode::curves:
      break;
  }
  if (args.size() != 1 && args.size() != 2) return failed(2, kUsage);
  return to_curves(args[0], args.size() == 2 ? &args[1] : nullptr);
}

bool is_dropped_file(const std::vector<std::string>& args) { return args.size() == 1 && !is_option(args[0]); }

}  // namespace qiro
