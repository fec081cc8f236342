/*
 * Replaces the program's plain operator new and delete with versions that store each block's size
 * in front of it, so that delete can take off exactly what new added to the live total.
 */
#include "heap_counter.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {
size_t live_bytes = 0;
size_t peak_bytes = 0;
// A full unit of the strictest standard alignment, so that the address after the header is still
// aligned as malloc's was.
constexpr size_t kHeader = alignof(std::max_align_t);
}  // namespace

size_t heap_live_bytes() { return live_bytes; }
size_t heap_peak_bytes() { return peak_bytes; }
void reset_heap_peak() { peak_bytes = live_bytes; }

void* operator new(size_t size) {
  auto* block = static_cast<char*>(std::malloc(size + kHeader));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<size_t*>(block) = size;
  live_bytes += size;
  peak_bytes = std::max(peak_bytes, live_bytes);
  return block + kHeader;
}

void operator delete(void* p) noexcept {
  if (!p) return;
  char* block = static_cast<char*>(p) - kHeader;
  live_bytes -= *reinterpret_cast<size_t*>(block);
  std::free(block);
}

void operator delete(void* p, size_t) noexcept { operator delete(p); }
