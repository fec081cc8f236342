// The source scanner: turns the bytes of the current source file into the
// words of the identifier scan. Comments, string and character literals,
// preprocessor lines other than "#define", line feeds and braces are hidden
// from the words (so x/*c*/y reads as xy); the scanner keeps current_line,
// total_lines and brace_depth as it goes, and ends the program with an
// error screen on an unterminated literal or comment or a nested comment.
#pragma once

#include <string>

#include "driver/program_state.h"
#include "run/scan_state.h"

// The next word of state.scan.current_file, left in word_buffer: a letter
// or "_" and the identifier characters after it, at most the first 159 of
// them (numbers, 1UL and 0x1p3 included, give no word).
// terminator receives the byte that ended it (0xFF for the end of the file).
// The empty word means the file has ended: its line count has then been
// written to the status window, the status line updated, the per-file state
// reset and the file closed.
const std::string& next_word(ProgramState& state);

// Looks ahead to the end of the current line without moving the reading
// position; sets definition_seen when the line's last byte before its
// carriage return (or the end of the file) is ")". A line end found with
// no ")" before it answers again at once, until the reading passes it.
void check_definition_line(ScanState& scan);
