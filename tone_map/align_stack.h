// QIRO_ALIGN_STACK marks the entry points of the vector kernels.
#ifndef QIRO_TONE_MAP_ALIGN_STACK_H
#define QIRO_TONE_MAP_ALIGN_STACK_H

#if defined(__i386__)
// GCC assumes a 16-byte aligned stack on entry where 32-bit Windows promises
// only 4 bytes; realign on entry so that no vector spill can fault.
#define QIRO_ALIGN_STACK __attribute__((force_align_arg_pointer))
#else
#define QIRO_ALIGN_STACK
#endif

#endif
