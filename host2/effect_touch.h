// The host has no call that makes it render again. What it does render again
// is an object whose item changed in an edit section; so our effects carry
// an item of their own, "再描画", that only this module writes: a hidden
// track in the .anm2 effects, a data item (never shown) in the filter
// effects. In one edit section per stroke every object with one of our
// effects gets a new value there, and the project is marked as changed (its
// curves are saved with it).
#ifndef QIRO_HOST2_EFFECT_TOUCH_H
#define QIRO_HOST2_EFFECT_TOUCH_H

#include <cstdint>

#include "host2/sdk_records.h"

namespace qiro::host2 {

// The item the effects carry for this, and the .anm2 effects' names.
inline constexpr wchar_t REDRAW_ITEM[] = L"再描画";
extern const wchar_t* const EFFECT_NAMES[3];

// The edit-section callback: marks the project edited, writes `revision`
// into the redraw item of each .anm2 effect of ours and a value other than
// the one it holds into each filter effect's, on every object. Returns how
// many items it wrote.
int touch_effects(EditSection* edit, unsigned revision);

}  // namespace qiro::host2

#endif
