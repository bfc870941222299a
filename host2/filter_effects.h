// The curves as filter effects in the host's own list, doing what the three
// .anm2 effects do without a script: apply (a curve number for each of R, G,
// B and A), blend (two curves and a weight) and rotate (a curve and a
// shift). Each maps the object's picture through the bank in place, with the
// kernels set_tonecurve uses, so that for one 8-bit picture a filter and
// its .anm2 effect give the same bytes.
#ifndef QIRO_HOST2_FILTER_EFFECTS_H
#define QIRO_HOST2_FILTER_EFFECTS_H

#include <cstddef>
#include <cstdint>

#include "curves/curve_sizes.h"
#include "host2/filter_records.h"

namespace qiro::host2 {

enum class FilterEffect { apply, blend, rotate };
constexpr int FILTER_EFFECT_COUNT = 3;

// As projects save them, so they never change. Other than the .anm2 effects'
// names (saved projects name those too), and marked as ours for the host's
// list of every plug-in's effects.
inline constexpr const wchar_t* FILTER_NAMES[FILTER_EFFECT_COUNT] = {
    L"トーンカーブ適用(qiro)", L"トーンカーブ混合(qiro)", L"トーンカーブ回転(qiro)"};
// The three under one heading of their own, named like the window.
inline constexpr wchar_t FILTER_LABEL[] = L"トーンカーブ";

// The registered table: video, on objects and as filter objects. Static.
FilterPluginTable* filter_table(FilterEffect which);

// The four curves (R, G, B, A) the filter's present item values select,
// copied from the bank in one shared hold.
void filter_curves(FilterEffect which, std::uint8_t out[4][CURVE_SIZE]);

// Where a processing call gets the picture's copy from.
struct PictureMemory {
  void* (*allocate)(std::size_t bytes);  // null when it cannot
  void (*release)(void* buffer);
};
extern const PictureMemory HEAP_MEMORY;

// One processing call. A picture of no pixels is left alone; so is one whose
// copy cannot be had, which the host's log is told of once. True always:
// false would stop the filters after this one.
bool process_video(FilterEffect which, FilterProcVideo* video, const PictureMemory& memory);

}  // namespace qiro::host2

#endif
