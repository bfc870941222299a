// Our declarations of the host's filter-effect records, written from its
// published facts. Item records begin with their type's name and the item's
// name; the host writes each item's value before every processing call.
// Like sdk_records.h they build natively too, for the tests.
#ifndef QIRO_HOST2_FILTER_RECORDS_H
#define QIRO_HOST2_FILTER_RECORDS_H

#include <cstdint>

#include "host2/sdk_records.h"

namespace qiro::host2 {

struct FilterItemTrack {
  LPCWSTR type;  // L"track2"
  LPCWSTR name;
  double value;
  double s, e, step;
  LPCWSTR zero_display;
  double slider_ratio;
};

struct FilterItemCheck {
  LPCWSTR type;  // L"check"
  LPCWSTR name;
  bool value;
};

struct FilterItemChoice {
  LPCWSTR name;  // null ends the list
  int value;
};

struct FilterItemSelect {
  LPCWSTR type;  // L"select"
  LPCWSTR name;
  int value;
  FilterItemChoice* list;
};

struct FilterItemGroup {
  LPCWSTR type;  // L"group"; an empty name ends the group
  LPCWSTR name;
  bool default_visible;
};

// Never shown; the host points `value` at the effect's own bytes.
struct FilterItemData {
  LPCWSTR type;  // L"data"
  LPCWSTR name;
  void* value;
  int size;
  std::uint32_t default_value;
};

inline constexpr wchar_t ITEM_TRACK[] = L"track2";
inline constexpr wchar_t ITEM_CHECK[] = L"check";
inline constexpr wchar_t ITEM_SELECT[] = L"select";
inline constexpr wchar_t ITEM_GROUP[] = L"group";
inline constexpr wchar_t ITEM_DATA[] = L"data";

// Straight (not premultiplied) 8-bit R, G, B, A, as the host converts them.
struct PixelRgba {
  std::uint8_t r, g, b, a;
};

// Only the leading fields we read; the host's record is longer.
struct ObjectInfo {
  std::int64_t id;
  int frame, frame_total;
  double time, time_total;
  int width, height;  // the picture's size
};

struct FilterProcVideo {
  const void* scene;                                                  // [0]
  const ObjectInfo* object;                                           // [1]
  void (*get_image_data)(PixelRgba* buffer);                          // [2] width * height pixels
  void (*set_image_data)(const PixelRgba* buffer, int width, int height);  // [3]
  // The rest of the host's record (drawing, shaders, resources) is not read.
};

struct FilterPluginTable {
  int flag;
  LPCWSTR name;
  LPCWSTR label;
  LPCWSTR information;
  void** items;  // item records, null-terminated
  bool (*func_proc_video)(FilterProcVideo* video);  // false stops the filters after it
  bool (*func_proc_audio)(void* audio);
  void* (*func_create)(std::int64_t effect_id);
  void (*func_destroy)(std::int64_t effect_id, void* userdata);
};
constexpr int FILTER_FLAG_VIDEO = 1;
constexpr int FILTER_FLAG_FILTER_OBJECT = 8;

}  // namespace qiro::host2

#endif
