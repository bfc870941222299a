// The 32-bit kernel under Wine (which runs the real CPU instructions): every
// kernel this CPU can run (the others named as skipped, with what the CPU
// lacks), and the dispatch, against the reference loop,
// with every subset of the curves the identity; and each kernel entered
// with the stack at every 4-byte offset, since 32-bit Windows promises only
// 4-byte stack alignment.
#include <cstdio>
#include <string>

#include "tests/support/tone_map_checks/tone_map_checks.h"
#include "tests/wine/check/check.h"
#include "tone_map/testing/tone_map_testing.h"

// Calls fn(arg) with the stack pointer `offset` bytes below a 64-byte
// boundary before the argument is pushed.
extern "C" void call_at_stack_offset(void (*fn)(void*), void* arg, unsigned offset);
asm(R"(
  .text
  .globl _call_at_stack_offset
_call_at_stack_offset:
  pushl %ebp
  movl %esp, %ebp
  movl 8(%ebp), %eax
  movl 12(%ebp), %ecx
  movl 16(%ebp), %edx
  andl $-64, %esp
  subl %edx, %esp
  pushl %ecx
  call *%eax
  movl %ebp, %esp
  popl %ebp
  ret
)");

namespace {

using qiro::Kernel;
namespace checks = qiro::test_support;

// A comparison's difference as a failed check, named.
void check_same(const char* what, const std::string& diff) {
  CHECK_MSG(diff.empty() ? diff : std::string(what) + ": " + diff);
}

void check_all(const checks::MapFn& map) {
  check_same("random buffers", checks::random_buffers(map));
  check_same("every value", checks::every_value(map));
  check_same("curves in pixels", checks::curves_in_pixels(map));
  for (unsigned identity_curves = 1; identity_curves < 16; ++identity_curves)
    check_same(("identity curves " + std::to_string(identity_curves)).c_str(),
               checks::random_buffers(map, identity_curves));
}

checks::MapFn forced(const Kernel& kernel) {
  return [&kernel](std::uint8_t* p, std::uint32_t n, const qiro::PixelCurves& c) {
    CHECK(qiro::kernel_testing::map_pixels_with(kernel, p, n, c) == qiro::kernel_testing::Forced::mapped);
  };
}

struct Run {
  checks::MapFn map;
  std::string diff;
};

void random_buffers_entry(void* run) {
  Run* r = static_cast<Run*>(run);
  r->diff = checks::random_buffers(r->map);
}

}  // namespace

int main() {
  std::printf("dispatched kernel: %s\n", qiro::kernel_testing::dispatched_kernel().name);
  for (const Kernel& kernel : qiro::kernel_testing::kernel_table())
    if (!qiro::kernel_testing::kernel_runs_here(kernel))
      std::printf("SKIP %s: this CPU lacks %s\n", kernel.name, qiro::kernel_testing::missing_features(kernel).c_str());
  for (const Kernel* kernel : qiro::kernel_testing::runnable_kernels())
    standin::run_case(kernel->name, [kernel] { check_all(forced(*kernel)); });
  standin::run_case("dispatched", [] { check_all(qiro::map_pixels); });
  for (const Kernel* kernel : qiro::kernel_testing::runnable_kernels())
    standin::run_case(std::string(kernel->name) + " at every 4-byte stack offset", [kernel] {
      for (unsigned offset = 0; offset < 64; offset += 4) {
        Run run{forced(*kernel), ""};
        call_at_stack_offset(random_buffers_entry, &run, offset);
        check_same(("at stack offset " + std::to_string(offset)).c_str(), run.diff);
      }
    });
  return standin::finish();
}
