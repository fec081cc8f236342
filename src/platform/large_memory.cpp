#include "platform/large_memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Blocks below this size come from the heap (see keep_freed_memory).
constexpr size_t kLargestHeapBlock = size_t{32} << 20;

size_t whole_huge_pages(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

void* allocate_large(size_t bytes, size_t alignment) {
  if (bytes < kHugePage) return ::operator new (bytes, std::align_val_t{alignment});
  void* block = std::aligned_alloc(kHugePage, whole_huge_pages(bytes));
  if (!block) throw std::bad_alloc();
  // Only advice: without huge pages the block works as any other.
  ::madvise(block, whole_huge_pages(bytes), MADV_HUGEPAGE);
  return block;
}

void release_large(void* block, size_t bytes, size_t alignment) noexcept {
  if (bytes < kHugePage)
    ::operator delete (block, std::align_val_t{alignment});
  else
    std::free(block);
}

void take_heap_in_huge_pages() {
  // Where the heap ended after the last stretch was advised; the heap only
  // grows, as freed memory stays with the program.
  static uintptr_t advised_end = 0;
  if (reinterpret_cast<uintptr_t>(::sbrk(0)) <= advised_end) return;
  // A heap block, so it comes from the end of the heap; freed, it stays
  // there as the heap's free end, from which the next blocks are cut.
  constexpr size_t kStretch = kLargestHeapBlock - (size_t{1} << 20);
  void* block = std::malloc(kStretch);
  if (!block) return;
  const uintptr_t start = reinterpret_cast<uintptr_t>(block) & ~(kHugePage - 1);
  const uintptr_t end = reinterpret_cast<uintptr_t>(block) + kStretch;
  ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  std::free(block);
  advised_end = reinterpret_cast<uintptr_t>(::sbrk(0));
}

void keep_freed_memory() {
  // The largest threshold the C library takes; -1 ends the returning of
  // freed memory to the host.
  ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapBlock));
  ::mallopt(M_TRIM_THRESHOLD, -1);
}

}  // namespace platform
