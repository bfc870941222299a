#include "tone_map/kernel_race.h"

#include <bit>

namespace qiro {

namespace {

constexpr std::uint32_t NEVER_TIMED = 0;

// Ticks per 256 pixels, at least 1 (0 means never timed), at most 2^32 - 1.
std::uint32_t cost_of(std::uint32_t count, std::uint64_t ticks) {
  const std::uint64_t whole = ticks / count;  // count >= 1
  if (whole >= (std::uint64_t{UINT32_MAX} >> 8)) return UINT32_MAX;
  // Below 2^32: whole * 256 < 2^32 - 256, and the rest adds less than 256.
  const std::uint64_t per = whole * 256 + (ticks % count) * 256 / count;
  return per == 0 ? 1 : static_cast<std::uint32_t>(per);
}

}  // namespace

KernelRace::Entry& KernelRace::entry(std::uint32_t count, bool all_planes) {
  // count | 1: a count of 0 would have no highest bit.
  const unsigned size_class = static_cast<unsigned>(std::bit_width(count | 1u)) - 1;
  return table_[size_class][all_planes ? 0 : 1];
}

unsigned KernelRace::pick(std::uint32_t count, bool all_planes) {
  Entry& e = entry(count, all_planes);
  const std::uint32_t c0 = e.cost[0].load(std::memory_order_relaxed);
  const std::uint32_t c1 = e.cost[1].load(std::memory_order_relaxed);
  if (c0 == NEVER_TIMED) return 0;
  if (c1 == NEVER_TIMED) return 1;
  const unsigned leader = c1 < c0 ? 1 : 0;
  // Unsigned: the count wraps harmlessly.
  const std::uint32_t call = e.calls.fetch_add(1, std::memory_order_relaxed);
  return call % RACE_RETRY_PERIOD == RACE_RETRY_PERIOD - 1 ? 1 - leader : leader;
}

void KernelRace::record(std::uint32_t count, bool all_planes, unsigned which, std::uint64_t ticks) {
  Entry& e = entry(count, all_planes);
  std::atomic<std::uint32_t>& cost = e.cost[which & 1u];
  std::atomic<std::uint32_t>& rival = e.cost[(which & 1u) ^ 1u];
  const std::uint32_t now = cost_of(count, ticks);
  const std::uint32_t old = cost.load(std::memory_order_relaxed);
  // A retry's figure replaces the old one, up to RACE_RETRY_PERIOD calls
  // stale: the lead changes at the first retry that beats the leader.
  if (old == NEVER_TIMED || old > rival.load(std::memory_order_relaxed)) {
    cost.store(now, std::memory_order_relaxed);
    return;
  }
  // Signed, in 64 bits: the step may be negative. The result lies between
  // old and now, so it fits and is never 0.
  const std::int64_t step = (static_cast<std::int64_t>(now) - old) / (std::int64_t{1} << RACE_WEIGHT_SHIFT);
  cost.store(static_cast<std::uint32_t>(old + step), std::memory_order_relaxed);
}

}  // namespace qiro
