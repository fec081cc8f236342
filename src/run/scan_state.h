// The identifier scan's shared counters and flags.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/files.h"

// Words keep at most their first 159 characters.
constexpr int kWordLimit = 159;
// terminator when the end of the file ended a word.
constexpr int kEndTerminator = 0xFF;

// The current word: its characters in place, no heap behind them, so that
// the scanner sets a word with a copy of fixed size.
struct WordBuffer {
  std::array<char, kWordLimit> chars;
  uint8_t length = 0;

  std::string_view view() const { return std::string_view(chars.data(), length); }
  void clear() { length = 0; }
};

struct ScanState {
  int file_index = -1;        // equal to source_count once all files are done
  uint32_t current_line = 0;  // line in the current file, from 1
  uint32_t total_lines = 0;   // lines of all non-header files
  int brace_depth = 0;        // may go below zero
  int identifier_count = 0;   // distinct names in the table
  bool followed_by_paren = false;
  bool after_define = false;
  bool definition_seen = false;
  bool header_file = false;
  bool count_in_total = true;
  int terminator = 0;  // the byte that ended the word, 0xFF for the end of the file
  // Where in current_file the last definition look-ahead that found none
  // stopped (its carriage return, or the end of the file), -1 for none: the
  // answer holds until the reading passes it.
  int64_t lookahead_stop = -1;
  WordBuffer word_buffer;
  std::unique_ptr<platform::InputFile> current_file;  // null once closed
};
