// The live heap bytes of the benchmark program and their peak: every
// allocation through operator new carries its size in front.
#pragma once

#include <cstddef>

size_t heap_live_bytes();
size_t heap_peak_bytes();
// Starts a new peak from the bytes live now.
void reset_heap_peak();
