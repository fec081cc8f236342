// A deterministic corpus of real-looking C for the benchmarks: modules of
// functions with loops, conditions, calls, string and character literals,
// hexadecimal and long constants, block comments, preprocessor lines, and
// headers of prototypes and macros, over a fixed vocabulary that stays well
// inside the identifier table, or over a vocabulary of a real tree's size.
// Lines end in a bare LF, as on the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CorpusFile {
  std::string name;  // 8.3: MOD0001.C, MOD0001.H; in the large corpus a path: net/part3/mod0011.c
  std::string text;
};

// Files until their bytes reach total_bytes; the same seed gives the same
// bytes on every host.
std::vector<CorpusFile> generate_c_corpus(size_t total_bytes, uint64_t seed = 1);
// The same kind of C over a vocabulary of about names distinct names (in
// the proportions of a real tree), in smaller modules with lower-case names
// in nested folders: 70 MB and 190,000 names give about 3,400 files and 5
// million occurrences.
std::vector<CorpusFile> generate_large_c_corpus(size_t total_bytes, size_t names, uint64_t seed = 1);

// The text with every LF as CR LF, as a DOS copy of the file stores it.
std::string with_crlf(const std::string& text);
