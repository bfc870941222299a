// What qiro_tonecurve_convert does, apart from showing its report:
//
//   INPUT.acv|INPUT.cube [OUTDIR]        curve files for the bank, in OUTDIR
//                                        (default: the input's folder)
//   --cube RED GREEN BLUE OUT.cube       three .tcdata curves as a 1D table
//   --cube CURVE OUT.cube                one curve for all three channels
//
// --no-dialog may stand anywhere; it only matters to the Windows program.
// --help gives the usage with exit code 0; any other argument that starts
// with '-' is refused as an unknown option, unless it follows "--".
#ifndef QIRO_CONVERT_CONVERT_JOB_H
#define QIRO_CONVERT_CONVERT_JOB_H

#include <string>
#include <vector>

namespace qiro {

struct ConvertReport {
  int exit_code = 0;     // 0 written (or --help), 1 bad input or failed write, 2 usage
  std::string text;      // what was written, or one line saying what is wrong
};

ConvertReport run_convert(const std::vector<std::string>& args);

// Whether the arguments are what a file dropped onto the program gives: one
// file and no options.
bool is_dropped_file(const std::vector<std::string>& args);

}  // namespace qiro

#endif
