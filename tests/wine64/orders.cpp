// The other orders of calls the SDK allows (it fixes only that the logger
// and config exports come first): each order in a process of its own, the
// window drawn on and the project saved and loaded wherever it falls.
#include <memory>

#include "tests/wine64/cases.h"
#include "tests/wine64/unexpected_slots.h"

namespace host2 {

namespace {

// The project handlers' thread is not documented: *_elsewhere runs them on another.
enum class Step { initialize, register_plugin, load_new, load_saved, dock, draw, save, destroy_window, uninitialize,
                  save_elsewhere, load_saved_elsewhere };

struct Order {
  const char* name;
  std::vector<Step> steps;
};

using S = Step;
const Order kOrders[] = {
    {"register-before-initialize",
     {S::register_plugin, S::initialize, S::load_new, S::dock, S::draw, S::save, S::uninitialize,
      S::destroy_window}},
    {"dock-before-project-load",
     {S::initialize, S::register_plugin, S::dock, S::draw, S::load_new, S::draw, S::save, S::load_saved,
      S::uninitialize, S::destroy_window}},
    {"no-project-load",
     {S::initialize, S::register_plugin, S::dock, S::draw, S::save, S::uninitialize, S::destroy_window}},
    {"window-destroyed-before-uninitialize",
     {S::initialize, S::register_plugin, S::load_new, S::dock, S::draw, S::save, S::destroy_window,
      S::uninitialize}},
    {"project-loaded-twice",
     {S::initialize, S::register_plugin, S::load_new, S::load_new, S::dock, S::draw, S::save, S::load_saved,
      S::load_saved, S::uninitialize, S::destroy_window}},
    {"never-docked", {S::initialize, S::register_plugin, S::load_new, S::save, S::uninitialize, S::destroy_window}},
    {"project-handlers-on-another-thread",
     {S::initialize, S::register_plugin, S::load_new, S::dock, S::draw, S::save_elsewhere, S::load_new,
      S::load_saved_elsewhere, S::draw, S::uninitialize, S::destroy_window}},
};

constexpr int kCurve = 9;
const Order* running = nullptr;

Curve level_200() {
  Curve c;
  c.fill(200);
  return c;
}

void run_steps() {
  std::unique_ptr<ModuleClient> client;
  ProjectStore saved;
  bool drawn_when_saved = false, drawn = false;
  auto curve_now = [&] { return client->curve(kCurve); };
  for (Step step : running->steps) {
    switch (step) {
      case S::initialize:
        host().initialize_logger_and_config();
        CHECK(host().initialize());
        break;
      case S::register_plugin:
        host().register_plugin();
        CHECK(host().registered().window && host().registered().module);
        if (!host().registered().module) return;
        client = std::make_unique<ModuleClient>(host().registered().module);
        break;
      case S::load_new: {
        ProjectStore fresh;
        host().project_load(fresh);
        drawn = false;
        CHECK_MSG(curve_difference(curve_now(), identity_curve()));
        break;
      }
      case S::load_saved:
      case S::load_saved_elsewhere:
        if (step == S::load_saved) host().project_load(saved);
        else host().on_other_thread([&] { host().project_load(saved); });
        drawn = drawn_when_saved;
        CHECK_MSG(curve_difference(curve_now(), drawn ? level_200() : identity_curve()));
        break;
      case S::dock:
        host().dock(700, 560);
        break;
      case S::draw:
        reset_curve(kCurve);
        window().line(0, 55, 255, 55);
        drawn = true;
        CHECK_MSG(curve_difference(curve_now(), level_200()));
        break;
      case S::save:
      case S::save_elsewhere:
        saved = ProjectStore{};
        if (step == S::save) host().project_save(saved);
        else host().on_other_thread([&] { host().project_save(saved); });
        drawn_when_saved = drawn;
        break;
      case S::destroy_window:
        DestroyWindow(host().frame());
        host().pump();
        break;
      case S::uninitialize:
        client.reset();
        host().uninitialize();
        break;
    }
    check_no_misuse();
  }
}

}  // namespace

int run_order(const std::string& name, const std::wstring& module_path) {
  for (const Order& o : kOrders)
    if (name == o.name) running = &o;
  if (!running) {
    std::printf("no order named %s\n", name.c_str());
    return 2;
  }
  if (!host().load(module_path)) return 1;
  standin::run_case(running->name, run_steps);
  host().unload();
  standin::run_case("unload", check_no_misuse);
  return standin::finish();
}

int run_every_order(const std::wstring& module_path) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring command_line =
      L"\"" + std::wstring(self) + L"\" \"" + module_path + L"\" \"" + effects_folder() + L"\"";
  int failed = 0;
  for (const Order& o : kOrders) {
    std::wstring line = command_line + L" --order ";
    for (const char* c = o.name; *c; ++c) line += static_cast<wchar_t>(*c);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    DWORD code = 1;
    if (CreateProcessW(self, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
      WaitForSingleObject(pi.hProcess, INFINITE);
      GetExitCodeProcess(pi.hProcess, &code);
      CloseHandle(pi.hThread);
      CloseHandle(pi.hProcess);
    }
    std::printf("%s order %s\n", code == 0 ? "PASS" : "FAIL", o.name);
    failed += code != 0;
  }
  std::printf("%d orders passed, %d failed\n", static_cast<int>(std::size(kOrders)) - failed, failed);
  return failed ? 1 : 0;
}

}  // namespace host2
