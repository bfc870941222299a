// The 64-bit face's guard over the curve bank. The host may run script calls
// on render threads beside the window's thread, so every read of the bank
// that a script sees and every write to it happens under this lock: readers
// (script calls, painting, saving) share it, writers (the panel, the
// buttons, loading) hold it alone. Being a lock, it orders the plain bytes
// of the bank by the language's rules, where a sequence lock would race.
// Nothing that can call back into the host or the window runs under it.
//
// The writes below take the exclusive hold as an argument, so a write
// without it does not compile; host2's own sources see the bank's unguarded
// writers banned (bank_writes_banned.h, which the build puts first in each).
#ifndef QIRO_HOST2_BANK_GUARD_H
#define QIRO_HOST2_BANK_GUARD_H

#include <cstddef>
#include <cstdint>

namespace qiro::host2 {

class SharedBankAccess {
 public:
  SharedBankAccess();
  ~SharedBankAccess();
  SharedBankAccess(const SharedBankAccess&) = delete;
  SharedBankAccess& operator=(const SharedBankAccess&) = delete;
};

class ExclusiveBankAccess {
 public:
  ExclusiveBankAccess();
  ~ExclusiveBankAccess();
  ExclusiveBankAccess(const ExclusiveBankAccess&) = delete;
  ExclusiveBankAccess& operator=(const ExclusiveBankAccess&) = delete;
};

// True when any of the `size` bytes from `p` lies inside the bank.
bool overlaps_bank(const void* p, std::size_t size);

// A copy of curve `index` (0..50) taken under the shared lock.
void copy_curve(std::int32_t index, std::uint8_t* out);

// Curve `index` as it is now, read inside the exclusive hold (a reader that
// shares the lock copies it with copy_curve); null out of range.
const std::uint8_t* held_curve(const ExclusiveBankAccess&, std::int32_t index);

// The bank's writes. Indexes out of 0..50 change nothing.
void write_identity_bank(const ExclusiveBankAccess&);
void write_reset(const ExclusiveBankAccess&, std::int32_t index);
void write_reverse(const ExclusiveBankAccess&, std::int32_t index);  // flip left-right
void write_invert(const ExclusiveBankAccess&, std::int32_t index);   // flip up-down
// The first `count` entries of curve `index` (at most all 256).
void write_curve(const ExclusiveBankAccess&, std::int32_t index, const std::uint8_t* bytes, std::size_t count);
// A project's curves 1..50 (`size` bytes of the block, at most all of it),
// with curve 0 the identity.
void write_project(const ExclusiveBankAccess&, const void* block, std::int32_t size);

}  // namespace qiro::host2

#endif
