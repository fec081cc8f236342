// Allocation failure on demand for the tests of this folder: the global
// operator new of the test program throws std::bad_alloc, once, when the
// count given runs out, as it would when the heap is exhausted.
#pragma once

// 0: the next allocation fails; n: the one after n more; -1: none fails.
void fail_allocation_after(int allocations);
