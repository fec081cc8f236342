#include "platform/large_memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdlib>

namespace platform {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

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

void keep_freed_memory() {
  // The largest threshold the C library takes; -1 ends the returning of
  // freed memory to the host.
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  ::mallopt(M_TRIM_THRESHOLD, -1);
}

}  // namespace platform
