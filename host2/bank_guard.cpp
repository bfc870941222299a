#include "host2/bank_guard.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <shared_mutex>
#endif

#include "curves/curve_bank.h"

namespace qiro::host2 {

namespace {
// A slim reader/writer lock on Windows: it needs no set-up, and the C++
// runtime's mutexes would bring the pthread layer into the module.
#ifdef _WIN32
SRWLOCK bank_lock = SRWLOCK_INIT;
void lock_shared() { AcquireSRWLockShared(&bank_lock); }
void unlock_shared() { ReleaseSRWLockShared(&bank_lock); }
void lock_exclusive() { AcquireSRWLockExclusive(&bank_lock); }
void unlock_exclusive() { ReleaseSRWLockExclusive(&bank_lock); }
#else
std::shared_mutex bank_lock;
void lock_shared() { bank_lock.lock_shared(); }
void unlock_shared() { bank_lock.unlock_shared(); }
void lock_exclusive() { bank_lock.lock(); }
void unlock_exclusive() { bank_lock.unlock(); }
#endif
}  // namespace

SharedBankAccess::SharedBankAccess() { lock_shared(); }
SharedBankAccess::~SharedBankAccess() { unlock_shared(); }
ExclusiveBankAccess::ExclusiveBankAccess() { lock_exclusive(); }
ExclusiveBankAccess::~ExclusiveBankAccess() { unlock_exclusive(); }

bool overlaps_bank(const void* p, std::size_t size) {
  // Addresses as integers: comparing pointers into different objects is unspecified.
  const auto first = reinterpret_cast<std::uintptr_t>(p);
  const auto bank = reinterpret_cast<std::uintptr_t>(&curve_bank);
  return size > 0 && first < bank + sizeof(CurveBank) && (first >= bank || bank - first < size);
}

void copy_curve(std::int32_t index, std::uint8_t* out) {
  const std::uint8_t* curve = curve_data(index);
  if (!curve) return;
  SharedBankAccess shared;
  std::memcpy(out, curve, CURVE_SIZE);
}

const std::uint8_t* held_curve(const ExclusiveBankAccess&, std::int32_t index) { return curve_data(index); }

void write_identity_bank(const ExclusiveBankAccess&) { reset_all_curves(); }
void write_reset(const ExclusiveBankAccess&, std::int32_t index) { reset_curve(index); }
void write_reverse(const ExclusiveBankAccess&, std::int32_t index) { reverse_curve(index); }
void write_invert(const ExclusiveBankAccess&, std::int32_t index) { invert_curve(index); }

void write_curve(const ExclusiveBankAccess&, std::int32_t index, const std::uint8_t* bytes, std::size_t count) {
  std::uint8_t* curve = curve_data(index);
  if (!curve || !bytes) return;
  std::memcpy(curve, bytes, count < CURVE_SIZE ? count : CURVE_SIZE);
}

void write_project(const ExclusiveBankAccess&, const void* block, std::int32_t size) {
  reset_curve(0);
  import_project(block, size);
}

}  // namespace qiro::host2
