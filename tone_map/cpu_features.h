// What the CPU offers and the OS has enabled, for choosing a kernel at run
// time. Asked of the CPU on the first call only.
#ifndef QIRO_TONE_MAP_CPU_FEATURES_H
#define QIRO_TONE_MAP_CPU_FEATURES_H

namespace qiro {

// SSE, for its prefetch instructions (the 32-bit module's baseline has none).
bool cpu_has_sse();

// AVX-512 F, BW and VBMI instructions, with the OS saving the opmask and all
// ZMM registers (XCR0), so that the byte-permute kernel may run.
bool cpu_has_avx512vbmi();

}  // namespace qiro

#endif
