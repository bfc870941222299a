#include "convert/convert_job.h"

#include <cstdio>

#include "command_line/option_table.h"
#include "curve_formats/acv_curves.h"
#include "curve_formats/cube_lut.h"
#include "curve_formats/cube_tables.h"
#include "curve_formats/nearest_curves.h"
#include "curve_formats/picture_curves.h"
#include "curves/curve_file_format.h"
#include "files/paths.h"
#include "files/read_file.h"
#include "files/core/replace_files.h"

namespace qiro {

namespace {

constexpr std::size_t kMaxInput = 16 << 20;   // far beyond a 65536-entry table
constexpr std::size_t kMaxTable = 192 << 20;  // a 129^3 table with every digit

const char kUsage[] =
    "usage: qiro_tonecurve_convert INPUT.acv|INPUT.cube [OUTDIR]\n"
    "       qiro_tonecurve_convert --cube RED.tcdata GREEN.tcdata BLUE.tcdata OUT.cube\n"
    "       qiro_tonecurve_convert --cube CURVE.tcdata OUT.cube\n"
    "       qiro_tonecurve_convert --approximate LOOK.cube [OUTDIR]\n"
    "       qiro_tonecurve_convert --fit BEFORE AFTER NAME\n"
    "       qiro_tonecurve_convert --match SOURCE REFERENCE NAME\n"
    "options: --no-dialog  only print, never show a message box\n"
    "         --help       this text\n"
    "         --           the arguments after it are files, even if they start with -";

const char* const kChannels[3] = {"red", "green", "blue"};

enum class Mode { curves, cube, approximate, fit, match, help };

// What the arguments ask for.
struct Request {
  Mode mode = Mode::curves;
  std::vector<std::string> files;  // the arguments that are not options, in order
};

// One mode a run: a second one is refused (--help wins over any).
template <Mode m>
OptionResult set_mode(Request& r, const std::string*, std::string* error) {
  if (r.mode == Mode::help || r.mode == m) return OptionResult::next;
  if (r.mode != Mode::curves) {
    *error = "only one of --cube, --approximate, --fit and --match may be given";
    return OptionResult::refuse;
  }
  r.mode = m;
  return OptionResult::next;
}

// The options, one row each: a new option is a row here and a line of the usage.
const Option<Request> kOptions[] = {
    // Read by the Windows program's main before it decides on a message box.
    {"--no-dialog", nullptr, [](Request&, const std::string*, std::string*) { return OptionResult::next; }},
    {"--cube", nullptr, set_mode<Mode::cube>},
    {"--approximate", nullptr, set_mode<Mode::approximate>},
    {"--fit", nullptr, set_mode<Mode::fit>},
    {"--match", nullptr, set_mode<Mode::match>},
    {"--help", nullptr,
     [](Request& r, const std::string*, std::string*) {
       r.mode = Mode::help;
       return OptionResult::next;
     }},
};

// The whole file, or false with `error` saying why.
bool read_whole(const std::string& path, std::string* bytes, std::string* error,
                std::size_t limit = kMaxInput) {
  std::string why;
  switch (read_file(path, limit, bytes, &why)) {
    case ReadStatus::ok:
      return true;
    case ReadStatus::too_large:
      *error = path + ": larger than any curve file (over " + std::to_string(limit >> 20) + " MiB)";
      return false;
    case ReadStatus::missing:
    case ReadStatus::failed:
      break;
  }
  *error = path + ": cannot open it (" + why + ")";
  return false;
}

std::string as_bytes(const Curve256& c) { return std::string(c.begin(), c.end()); }

ConvertReport failed(int code, const std::string& text) { return {code, text, {}}; }

ConvertReport written(const std::string& input, const std::vector<OutputFile>& files) {
  std::string text = input + ": wrote";
  for (const OutputFile& f : files) text += "\n  " + f.path;
  return {0, text, {}};
}

// The outputs written (or with `write` false only named) and reported.
ConvertReport finish(const std::string& input, const std::vector<OutputFile>& files, bool write) {
  std::string error;
  if (write && !replace_files(files, &error)) return failed(1, error);
  ConvertReport r = written(input, files);
  if (!write) r.text.replace(input.size(), 7, ": would write");
  return r;
}


// The three curve files NAME.red/green/blue.tcdata, written (or with
// `write` false only named) and reported with the figures that follow.
ConvertReport three_curves(const std::string& input, const std::string& name, const Curve256 rgb[3],
                           const std::string& figures, bool write) {
  std::vector<OutputFile> files;
  for (int k = 0; k < 3; ++k) files.push_back({name + "." + kChannels[k] + ".tcdata", as_bytes(rgb[k])});
  ConvertReport r = finish(input, files, write);
  if (r.exit_code == 0) r.text += "\n" + figures;
  return r;
}

std::string fixed(double v, int digits) {
  char s[32];
  std::snprintf(s, sizeof s, "%.*f", digits, v);
  return s;
}

ConvertReport approximate(const std::string& input, const std::string* outdir, bool write) {
  if (!has_extension(input, ".cube")) return failed(1, input + ": not a .cube file (by its name)");
  std::string bytes, error;
  if (!read_whole(input, &bytes, &error, kMaxTable)) return failed(1, error);
  CubeTables t;
  if (!read_cube_tables(bytes.data(), bytes.size(), CubeWanted::three_d, &t, &error))
    return failed(1, input + ": " + error);
  Curve256 rgb[3];
  nearest_curves(t, rgb);
  const LookCloseness near = look_closeness(t, rgb);
  const std::string dir = outdir ? *outdir : folder_of(input);
  const std::string figures =
      "the curves against the table, in levels (mean difference / largest):\n"
      "  all 256^3 colours:      " + fixed(near.mean_all, 2) + " / " + fixed(near.max_all, 2) + "\n"
      "  grey axis (r = g = b):  " + fixed(near.mean_grey, 2) + " / " + fixed(near.max_grey, 2);
  return three_curves(input, join_path(dir, stem_of(input)), rgb, figures, write);
}

// Both pictures, read through `read`, as pixel buffers; false with the report
// of what is wrong.
bool two_pictures(const std::string& a, const std::string& b, const PictureReader& read, Image* pa, Image* pb,
                  ConvertReport* failure) {
  std::string error;
  for (auto [path, picture] : {std::pair{&a, pa}, std::pair{&b, pb}}) {
    if (!read(*path, *picture, &error)) {
      *failure = failed(1, *path + ": " + error);
      return false;
    }
  }
  return true;
}

Pixels pixels_of(const Image& p) { return {p.bgra.data(), p.bgra.size() / 4}; }

std::string size_of(const Image& p) { return std::to_string(p.width) + " x " + std::to_string(p.height); }

ConvertReport fit(const std::string& before, const std::string& after, const std::string& name,
                  const PictureReader& read, bool write) {
  Image b, a;
  ConvertReport failure;
  if (!two_pictures(before, after, read, &b, &a, &failure)) return failure;
  if (b.width != a.width || b.height != a.height)
    return failed(1, before + " is " + size_of(b) + " pixels, " + after + " " + size_of(a) +
                         ": --fit needs a picture and its graded version, of one size");
  Curve256 rgb[3];
  FitFigures fig;
  std::string error;
  if (!fit_curves(pixels_of(b), pixels_of(a), rgb, &fig, &error)) return failed(1, before + ", " + after + ": " + error);
  std::string figures = "fitted over " + std::to_string(fig.pixels) +
                        " pixels; per channel the input levels held and the residual, in levels (mean / largest):";
  for (int k = 0; k < 3; ++k)
    figures += std::string("\n  ") + kChannels[k] + ": " + std::to_string(fig.levels_held[k]) + " levels, " +
               fixed(fig.mean_residual[k], 2) + " / " + std::to_string(fig.max_residual[k]);
  return three_curves(before + ", " + after, name, rgb, figures, write);
}

ConvertReport match(const std::string& source, const std::string& reference, const std::string& name,
                    const PictureReader& read, bool write) {
  Image s, r;
  ConvertReport failure;
  if (!two_pictures(source, reference, read, &s, &r, &failure)) return failure;
  Curve256 rgb[3];
  MatchFigures fig;
  std::string error;
  if (!match_curves(pixels_of(s), pixels_of(r), rgb, &fig, &error))
    return failed(1, source + ", " + reference + ": " + error);
  std::string figures = "largest gap between the cumulative histograms of source and reference, before -> after:";
  for (int k = 0; k < 3; ++k)
    figures += std::string("\n  ") + kChannels[k] + ": " + fixed(100.0 * fig.before[k], 1) + "% -> " +
               fixed(100.0 * fig.after[k], 1) + "%";
  return three_curves(source + ", " + reference, name, rgb, figures, write);
}

ConvertReport to_curves(const std::string& input, const std::string* outdir, bool write) {
  const bool acv = has_extension(input, ".acv");
  if (!acv && !has_extension(input, ".cube"))
    return failed(1, input + ": not an .acv or .cube file (by its name)");
  std::string bytes, error;
  // A .cube may be a large 3D table, which is refused with the nearest
  // curves on offer rather than for its size.
  if (!read_whole(input, &bytes, &error, acv ? kMaxInput : kMaxTable)) return failed(1, error);

  const std::string dir = outdir ? *outdir : folder_of(input);
  const std::string base = stem_of(input);
  std::vector<OutputFile> files;
  if (acv) {
    AcvLook look;
    if (!parse_acv(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &look, &error))
      return failed(1, input + ": " + error);
    files.push_back({join_path(dir, base + ".master.tcdata"), as_bytes(look.composite)});
    for (int k = 0; k < 3; ++k)
      files.push_back({join_path(dir, base + "." + kChannels[k] + ".tcdata"),
                       as_bytes(compose(look.channel[k], look.composite))});
  } else {
    Curve256 rgb[3];
    if (!parse_cube(bytes.data(), bytes.size(), rgb, &error)) {
      ConvertReport r = failed(1, input + ": " + error);
      // A well-formed 3D table: the nearest curves are on offer.
      CubeTables t;
      std::string also;
      if (read_cube_tables(bytes.data(), bytes.size(), CubeWanted::three_d, &t, &also)) {
        r.offer = {"--approximate", input};
        if (outdir) r.offer.push_back(*outdir);
      }
      return r;
    }
    for (int k = 0; k < 3; ++k) files.push_back({join_path(dir, base + "." + kChannels[k] + ".tcdata"), as_bytes(rgb[k])});
  }
  return finish(input, files, write);
}

ConvertReport to_cube(const std::vector<std::string>& curves, const std::string& out, bool write) {
  if (!has_extension(out, ".cube")) return failed(2, out + ": the table's name must end in .cube");
  Curve256 rgb[3];
  for (std::size_t k = 0; k < curves.size(); ++k) {
    std::string bytes, error;
    if (!read_whole(curves[k], &bytes, &error)) return failed(1, error);
    if (!is_whole_curve_file(bytes.size()))
      return failed(1, curves[k] + ": holds " + std::to_string(bytes.size()) + " bytes; a curve file holds " +
                           std::to_string(CURVE_FILE_SIZE));
    for (int i = 0; i < CURVE_FILE_SIZE; ++i) rgb[k][i] = static_cast<std::uint8_t>(bytes[i]);
  }
  for (std::size_t k = curves.size(); k < 3; ++k) rgb[k] = rgb[0];
  const std::vector<OutputFile> files = {{out, write_cube(rgb, stem_of(out))}};
  return finish(curves.size() == 1 ? curves[0] : curves[0] + ", " + curves[1] + ", " + curves[2], files, write);
}

}  // namespace

ConvertReport run_convert(const std::vector<std::string>& all, const ConvertSettings& settings) {
  Request request;
  std::string error;
  const ReadResult read = read_arguments(all, kOptions, request, &request.files, &error);
  switch (read.how) {
    case ArgumentsRead::all:
    case ArgumentsRead::stopped:
      break;
    case ArgumentsRead::unknown_option:
      return failed(2, read.argument + ": unknown option\n" + kUsage);
    case ArgumentsRead::missing_value:
      return failed(2, read.argument + " needs " + read.value_name + "\n" + kUsage);
    case ArgumentsRead::refused:
      return failed(2, read.argument + ": " + error + "\n" + kUsage);
  }
  const std::vector<std::string>& args = request.files;
  switch (request.mode) {
    case Mode::help:
      return {0, kUsage, {}};
    case Mode::cube:
      if (args.size() != 2 && args.size() != 4) return failed(2, kUsage);
      return to_cube(std::vector<std::string>(args.begin(), args.end() - 1), args.back(), settings.write);
    case Mode::approximate:
      if (args.size() != 1 && args.size() != 2) return failed(2, kUsage);
      return approximate(args[0], args.size() == 2 ? &args[1] : nullptr, settings.write);
    case Mode::fit:
    case Mode::match:
      if (args.size() != 3) return failed(2, kUsage);
      if (!settings.read_picture) return failed(1, args[0] + ": pictures are read only by the Windows program");
      return (request.mode == Mode::fit ? fit : match)(args[0], args[1], args[2], settings.read_picture,
                                                       settings.write);
    case Mode::curves:
      break;
  }
  if (args.size() != 1 && args.size() != 2) return failed(2, kUsage);
  return to_curves(args[0], args.size() == 2 ? &args[1] : nullptr, settings.write);
}

bool is_dropped_file(const std::vector<std::string>& args) { return args.size() == 1 && !is_option(args[0]); }

}  // namespace qiro
