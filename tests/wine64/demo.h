// The main job's picture of the 64-bit face: the window docked in the
// stand-in host's frame, an S drawn on curve 3 with mouse messages, written
// as a PNG. Returns the program's exit status.
#ifndef QIRO_TESTS_WINE64_DEMO_H
#define QIRO_TESTS_WINE64_DEMO_H

#include <string>

namespace host2 {

int run_demo(const std::wstring& module_path, const std::wstring& out_png);

}  // namespace host2

#endif
