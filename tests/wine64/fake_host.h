// The stand-in for the 64-bit successor host: loads the .aux2, lends it a
// HOST_APP_TABLE, an EDIT_HANDLE and EDIT_SECTIONs of its own (only the
// slots the module is meant to use answer; any other call fails the case),
// docks its window in a frame and keeps a small timeline of objects carrying
// effects, whose items the module may set to have them rendered again.
#ifndef QIRO_TESTS_WINE64_FAKE_HOST_H
#define QIRO_TESTS_WINE64_FAKE_HOST_H

#include <windows.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/wine64/effect_runner.h"
#include "tests/wine64/host2_records.h"
#include "tests/wine64/project_store.h"

namespace host2 {

// An object on the timeline with one effect and its items' values.
struct TimelineObject {
  int layer, start, end;
  std::wstring effect;                          // as the host names it
  std::map<std::wstring, std::string> items;    // item name (the header label) -> value
  std::map<std::wstring, std::string> data;     // a filter effect's data items -> bytes
};

// A keyboard message that reached the host's frame.
struct KeyMessage {
  UINT message;
  WPARAM key;
};

struct Registered {
  std::wstring window_name;
  HWND window = nullptr;
  ProjectHandler load = nullptr, save = nullptr;
  const ScriptModuleTable* module = nullptr;
  std::wstring module_name;
  std::vector<const FilterPluginTable*> filters;
  std::vector<std::map<std::wstring, double>> filter_defaults;  // each filter's item values at registration
  int window_clients = 0, edit_handles = 0, load_handlers = 0, save_handlers = 0, modules = 0;
};

struct Exports {
  RegisterPluginFn register_plugin = nullptr;
  GetCommonPluginTableFn common_table = nullptr;
  RequiredVersionFn required_version = nullptr;
  InitializePluginFn initialize = nullptr;
  UninitializePluginFn uninitialize = nullptr;
  InitializeLoggerFn initialize_logger = nullptr;
  InitializeConfigFn initialize_config = nullptr;
};

class FakeHost {
 public:
  // Loads the module; false (with the reason printed) when it cannot.
  bool load(const std::wstring& path);
  void unload();
  const Exports& exports() const { return exports_; }

  // The optional exports called only when present, as the host does.
  void initialize_logger_and_config();
  bool initialize(DWORD version = kHostVersion);
  void register_plugin();
  void uninitialize();
  // A host's start after load, in the SDK's order: logger and config,
  // InitializePlugin, RegisterPlugin, then the project it opens. False,
  // with the reason printed, when the module refused the version or
  // registered no window or no script module.
  bool start(ProjectStore& project);
  // Its end: the project saved, UninitializePlugin, FreeLibrary.
  void finish(ProjectStore& project);

  // The project handlers over a store (a new project: an empty one).
  void project_load(ProjectStore& store);
  void project_save(ProjectStore& store);

  const Registered& registered() const { return reg_; }
  std::string module_name_utf8() const;
  ModuleRegistry modules() const;

  // The frame the window is docked in (the host's main window).
  HWND frame() const { return frame_; }
  // Docks the registered window as the host does: WS_CHILD instead of
  // WS_POPUP, the frame as parent, then the size the layout gives it.
  void dock(int width, int height);
  void resize(int width, int height);
  // Handles every message waiting for this thread.
  void pump();
  // Waits for the handle while handling this thread's messages (the module
  // may send work to its window's thread meanwhile).
  void wait_pumping(HANDLE handle);
  // Runs the work on a thread of its own and waits for it so.
  void on_other_thread(const std::function<void()>& work);

  // call_edit_section answers false while the host writes its output.
  static constexpr int kWritingOutput = 2;
  void set_edit_state(int state) { edit_state_ = state; }
  int edit_sections() const { return edit_sections_; }
  // Messages the module logged, from any thread.
  int log_messages() const { return log_messages_; }
  // Answers the module's translate calls from the [qiro_tonecurve.aux2]
  // section of a language file, as the host does in that language; false
  // when the file holds no such section.
  bool use_language_file(const std::wstring& path);
  std::wstring translation_of(const std::wstring& text) const;
  // Texts the module asked for that the file does not translate.
  std::vector<std::wstring> untranslated() const;
  int edited_state_marks() const { return edited_marks_; }

  std::vector<TimelineObject>& timeline() { return timeline_; }
  // What the module's window handed on of the keys it had.
  std::vector<KeyMessage>& frame_keys() { return frame_keys_; }
  // The edit information's layer and frame bounds, from the timeline.
  void update_bounds();

  // Runs on this host's main thread (the one that loaded the module).
  void on_main_thread(const std::function<void()>& work);
  bool is_main_thread() const { return GetCurrentThreadId() == main_thread_; }

  // For the record functions, which get no record pointer.
  static FakeHost& current();

  bool in_register = false;
  bool in_section = false;
  Registered reg_;
  EditHandle edit_;
  EditSection section_;
  int edit_state_ = 0;
  int edit_sections_ = 0;
  int edited_marks_ = 0;
  std::atomic<int> log_messages_{0};
  std::map<std::wstring, std::wstring> translations_;
  std::vector<std::wstring> untranslated_;
  std::vector<TimelineObject> timeline_;
  std::vector<KeyMessage> frame_keys_;

 private:
  HMODULE dll_ = nullptr;
  Exports exports_;
  HostAppTable app_;
  LogHandle log_;
  ConfigHandle config_;
  HWND frame_ = nullptr;
  HWND courier_ = nullptr;  // carries work from other threads to the main one
  DWORD main_thread_ = 0;
};

}  // namespace host2

#endif
