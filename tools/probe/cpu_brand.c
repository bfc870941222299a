/* Prints the CPU's brand string as the code it is built as sees it. Built as
   32-bit and 64-bit code: where both start and print the same brand, the
   machine runs 32-bit code itself; an emulator that binfmt_misc starts for
   32-bit programs shows a brand of its own. */
#include <cpuid.h>
#include <stdio.h>
#include <string.h>

int main(void) {
  unsigned int regs[12];
  if (__get_cpuid_max(0x80000000u, 0) < 0x80000004u) {
    puts("cpu: (no brand string)");
    return 0;
  }
  for (unsigned int i = 0; i < 3; ++i)
    __get_cpuid(0x80000002u + i, &regs[4 * i], &regs[4 * i + 1], &regs[4 * i + 2], &regs[4 * i + 3]);
  char brand[sizeof regs + 1];
  memcpy(brand, regs, sizeof regs);
  brand[sizeof regs] = '\0';
  const char* start = brand;
  while (*start == ' ') ++start;
  printf("cpu: %s\n", start);
  return 0;
}
