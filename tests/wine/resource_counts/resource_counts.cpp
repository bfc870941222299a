#include "tests/wine/resource_counts/resource_counts.h"

#include <windows.h>
#include <winternl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace standin {

namespace {

// SYSTEM_HANDLE_INFORMATION_EX and its entries, as NtQuerySystemInformation
// fills them for information class 64.
struct HandleEntryEx {
  void* object;
  ULONG_PTR process_id;
  ULONG_PTR handle;
  ULONG access;
  USHORT backtrace_index;
  USHORT type_index;
  ULONG attributes;
  ULONG reserved;
};
struct HandleListEx {
  ULONG_PTR count;
  ULONG_PTR reserved;
  HandleEntryEx entries[1];
};
constexpr ULONG SYSTEM_EXTENDED_HANDLE_INFORMATION = 64;
constexpr LONG STATUS_INFO_LENGTH_MISMATCH = static_cast<LONG>(0xC0000004);
using QuerySystemInformation = LONG(NTAPI*)(ULONG, void*, ULONG, ULONG*);

bool system_handle_count(DWORD* n) {
  *n = 0xFFFFFFFF;  // the value a counter that does not answer leaves behind
  return GetProcessHandleCount(GetCurrentProcess(), n) && *n != 0xFFFFFFFF && *n != 0;
}

bool system_gui_count(DWORD kind, DWORD* n) {
  *n = GetGuiResources(GetCurrentProcess(), kind);
  return *n != 0;  // a process with windows always uses some
}

long listed_handles(std::vector<unsigned long>* values) {
  static const auto query = reinterpret_cast<QuerySystemInformation>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return -1;
  std::vector<unsigned char> buf(1 << 16);
  for (;;) {
    ULONG needed = 0;
    const LONG status = query(SYSTEM_EXTENDED_HANDLE_INFORMATION, buf.data(), static_cast<ULONG>(buf.size()), &needed);
    if (status == STATUS_INFO_LENGTH_MISMATCH && buf.size() < (64u << 20)) {
      buf.resize(buf.size() * 2);
      continue;
    }
    if (status != 0) return -1;
    break;
  }
  const auto* list = reinterpret_cast<const HandleListEx*>(buf.data());
  const ULONG_PTR self = GetCurrentProcessId();
  values->clear();
  for (ULONG_PTR i = 0; i < list->count; ++i)
    if (list->entries[i].process_id == self) values->push_back(static_cast<unsigned long>(list->entries[i].handle));
  return static_cast<long>(values->size());
}

// Creates objects until the system refuses one, then frees them all.
template <typename Make, typename Free>
long room(Make make, Free free_one) {
  constexpr size_t LIMIT = 1 << 20;  // far above any table these systems keep
  std::vector<decltype(make())> made;
  made.reserve(70000);
  while (made.size() < LIMIT) {
    auto h = make();
    if (!h) break;
    made.push_back(h);
  }
  for (auto h : made) free_one(h);
  return made.size() < LIMIT ? static_cast<long>(made.size()) : -1;
}

long gdi_room() {
  return room([] { return CreatePen(PS_SOLID, 1, RGB(0, 0, 0)); }, [](HPEN p) { DeleteObject(p); });
}

long user_room() {
  return room([] { return CreateMenu(); }, [](HMENU m) { DestroyMenu(m); });
}

// The process's counter, or else (this Wine leaves it 0) the committed
// private regions of its address space, summed.
long long private_bytes() {
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  if (K32GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                              sizeof memory) && memory.PrivateUsage != 0)
    return static_cast<long long>(memory.PrivateUsage);
  long long sum = 0;
  MEMORY_BASIC_INFORMATION region;
  for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
       at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) sum += static_cast<long long>(region.RegionSize);
  }
  return sum;
}

}  // namespace

ResourceCounts read_counts() {
  ResourceCounts c;
  DWORD n = 0;
  if (system_handle_count(&n)) c.handles.value = static_cast<long>(n);
  else c.handles.value = listed_handles(&c.handle_values);
  if (system_gui_count(GR_GDIOBJECTS, &n)) c.gdi.value = static_cast<long>(n);
  else c.gdi = {gdi_room(), true};
  if (system_gui_count(GR_USEROBJECTS, &n)) c.user.value = static_cast<long>(n);
  else c.user = {user_room(), true};
  c.private_bytes = private_bytes();
  return c;
}

long growth(const Count& before, const Count& after) {
  return before.room ? before.value - after.value : after.value - before.value;
}

std::string text(const ResourceCounts& c) {
  auto one = [](const char* name, const Count& n) {
    return std::string(name) + " " + std::to_string(n.value) + (n.room ? " free" : "");
  };
  return one("handles", c.handles) + ", " + one("GDI", c.gdi) + ", " + one("USER", c.user) + ", private " +
         std::to_string(c.private_bytes / 1024) + " KiB";
}

std::string new_handles(const ResourceCounts& before, const ResourceCounts& after) {
  using QueryObject = LONG(NTAPI*)(HANDLE, ULONG, void*, ULONG, ULONG*);
  static const auto query = reinterpret_cast<QueryObject>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryObject")));
  constexpr ULONG OBJECT_TYPE_INFORMATION = 2;
  std::string out;
  int listed = 0, more = 0;
  for (unsigned long h : after.handle_values) {
    if (std::find(before.handle_values.begin(), before.handle_values.end(), h) != before.handle_values.end())
      continue;
    if (++listed > 30) {
      ++more;
      continue;
    }
    // The type's name is a UNICODE_STRING at the start of the answer.
    alignas(8) unsigned char info[1024] = {};
    std::string type = "?";
    if (query && query(reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(h)), OBJECT_TYPE_INFORMATION, info,
                       sizeof info, nullptr) == 0) {
      const auto* name = reinterpret_cast<const UNICODE_STRING*>(info);
      type.clear();
      for (USHORT i = 0; name->Buffer && i < name->Length / 2; ++i) type += static_cast<char>(name->Buffer[i]);
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%#lx %s", out.empty() ? "" : ", ", h, type.c_str());
    out += buf;
  }
  if (more) out += " and " + std::to_string(more) + " more";
  return out;
}

std::string system_counters_note() {
  DWORD n = 0;
  std::string out = "GetProcessHandleCount: ";
  out += system_handle_count(&n) ? std::to_string(n) : std::string("no answer, using the handle list");
  for (DWORD kind : {GR_GDIOBJECTS, GR_USEROBJECTS}) {
    SetLastError(0);
    out += kind == GR_GDIOBJECTS ? "; GetGuiResources GDI: " : "; USER: ";
    if (system_gui_count(kind, &n)) {
      out += std::to_string(n);
    } else {
      out += "no answer (error " + std::to_string(GetLastError()) + "), using free room";
    }
  }
  return out;
}

}  // namespace standin
