// The 64-bit face's guard over the curve bank. The host may run script calls
// on render threads beside the window's thread, so every read of the bank
// that a script sees and every write to it happens under this lock: readers
// (script calls, painting, saving) share it, writers (the panel, the
// buttons, loading) hold it alone. Being a lock, it orders the plain bytes
// of the bank by the language's rules, where a sequence lock would race.
// Nothing that can call back into the host or the window runs under it.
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

}  // namespace qiro::host2

#endif
