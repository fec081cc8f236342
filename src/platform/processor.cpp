#include "platform/processor.h"

#if defined(__x86_64__) || defined(__i386__)
// The C library's header is written for C; its _Bool is C++'s bool.
#define _Bool bool  // NOLINT(bugprone-reserved-identifier)
#include <sys/platform/x86.h>
#undef _Bool
#endif

namespace platform {

// The C library has asked the processor already, while the program was
// loaded; asking it again (CPUID) costs a virtual machine an exit to its
// host each time.
#if defined(__x86_64__) || defined(__i386__)
bool processor_has_avx2() { return CPU_FEATURE_ACTIVE(AVX2); }
bool processor_has_avx512bw() { return CPU_FEATURE_ACTIVE(AVX512BW); }
#else
bool processor_has_avx2() { return false; }
bool processor_has_avx512bw() { return false; }
#endif

}  // namespace platform
