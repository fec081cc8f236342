/*
 * Replaces the global operator new and delete so that a program can measure its heap and make
 * allocations fail on request. The array and sized forms pass on to the plain and aligned ones,
 * which end in take_block or give_back; these keep each size in front of its block and update the
 * shared totals. The same alignment must reach both, because it fixes how far before the pointer
 * the block starts.
 */
#include "test_heap.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {
size_t live_bytes = 0;
size_t peak_bytes = 0;
int allocations_until_failure = -1;
size_t failing_size = 0;
constexpr size_t kHeader = alignof(std::max_align_t);

// The size limit is tested first, so a refusal by size leaves the countdown as it was. From 2, two
// calls succeed and bring it to 0; the third fails and sets it to -1, which ends the countdown.
bool fails(size_t size) {
  if (failing_size != 0 && size >= failing_size) return true;
  if (allocations_until_failure == 0) {
    allocations_until_failure = -1;
    return true;
  }
  if (allocations_until_failure > 0) --allocations_until_failure;
  return false;
}
}  // namespace

size_t heap_live_bytes() { return live_bytes; }
size_t heap_peak_bytes() { return peak_bytes; }
void reset_heap_peak() { peak_bytes = live_bytes; }
void fail_allocation_after(int allocations) { allocations_until_failure = allocations; }
void fail_allocations_of_at_least(size_t bytes) { failing_size = bytes; }

namespace {

// Every block has a front of `front` bytes (a whole alignment, at least
// kHeader) before it, whose first bytes keep the block's size.
void* take_block(size_t size, size_t front) {
  if (fails(size)) throw std::bad_alloc();
  // aligned_alloc wants a multiple of the alignment, so the size is rounded up: 20 bytes with a
  // front of 16 take 16 + 32 = 48.
  auto* block = static_cast<char*>(std::aligned_alloc(front, front + (size + front - 1) / front * front));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<size_t*>(block) = size;
  live_bytes += size;
  peak_bytes = std::max(peak_bytes, live_bytes);
  return block + front;
}

void give_back(void* p, size_t front) {
  if (!p) return;
  char* block = static_cast<char*>(p) - front;
  live_bytes -= *reinterpret_cast<size_t*>(block);
  std::free(block);
}

size_t front_of(std::align_val_t alignment) { return std::max(static_cast<size_t>(alignment), kHeader); }

}  // namespace

void* operator new(size_t size) { return take_block(size, kHeader); }
// Array forms too: with the sanitizers, new[] does not go through new.
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, std::align_val_t alignment) { return take_block(size, front_of(alignment)); }
void* operator new[](size_t size, std::align_val_t alignment) { return operator new(size, alignment); }

void operator delete(void* p) noexcept { give_back(p, kHeader); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }
void operator delete(void* p, std::align_val_t alignment) noexcept { give_back(p, front_of(alignment)); }
void operator delete(void* p, size_t, std::align_val_t alignment) noexcept { operator delete(p, alignment); }
void operator delete[](void* p, std::align_val_t alignment) noexcept { operator delete(p, alignment); }
void operator delete[](void* p, size_t, std::align_val_t alignment) noexcept { operator delete(p, alignment); }
