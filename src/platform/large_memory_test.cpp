#include "platform/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <vector>

namespace {

// Blocks below, at and past a huge page lie on the boundary asked for and
// hold every byte written to them, and a vector in such memory grows and
// keeps its elements as any other.
TEST(LargeMemory, BlocksOfEverySizeHoldTheirBytes) {
  constexpr size_t kHuge = size_t{2} << 20;
  for (size_t alignment : {size_t{8}, size_t{32}, size_t{64}}) {
    for (size_t bytes : {size_t{1}, size_t{4096}, kHuge - 1, kHuge, kHuge + 1, 5 * kHuge + 3}) {
      auto* block = static_cast<uint8_t*>(platform::allocate_large(bytes, alignment));
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u) << bytes << " bytes";
      for (size_t i = 0; i < bytes; ++i) block[i] = static_cast<uint8_t>(i * 7);
      size_t wrong = 0;
      for (size_t i = 0; i < bytes; ++i) wrong += block[i] != static_cast<uint8_t>(i * 7);
      EXPECT_EQ(wrong, 0u) << bytes << " bytes";
      platform::release_large(block, bytes, alignment);
    }
  }
  std::vector<uint32_t, platform::LargeAllocator<uint32_t>> values;
  for (uint32_t i = 0; i < 1'000'000; ++i) values.push_back(i);
  EXPECT_EQ(values[999'999], 999'999u);
  EXPECT_EQ(values[1234], 1234u);
}

TEST(LargeMemory, ACountPastTheAddressSpaceIsOutOfMemory) {
  platform::LargeAllocator<uint64_t> allocator;
  EXPECT_THROW((void)allocator.allocate(SIZE_MAX / 4), std::bad_alloc);
}

}  // namespace
