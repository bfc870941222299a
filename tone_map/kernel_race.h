// Which of two kernels that give the same bytes is faster on this core now.
// The AVX2 hybrid feeds the integer pipes beside the vector ones; when
// another thread shares the core's pipes (a second hardware thread, another
// guest's), the plain AVX2 kernel is often faster instead, and which case
// holds changes every few seconds. So each call of a size class runs the one
// whose recent calls took less time per pixel, and one call in
// RACE_RETRY_PERIOD runs the other, to notice when the lead changes. In
// the Lua benchmark on an AMD Zen 3 guest this kept within 7% (mostly 1-5%)
// of the faster kernel of each moment, where either kernel alone fell
// behind by up to 22% (README.md).
//
// Lock-free, with relaxed atomics: calls from several threads at once only
// blur the figures, and either choice gives the same bytes.
#ifndef QIRO_TONE_MAP_KERNEL_RACE_H
#define QIRO_TONE_MAP_KERNEL_RACE_H

#include <atomic>
#include <cstdint>

namespace qiro {

// Size classes: pixel counts with the same highest bit.
constexpr unsigned RACE_SIZE_CLASSES = 32;
// How a call's planes are told apart: four planes, or fewer.
constexpr unsigned RACE_PLANE_CLASSES = 2;
constexpr std::uint32_t RACE_RETRY_PERIOD = 8;
// The leader's new figure moves its running figure 1/2^RACE_WEIGHT_SHIFT of
// the way, so that one slow call does not hand over the lead.
constexpr unsigned RACE_WEIGHT_SHIFT = 1;

class KernelRace {
 public:
  // 0 or 1: the kernel to run for `count` pixels (never 0) with these
  // planes. A kernel never timed for the class runs first.
  unsigned pick(std::uint32_t count, bool all_planes);
  // What a call of `which` took, in any clock's ticks.
  void record(std::uint32_t count, bool all_planes, unsigned which, std::uint64_t ticks);

 private:
  struct Entry {
    // Ticks per 256 pixels, running; 0: never timed.
    std::atomic<std::uint32_t> cost[2];
    std::atomic<std::uint32_t> calls;
  };
  Entry& entry(std::uint32_t count, bool all_planes);
  Entry table_[RACE_SIZE_CLASSES][RACE_PLANE_CLASSES] = {};
};

}  // namespace qiro

#endif
