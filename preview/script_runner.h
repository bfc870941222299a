// The preview's own Lua 5.1 state, in which the picture script runs on every
// redraw, exactly as a script in the host would.
#ifndef QIRO_PREVIEW_SCRIPT_RUNNER_H
#define QIRO_PREVIEW_SCRIPT_RUNNER_H

#include <cstdint>
#include <string>

#include "anm/anm_script.h"

struct lua_State;

namespace qiro::preview {

// Far beyond any script or effect file; each is read whole.
constexpr std::size_t MAX_SCRIPT_BYTES = 16 << 20;

// What the host's `obj` table shows an effect for one frame.
struct ObjFrame {
  std::uint8_t* image = nullptr;  // width*height BGRA words: putpixeldata writes here
  std::uint8_t* work = nullptr;   // as many bytes: getpixeldata hands this out
  int width = 0, height = 0;
  int frame = 0, total_frames = 1;
  double time = 0;
  std::string script_folder;  // with a trailing backslash
};

class ScriptRunner {
 public:
  ScriptRunner() = default;
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;
  ~ScriptRunner();

  // A fresh state with the standard libraries. A module_dir is searched
  // first for "?.auf", so require "qiro_tonecurve" finds the module the
  // preview loaded; without one package.cpath stays as the runtime sets it,
  // as in the host.
  bool open(const std::string& module_dir, std::string* error);

  // Runs the script with globals pixels (light userdata on width*height BGRA
  // words), width, height, curve (the track bar's number) and frame.
  bool run(const std::string& script, std::uint8_t* pixels, int width, int height, int curve,
           int frame, std::string* error);

  // Runs one effect of the host script `file` with a global obj as the host
  // gives it; errors name the file and, where Lua knows it, the line.
  bool run_effect(const std::string& file, const AnmEffect& effect, ObjFrame& obj, std::string* error);

 private:
  bool call(int load_status, std::string* error);
  lua_State* L_ = nullptr;
};

}  // namespace qiro::preview

#endif
