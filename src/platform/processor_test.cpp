/*
 * Compares both processor queries with the compiler's own CPU test, on x86 builds only; elsewhere
 * no test is compiled.
 */
#include "platform/processor.h"

#include <gtest/gtest.h>

namespace {

#if defined(__x86_64__) || defined(__i386__)
TEST(Processor, Avx2IsWhatTheProcessorItselfSays) {
  EXPECT_EQ(platform::processor_has_avx2(), __builtin_cpu_supports("avx2") != 0);
}

TEST(Processor, Avx512BwIsWhatTheProcessorItselfSays) {
  EXPECT_EQ(platform::processor_has_avx512bw(), __builtin_cpu_supports("avx512bw") != 0);
}
#endif

}  // namespace
