#include "tests/wine64/filter_driver.h"

#include <cstring>
#include <cwchar>

#include "tests/wine64/unexpected_slots.h"

namespace host2 {

namespace {

bool is(const ItemHead* item, const wchar_t* type) { return std::wcscmp(item->type, type) == 0; }
bool is_track(const ItemHead* item) { return is(item, L"track2") || is(item, L"track"); }

// The call in progress on this thread.
struct Current {
  ObjectImage* image = nullptr;
  FilterCall* call = nullptr;
};
thread_local Current current;

void get_image_data(PixelRgba* buffer) {
  ++current.call->gets;
  if (!buffer) return void(current.call->fault = "get_image_data without a buffer");
  std::memcpy(buffer, current.image->rgba.data(), current.image->rgba.size());
}

void set_image_data(const PixelRgba* buffer, int w, int h) {
  ++current.call->sets;
  // A filter object's picture keeps its size; an object's may change, but ours never does.
  if (w != current.image->w || h != current.image->h) return void(current.call->fault = "set_image_data resizes");
  if (!buffer) return void(current.call->fault = "set_image_data without data");
  std::memcpy(current.image->rgba.data(), buffer, current.image->rgba.size());
}

EditSection& read_only_section() {
  static EditSection section = [] {
    EditSection s;
    fill_unexpected(Record::edit_section, s);
    return s;
  }();
  return section;
}

}  // namespace

ItemValues item_values(const FilterPluginTable* table) {
  ItemValues values;
  for (void** p = table->items; *p; ++p) {
    auto* head = static_cast<ItemHead*>(*p);
    if (is_track(head)) values[head->name] = static_cast<TrackItem*>(*p)->value;
    if (is(head, L"check")) values[head->name] = static_cast<CheckItem*>(*p)->value ? 1 : 0;
  }
  return values;
}

std::vector<std::pair<std::wstring, std::wstring>> FilterDriver::items() const {
  std::vector<std::pair<std::wstring, std::wstring>> list;
  for (void** p = table_->items; *p; ++p) list.emplace_back(static_cast<ItemHead*>(*p)->type, static_cast<ItemHead*>(*p)->name);
  return list;
}

double FilterDriver::default_of(const std::wstring& name) const {
  auto it = defaults_.find(name);
  return it == defaults_.end() ? -1 : it->second;
}

void FilterDriver::set(const ItemValues& values) const {
  for (const auto& [name, v] : values)
    if (!defaults_.count(name)) report_misuse("a case sets an item the filter does not have");
  for (void** p = table_->items; *p; ++p) {
    auto* head = static_cast<ItemHead*>(*p);
    auto it = values.find(head->name);
    const double v = it != values.end() ? it->second : default_of(head->name);
    if (is_track(head)) static_cast<TrackItem*>(*p)->value = v;
    if (is(head, L"check")) static_cast<CheckItem*>(*p)->value = v != 0;
  }
}

FilterCall FilterDriver::call(ObjectImage& image, bool filter_object) const {
  FilterCall result;
  SceneInfo scene{1920, 1080, 30, 1, 48000};
  ObjectInfo object{};
  object.id = 1;
  object.frame_total = 300;
  object.width = image.w;
  object.height = image.h;
  object.effect_id = 2;
  object.flag = filter_object ? 1 : 0;
  object.num = 1;
  FilterProcVideo video;
  fill_unexpected(Record::filter_video, video);
  video.slot[filter_video::scene] = &scene;
  video.slot[filter_video::object] = &object;
  video.slot[filter_video::get_image_data] = as_slot(&get_image_data);
  video.slot[filter_video::set_image_data] = as_slot(&set_image_data);
  video.slot[filter_video::edit] = &read_only_section();
  current = {&image, &result};
  result.result = table_->func_proc_video(&video);
  current = {};
  return result;
}

}  // namespace host2
