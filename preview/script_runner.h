// The preview's own Lua 5.1 state, in which the picture script runs on every
// redraw, exactly as a script in the host would.
#ifndef QIRO_PREVIEW_SCRIPT_RUNNER_H
#define QIRO_PREVIEW_SCRIPT_RUNNER_H

#include <cstdint>
#include <string>

struct lua_State;

namespace preview {

class ScriptRunner {
 public:
  ScriptRunner() = default;
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;
  ~ScriptRunner();

  // A fresh state with the standard libraries; module_dir is searched first
  // for "?.auf", so require "qiro_tonecurve" finds the module the preview loaded.
  bool open(const std::string& module_dir, std::string& error);

  // Runs the script with globals pixels (light userdata on width*height BGRA
  // words), width, height, curve (the track bar's number) and frame.
  bool run(const std::string& script, std::uint8_t* pixels, int width, int height, int curve,
           int frame, std::string& error);

 private:
  lua_State* L_ = nullptr;
};

}  // namespace preview

#endif
