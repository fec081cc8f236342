// Memory for the large tables a run reads and writes at random places (the
// cross-reference's index and its occurrences). A block of a huge page or
// more is taken in whole huge pages where the host has them, so that a
// read far from the last one seldom waits for the address translation.
#pragma once

#include <cstddef>
#include <new>

namespace platform {

// A block of bytes on a boundary of alignment (a power of two, at most a
// huge page). Throws std::bad_alloc when memory runs out.
[[nodiscard]] void* allocate_large(size_t bytes, size_t alignment);
void release_large(void* block, size_t bytes, size_t alignment) noexcept;

// Memory the program frees stays with it for its next blocks, and blocks
// below 32 MB come from that memory too: a run frees the tables it has
// outgrown (an index, its entries before the sort) while it takes new ones,
// and each page the host gives the program anew costs it a page fault.
void keep_freed_memory();

template <class T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <class U>
  explicit LargeAllocator(const LargeAllocator<U>& /*other*/) {}
  T* allocate(size_t count) {
    if (count > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(allocate_large(count * sizeof(T), alignof(T)));
  }
  void deallocate(T* block, size_t count) noexcept { release_large(block, count * sizeof(T), alignof(T)); }
  template <class U>
  bool operator==(const LargeAllocator<U>& /*other*/) const {
    return true;
  }
};

}  // namespace platform
