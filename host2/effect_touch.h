// The host has no call that makes it render again. What it does render again
// is an object whose item changed in an edit section; so our effects carry
// an item of their own, "再描画", that only this module writes. In one edit
// section per stroke every object with one of our effects gets a new value
// there, and the project is marked as changed (its curves are saved with it).
#ifndef QIRO_HOST2_EFFECT_TOUCH_H
#define QIRO_HOST2_EFFECT_TOUCH_H

#include "host2/sdk_records.h"

namespace qiro::host2 {

// The item the effects carry for this, and the effects' names.
extern const wchar_t* const REDRAW_ITEM;
extern const wchar_t* const EFFECT_NAMES[3];

// The edit-section callback: marks the project edited and writes `revision`
// into the redraw item of each of our effects on every object. Returns how
// many items it wrote.
int touch_effects(EditSection* edit, unsigned revision);

}  // namespace qiro::host2

#endif
