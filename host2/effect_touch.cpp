#include "host2/effect_touch.h"

#include <cstdint>
#include <string>

#include "host2/filter_effects.h"

namespace qiro::host2 {

const wchar_t* const EFFECT_NAMES[3] = {L"トーンカーブ適用", L"トーンカーブ混合", L"トーンカーブ回転"};

namespace {

// An effect file's effects may be named alone or with the file's name after
// an '@', as the 32-bit host lists them; whichever the host uses is found.
const wchar_t* const FILE_SUFFIX = L"@qiro_tonecurve";

// The n-th effect of one name is addressed as "name:n".
std::wstring nth(const std::wstring& name, int i) { return i == 0 ? name : name + L":" + std::to_wstring(i); }

// The filter's redraw data is a counter: the next value always differs from
// the one held, whatever wrote that (an older session, an undo).
bool touch_filter(EditSection* edit, EffectHandle effect) {
  std::uint32_t count = 0;
  if (edit->get_effect_data_value(effect, REDRAW_ITEM, &count, sizeof count) != sizeof count) count = 0;
  ++count;
  return edit->set_effect_data_value(effect, REDRAW_ITEM, &count, sizeof count);
}

int touch_object(EditSection* edit, ObjectHandle object, const std::string& value) {
  int written = 0;
  const bool filters = edit->find_effect && edit->get_effect_data_value && edit->set_effect_data_value;
  for (const wchar_t* name : FILTER_NAMES) {
    const int count = filters ? edit->count_object_effect(object, name) : 0;
    for (int i = 0; i < count; ++i) {
      EffectHandle effect = edit->find_effect(object, nth(name, i).c_str());
      if (effect && touch_filter(edit, effect)) ++written;
    }
  }
  for (const wchar_t* base : EFFECT_NAMES) {
    for (const std::wstring& name : {std::wstring(base), std::wstring(base) + FILE_SUFFIX}) {
      const int count = edit->count_object_effect(object, name.c_str());
      for (int i = 0; i < count; ++i) {
        if (edit->set_object_item_value(object, nth(name, i).c_str(), REDRAW_ITEM, value.c_str())) ++written;
      }
    }
  }
  return written;
}

}  // namespace

int touch_effects(EditSection* edit, unsigned revision) {
  if (!edit) return 0;
  if (edit->set_edited_state) edit->set_edited_state();
  if (!edit->info || !edit->find_object || !edit->count_object_effect || !edit->get_object_layer_frame ||
      !edit->set_object_item_value)
    return 0;
  const std::string value = std::to_string(revision);
  int written = 0;
  for (int layer = 0; layer <= edit->info->layer_max; ++layer) {
    int frame = 0;
    while (ObjectHandle object = edit->find_object(layer, frame)) {
      written += touch_object(edit, object, value);
      const ObjectLayerFrame place = edit->get_object_layer_frame(object);
      // Objects lie in frame order on a layer; a place that does not move on
      // ends the walk rather than looping.
      if (place.end < frame || place.end == INT32_MAX) break;
      frame = place.end + 1;
    }
  }
  return written;
}

}  // namespace qiro::host2
