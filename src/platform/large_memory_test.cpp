#include "platform/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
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

// Whether the host marks the mapping that holds address for huge pages
// ("hg" among its flags in the process's own list of mappings).
bool advised_for_huge_pages(const void* address) {
  std::ifstream maps("/proc/self/smaps");
  const auto at = reinterpret_cast<uintptr_t>(address);
  bool holds = false;
  for (std::string line; std::getline(maps, line);) {
    uintptr_t start = 0, end = 0;
    char dash = 0;
    if (std::istringstream(line) >> std::hex >> start >> dash >> end && dash == '-' && line.find(' ') > 8) {
      holds = start <= at && at < end;
    } else if (holds && line.rfind("VmFlags:", 0) == 0) {
      return (line + ' ').find(" hg ") != std::string::npos;
    }
  }
  return false;
}

// A block taken from the heap after its next stretch was advised lies in
// memory marked for huge pages, and so does one taken after the heap grew
// past that stretch and the next one was advised.
TEST(LargeMemory, HeapStretchIsTakenInHugePages) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator takes no memory from the heap";
#endif
  if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage")) GTEST_SKIP() << "the host has no huge pages";
  platform::keep_freed_memory();
  // Larger than every block the tests before have freed, so it comes from
  // the heap's end.
  constexpr size_t kBytes = size_t{20} << 20;
  platform::take_heap_in_huge_pages();
  std::vector<char> first(kBytes);
  EXPECT_TRUE(advised_for_huge_pages(first.data() + kBytes / 2));
  std::vector<char> past_the_stretch(kBytes);
  platform::take_heap_in_huge_pages();
  std::vector<char> next(kBytes);
  EXPECT_TRUE(advised_for_huge_pages(next.data() + kBytes / 2));
}

}  // namespace
