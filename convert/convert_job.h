// What qiro_tonecurve_convert does, apart from showing its report:
//
//   INPUT.acv|INPUT.cube [OUTDIR]        curve files for the bank, in OUTDIR
//                                        (default: the input's folder)
//   --cube RED GREEN BLUE OUT.cube       three .tcdata curves as a 1D table
//   --cube CURVE OUT.cube                one curve for all three channels
//   --approximate LOOK.cube [OUTDIR]     the nearest curves to a 3D table, with
//                                        how near they come
//   --fit BEFORE AFTER NAME              curves from a picture and its graded
//                                        version, NAME.red/green/blue.tcdata
//   --match SOURCE REFERENCE NAME        curves giving the source the reference's
//                                        histograms, NAME.red/green/blue.tcdata
//
// --no-dialog may stand anywhere; it only matters to the Windows program.
// --help gives the usage with exit code 0; any other argument that starts
// with '-' is refused as an unknown option, unless it follows "--".
#ifndef QIRO_CONVERT_CONVERT_JOB_H
#define QIRO_CONVERT_CONVERT_JOB_H

#include <string>
#include <vector>

#include "picture/picture.h"

namespace qiro {

struct ConvertReport {
  int exit_code = 0;     // 0 written (or --help), 1 bad input or failed write, 2 usage
  std::string text;      // what was written, or one line saying what is wrong
  // After a refusal, the arguments of a run that would do what the input
  // allows instead (a 3D table: --approximate), else empty.
  std::vector<std::string> offer;
};

// Reads a picture as 32-bit BGRA pixels, or says why not.
using PictureReader = bool (*)(const std::string& path, Image& out, std::string* error);

struct ConvertSettings {
  bool write = true;  // false: the report names what would be written; nothing is
  // The Windows program reads through WIC; without one pictures are refused.
  PictureReader read_picture = nullptr;
};

ConvertReport run_convert(const std::vector<std::string>& args, const ConvertSettings& settings = {});

// Whether the arguments are what a file dropped onto the program gives: one
// file and no options.
bool is_dropped_file(const std::vector<std::string>& args);

}  // namespace qiro

#endif
