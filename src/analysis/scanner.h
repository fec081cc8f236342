// The source scanner: turns the bytes of the current source file into the
// words of the identifier scan. Comments, string and character literals,
// preprocessor lines other than "#define", line feeds and braces are hidden
// from the words (so x/*c*/y reads as xy); the scanner keeps current_line,
// total_lines and brace_depth as it goes, and ends the program with an
// error screen on an unterminated literal or comment or a nested comment.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "analysis/lexical_error_screens.h"
#include "analysis/scan_reader.h"
#include "analysis/word_key.h"
#include "platform/files.h"
#include "run/scan_state.h"

// The scanner's own records, kept from one word to the next.
struct Scanner {
  ScanReader reader;  // the current file's bytes
  // The key of the word just delivered, when next_word made one.
  WordKey word_key;
  bool word_has_key = false;
};

// A single-name search's name (empty: none): next_word then passes over the
// words it can tell are other words, as the search would drop them, and
// delivers the rest.
void search_only(Scanner& scanner, std::string_view word);

// Makes file the scan's current file, read from its start; what the scanner
// kept of the file before is dropped.
void start_source_file(Scanner& scanner, ScanState& scan, std::unique_ptr<platform::InputFile> file);

// The next word of scan.current_file, left in word_buffer: a letter or "_"
// and the identifier characters after it, at most the first 159 of them
// (numbers, 1UL and 0x1p3 included, give no word).
// terminator receives the byte that ended it (0xFF for the end of the file).
// The empty word means the file has ended: it has been closed, and
// current_line and brace_depth still hold its line count and its braces
// until end_source_file.
[[nodiscard]] std::string_view next_word(Scanner& scanner, ScanState& scan, const ScanErrorContext& context);

// The "(" test after the word just delivered: blanks after it are skipped
// (the first other byte is read next); a tab, a line end or a comment in
// between means no "(".
[[nodiscard]] bool followed_by_open_paren(Scanner& scanner, ScanState& scan);

// After the empty word, once the file's count has been shown: resets the
// per-file state for the next file.
void end_source_file(ScanState& scan);

// Looks ahead to the end of the current line without moving the reading
// position; sets definition_seen when the line's last byte before its
// carriage return (or the end of the file) is ")". A line end found with
// no ")" before it answers again at once, until the reading passes it.
void check_definition_line(Scanner& scanner, ScanState& scan);
