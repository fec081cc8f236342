/*
 * Replaces the global allocation functions with ones over malloc and free, where operator new
 * tests and counts down one shared counter.
 */
#include "allocation_failure_test.h"

#include <cstdlib>
#include <new>

namespace {
int allocations_until_failure = -1;
}

void fail_allocation_after(int allocations) { allocations_until_failure = allocations; }

void* operator new(size_t size) {
  if (allocations_until_failure == 0) {
    // Disarmed before the throw, so later allocations succeed: after a count of 2, two succeed and
    // the third throws.
    allocations_until_failure = -1;
    throw std::bad_alloc();
  }
  if (allocations_until_failure > 0) --allocations_until_failure;
  // malloc(0) may return null, which would be taken for an exhausted heap.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

// Array forms too: with the sanitizers, new[] does not go through new.
void* operator new[](size_t size) { return operator new(size); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
