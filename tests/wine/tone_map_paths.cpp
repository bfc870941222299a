// The 32-bit kernel under Wine (which runs the real CPU instructions): every
// kernel this CPU can run, and the dispatch, against the reference loop,
// with every subset of the curves the identity; and each kernel entered
// with the stack at every 4-byte offset, since 32-bit Windows promises only
// 4-byte stack alignment.
#include <cstdio>
#include <string>

#include "tests/support/tone_map_checks.h"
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

int failures = 0;

void report(const std::string& what, const std::string& diff) {
  if (diff.empty()) {
    std::printf("ok   %s\n", what.c_str());
  } else {
    std::printf("FAIL %s: %s\n", what.c_str(), diff.c_str());
    ++failures;
  }
}

void check_all(const std::string& name, const checks::MapFn& map) {
  report(name + " random buffers", checks::random_buffers(map));
  report(name + " every value", checks::every_value(map));
  report(name + " curves in pixels", checks::curves_in_pixels(map));
  for (unsigned identity_curves = 1; identity_curves < 16; ++identity_curves)
    report(name + " identity curves " + std::to_string(identity_curves),
           checks::random_buffers(map, identity_curves));
}

checks::MapFn forced(const Kernel& kernel) {
  return [&kernel](std::uint8_t* p, std::uint32_t n, const qiro::PixelCurves& c) {
    qiro::kernel_testing::map_pixels_with(kernel, p, n, c);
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
  for (const Kernel* kernel : qiro::kernel_testing::runnable_kernels()) check_all(kernel->name, forced(*kernel));
  check_all("dispatched", qiro::map_pixels);
  for (const Kernel* kernel : qiro::kernel_testing::runnable_kernels())
    for (unsigned offset = 0; offset < 64; offset += 4) {
      Run run{forced(*kernel), ""};
      call_at_stack_offset(random_buffers_entry, &run, offset);
      if (!run.diff.empty())
        report(std::string(kernel->name) + " at stack offset " + std::to_string(offset), run.diff);
    }
  std::printf("%s\n", failures ? "FAILED" : "all kernels match the reference");
  return failures ? 1 : 0;
}
