// The heap of a test or benchmark program that links test_heap.cpp: every
// allocation through operator new carries its size in front, so the live
// bytes and their peak can be read; and allocations fail on demand
// (std::bad_alloc, as when the heap is exhausted).
#pragma once

#include <cstddef>

size_t heap_live_bytes();
size_t heap_peak_bytes();
// Starts a new peak from the bytes live now.
void reset_heap_peak();

// 0: the next allocation fails; n: the one after n more; -1: none fails.
// One failure, then allocations succeed again.
void fail_allocation_after(int allocations);
// Every allocation of at least this many bytes fails until the next call;
// 0: none fails so.
void fail_allocations_of_at_least(size_t bytes);
