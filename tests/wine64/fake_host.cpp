#include "tests/wine64/fake_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <mutex>

#include "files/core/utf16.h"
#include "tests/wine64/filter_driver.h"
#include "tests/wine64/module_call.h"
#include "tests/wine64/unexpected_slots.h"

namespace host2 {

namespace {

FakeHost the_host;
constexpr UINT kRunWork = WM_APP + 1;
constexpr std::size_t kMaxLogChars = 1024;

// The edit information, as far as the module reads it.
struct EditInfo {
  int width, height, rate, scale, sample_rate, frame, layer, frame_max, layer_max;
  int rest[32];
};
EditInfo edit_info{};

struct LayerFrame {
  int layer, start, end;
};

std::string utf8(const wchar_t* w) { return w ? qiro::to_utf8(w) : std::string(); }

FakeHost& h() { return FakeHost::current(); }

// HOST_APP_TABLE: only during RegisterPlugin.
bool registering(const char* what) {
  if (!h().in_register) report_misuse(std::string(what) + " outside RegisterPlugin");
  return h().in_register;
}
void register_window_client(LPCWSTR name, HWND hwnd) {
  if (!registering("register_window_client")) return;
  ++h().reg_.window_clients;
  h().reg_.window_name = name ? name : L"";
  h().reg_.window = hwnd;
  if (!IsWindow(hwnd)) report_misuse("register_window_client with no window");
}
EditHandle* create_edit_handle() {
  if (!registering("create_edit_handle")) return nullptr;
  ++h().reg_.edit_handles;
  return &h().edit_;
}
void register_project_load_handler(ProjectHandler f) {
  if (!registering("register_project_load_handler")) return;
  ++h().reg_.load_handlers;
  h().reg_.load = f;
}
void register_project_save_handler(ProjectHandler f) {
  if (!registering("register_project_save_handler")) return;
  ++h().reg_.save_handlers;
  h().reg_.save = f;
}
void register_filter_plugin(FilterPluginTable* table) {
  if (!registering("register_filter_plugin")) return;
  if (!table || !table->name || !table->items) return report_misuse("register_filter_plugin with no table");
  h().reg_.filters.push_back(table);
  h().reg_.filter_defaults.push_back(item_values(table));
}
void register_script_module_name(ScriptModuleTable* table, LPCWSTR name) {
  if (!registering("register_script_module_name")) return;
  ++h().reg_.modules;
  h().reg_.module = table;
  h().reg_.module_name = name ? name : L"";
}

// EDIT_HANDLE: only get_host_app_window while RegisterPlugin runs.
bool editable(const char* what) {
  if (h().in_register) {
    report_misuse(std::string(what) + " during RegisterPlugin");
    return false;
  }
  if (h().in_section) {
    report_misuse(std::string(what) + " inside an edit section");
    return false;
  }
  return true;
}

// An edit runs on the main thread; none opens while the host writes its output.
bool call_edit_section(EditCallback f) {
  if (!editable("call_edit_section") || !f || h().edit_state_ == FakeHost::kWritingOutput) return false;
  auto body = [&] {
    h().update_bounds();  // objects may have been added since
    h().in_section = true;
    ++h().edit_sections_;
    f(&h().section_);
    h().in_section = false;
  };
  if (h().is_main_thread()) body(); else h().on_main_thread(body);
  return true;
}
HWND get_host_app_window() { return h().frame(); }

// EDIT_SECTION: only inside a section.
bool in_section(const char* what) {
  if (!h().in_section) report_misuse(std::string("EDIT_SECTION ") + what + " outside a section");
  return h().in_section;
}
TimelineObject* object_of(void* handle) {
  for (TimelineObject& o : h().timeline_)
    if (&o == handle) return &o;
  if (handle) report_misuse("EDIT_SECTION call with an object handle the host never gave");
  return nullptr;
}
void* find_object(int layer, int frame) {
  if (!in_section("find_object")) return nullptr;
  TimelineObject* best = nullptr;
  for (TimelineObject& o : h().timeline_)
    if (o.layer == layer && o.end >= frame && (!best || o.start < best->start)) best = &o;
  return best;
}
int count_object_effect(void* handle, LPCWSTR effect) {
  if (!in_section("count_object_effect")) return 0;
  TimelineObject* o = object_of(handle);
  return o && effect && o->effect == effect ? 1 : 0;
}
LayerFrame get_object_layer_frame(void* handle) {
  if (!in_section("get_object_layer_frame")) return {};
  TimelineObject* o = object_of(handle);
  return o ? LayerFrame{o->layer, o->start, o->end} : LayerFrame{};
}
bool set_object_item_value(void* handle, LPCWSTR effect, LPCWSTR item, LPCSTR value) {
  if (!in_section("set_object_item_value")) return false;
  TimelineObject* o = object_of(handle);
  if (!o || !effect || !item || !value || o->effect != effect) return false;
  auto it = o->items.find(item);
  if (it == o->items.end()) return false;
  it->second = value;
  return true;
}
// One effect per object here: "name" (or "name:0") finds it.
void* find_effect(void* handle, LPCWSTR effect) {
  if (!in_section("find_effect")) return nullptr;
  TimelineObject* o = object_of(handle);
  if (!o || !effect) return nullptr;
  const std::wstring which = effect;
  return which == o->effect || which == o->effect + L":0" ? o : nullptr;
}
int get_effect_data_value(void* effect, LPCWSTR item, void* data, int size) {
  if (!in_section("get_effect_data_value")) return 0;
  TimelineObject* o = object_of(effect);
  auto it = o && item ? o->data.find(item) : decltype(o->data.end()){};
  if (!o || !item || it == o->data.end() || !data || size < 0) return 0;
  const int n = std::min(size, static_cast<int>(it->second.size()));
  std::memcpy(data, it->second.data(), static_cast<std::size_t>(n));
  return n;
}
bool set_effect_data_value(void* effect, LPCWSTR item, void* data, int size) {
  if (!in_section("set_effect_data_value")) return false;
  TimelineObject* o = object_of(effect);
  if (!o || !item || !data || size < 0 || size > kMaxFilterData) return false;
  auto it = o->data.find(item);
  if (it == o->data.end()) return false;
  it->second.assign(static_cast<const char*>(data), static_cast<std::size_t>(size));
  return true;
}
void set_edited_state() {
  if (in_section("set_edited_state")) ++h().edited_marks_;
}

// LOG_HANDLE and CONFIG_HANDLE.
void log_message(LogHandle* self, LPCWSTR message) {
  if (self == nullptr) report_misuse("a log message without its LOG_HANDLE");
  if (!message) return report_misuse("a log message without text");
  if (std::wcslen(message) > kMaxLogChars) report_misuse("a log message over 1024 characters");
  ++h().log_messages_;
  std::printf("  module log: %s\n", utf8(message).c_str());
}
std::mutex translate_mutex;
LPCWSTR translate(ConfigHandle* self, LPCWSTR text) {
  if (self == nullptr) report_misuse("translate without its CONFIG_HANDLE");
  if (!text) return text;
  std::lock_guard<std::mutex> lock(translate_mutex);
  auto it = h().translations_.find(text);
  if (it != h().translations_.end()) return it->second.c_str();
  h().untranslated_.push_back(text);
  return text;
}

LRESULT CALLBACK courier_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kRunWork) {
    (*reinterpret_cast<const std::function<void()>*>(lp))();
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// The host's main window notes the keys that reach it.
LRESULT CALLBACK frame_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) the_host.frame_keys().push_back({msg, wp});
  return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND make_window(const wchar_t* cls, WNDPROC proc, DWORD style, HWND parent) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = cls;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  RegisterClassExW(&wc);
  return CreateWindowExW(0, cls, cls, style, 0, 0, 900, 700, parent, nullptr, wc.hInstance, nullptr);
}

template <typename F>
F export_of(HMODULE dll, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

}  // namespace

FakeHost& FakeHost::current() { return the_host; }

bool FakeHost::load(const std::wstring& path) {
  // A new life of the host: what the last module registered, asked and
  // handed back is gone with it.
  reg_ = Registered{};
  untranslated_.clear();
  frame_keys_.clear();
  main_thread_ = GetCurrentThreadId();
  frame_ = make_window(L"qiro_host2_frame", frame_proc, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                       nullptr);
  courier_ = make_window(L"qiro_host2_courier", courier_proc, 0, HWND_MESSAGE);
  dll_ = LoadLibraryW(path.c_str());
  if (!dll_) {
    std::printf("cannot load %s (error %lu)\n", utf8(path.c_str()).c_str(), GetLastError());
    return false;
  }
  exports_.register_plugin = export_of<RegisterPluginFn>(dll_, "RegisterPlugin");
  exports_.common_table = export_of<GetCommonPluginTableFn>(dll_, "GetCommonPluginTable");
  exports_.required_version = export_of<RequiredVersionFn>(dll_, "RequiredVersion");
  exports_.initialize = export_of<InitializePluginFn>(dll_, "InitializePlugin");
  exports_.uninitialize = export_of<UninitializePluginFn>(dll_, "UninitializePlugin");
  exports_.initialize_logger = export_of<InitializeLoggerFn>(dll_, "InitializeLogger");
  exports_.initialize_config = export_of<InitializeConfigFn>(dll_, "InitializeConfig");

  fill_unexpected(Record::host_app, app_);
  app_.slot[host_app::register_filter_plugin] = as_slot(&register_filter_plugin);
  app_.slot[host_app::register_window_client] = as_slot(&register_window_client);
  app_.slot[host_app::create_edit_handle] = as_slot(&create_edit_handle);
  app_.slot[host_app::register_project_load_handler] = as_slot(&register_project_load_handler);
  app_.slot[host_app::register_project_save_handler] = as_slot(&register_project_save_handler);
  app_.slot[host_app::register_script_module_name] = as_slot(&register_script_module_name);

  fill_unexpected(Record::edit_handle, edit_);
  edit_.slot[edit_handle::call_edit_section] = as_slot(&call_edit_section);
  edit_.slot[edit_handle::get_host_app_window] = as_slot(&get_host_app_window);

  fill_unexpected(Record::edit_section, section_);
  section_.slot[edit_section::info] = &edit_info;
  section_.slot[edit_section::find_object] = as_slot(&find_object);
  section_.slot[edit_section::count_object_effect] = as_slot(&count_object_effect);
  section_.slot[edit_section::get_object_layer_frame] = as_slot(&get_object_layer_frame);
  section_.slot[edit_section::set_object_item_value] = as_slot(&set_object_item_value);
  section_.slot[edit_section::find_effect] = as_slot(&find_effect);
  section_.slot[edit_section::get_effect_data_value] = as_slot(&get_effect_data_value);
  section_.slot[edit_section::set_effect_data_value] = as_slot(&set_effect_data_value);
  section_.slot[edit_section::set_edited_state] = as_slot(&set_edited_state);
  edit_info.width = 1920;
  edit_info.height = 1080;
  edit_info.rate = 30;
  edit_info.scale = 1;
  edit_info.sample_rate = 48000;

  // A module function sees a read-only section: none of its functions is expected.
  static EditSection read_only;
  fill_unexpected(Record::edit_section, read_only);
  read_only.slot[edit_section::info] = &edit_info;
  set_module_edit_section(&read_only);

  fill_unexpected(Record::log, log_);
  for (int i = 0; i < kLogSlots; ++i) log_.slot[i] = as_slot(&log_message);
  fill_unexpected(Record::config, config_);
  static const wchar_t app_data[] = L"C:\\ProgramData\\host-app-data";
  config_.slot[0] = const_cast<wchar_t*>(app_data);
  config_.slot[1] = as_slot(&translate);
  return true;
}

void FakeHost::unload() {
  if (frame_) DestroyWindow(frame_);
  if (courier_) DestroyWindow(courier_);
  frame_ = courier_ = nullptr;
  pump();
  // Left alive, the window would keep a procedure in the unloaded code.
  if (reg_.window && IsWindow(reg_.window))
    report_misuse("the module's window outlives UninitializePlugin and the host's frame");
  if (dll_) FreeLibrary(dll_);
  dll_ = nullptr;
}

void FakeHost::initialize_logger_and_config() {
  if (exports_.initialize_logger) exports_.initialize_logger(&log_);
  if (exports_.initialize_config) exports_.initialize_config(&config_);
}

bool FakeHost::initialize(DWORD version) { return !exports_.initialize || exports_.initialize(version); }

void FakeHost::update_bounds() {
  // Edit-information bounds the timeline gives (the module walks layers 0..layer_max).
  for (const TimelineObject& o : timeline_) {
    if (o.layer > edit_info.layer_max) edit_info.layer_max = o.layer;
    if (o.end > edit_info.frame_max) edit_info.frame_max = o.end;
  }
}

void FakeHost::register_plugin() {
  update_bounds();
  in_register = true;
  exports_.register_plugin(&app_);
  in_register = false;
}

bool FakeHost::start(ProjectStore& project) {
  initialize_logger_and_config();
  if (!initialize()) {
    std::printf("InitializePlugin refused host version %lu\n", kHostVersion);
    return false;
  }
  register_plugin();
  project_load(project);
  if (!reg_.window || !reg_.module) {
    std::printf("the module registered no window or no script module\n");
    return false;
  }
  return true;
}

void FakeHost::finish(ProjectStore& project) {
  project_save(project);
  uninitialize();
  unload();
}

void FakeHost::uninitialize() {
  if (exports_.uninitialize) exports_.uninitialize();
}

void FakeHost::project_load(ProjectStore& store) {
  if (!reg_.load) return;
  ProjectSession session(store);
  reg_.load(session.file());
}

void FakeHost::project_save(ProjectStore& store) {
  if (!reg_.save) return;
  ProjectSession session(store);
  reg_.save(session.file());
}

bool FakeHost::use_language_file(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::lock_guard<std::mutex> lock(translate_mutex);
  translations_.clear();
  bool ours = false, found = false;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      ours = line == "[qiro_tonecurve.aux2]";
      found = found || ours;
      continue;
    }
    const std::size_t eq = line.find('=');
    if (ours && eq != std::string::npos) translations_[qiro::to_utf16(line.substr(0, eq))] = qiro::to_utf16(line.substr(eq + 1));
  }
  return found;
}

std::wstring FakeHost::translation_of(const std::wstring& text) const {
  std::lock_guard<std::mutex> lock(translate_mutex);
  auto it = translations_.find(text);
  return it == translations_.end() ? text : it->second;
}

std::vector<std::wstring> FakeHost::untranslated() const {
  std::lock_guard<std::mutex> lock(translate_mutex);
  return untranslated_;
}

std::string FakeHost::module_name_utf8() const { return utf8(reg_.module_name.c_str()); }

ModuleRegistry FakeHost::modules() const {
  ModuleRegistry m;
  if (reg_.module) m[module_name_utf8()] = reg_.module;
  return m;
}

void FakeHost::dock(int width, int height) {
  HWND w = reg_.window;
  LONG_PTR style = GetWindowLongPtrW(w, GWL_STYLE);
  SetWindowLongPtrW(w, GWL_STYLE, (style | WS_CHILD) & ~static_cast<LONG_PTR>(WS_POPUP));
  SetParent(w, frame_);
  SetWindowPos(w, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  pump();
}

void FakeHost::resize(int width, int height) {
  SetWindowPos(reg_.window, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
  pump();
}

void FakeHost::pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void FakeHost::wait_pumping(HANDLE handle) {
  while (MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) pump();
}

void FakeHost::on_other_thread(const std::function<void()>& work) {
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](void* w) -> DWORD {
        (*static_cast<const std::function<void()>*>(w))();
        return 0;
      },
      const_cast<std::function<void()>*>(&work), 0, nullptr);
  wait_pumping(thread);
  CloseHandle(thread);
}

void FakeHost::on_main_thread(const std::function<void()>& work) {
  SendMessageW(courier_, kRunWork, 0, reinterpret_cast<LPARAM>(&work));
}

}  // namespace host2
