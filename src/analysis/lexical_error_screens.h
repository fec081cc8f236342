// The screens that end the program on a fault in a source file: an
// unterminated string or character literal, an unterminated comment, a
// comment nested in another. Each waits for the space bar, then changes back
// to the start directory and ends the program on a cleared screen.
#pragma once

#include <cstdint>
#include <string>

#include "run/scan_state.h"
#include "run/source_file_list.h"

// What the screens name and change back to: the source names (the current
// file is the scan state's file_index) and the saved start directory.
struct ScanErrorContext {
  const SourceFileList& source_files;
  const std::string& saved_directory;
};

// quote is '"' or '\''. Names the current file and line, the line of the
// opening quotation mark.
[[noreturn]] void show_literal_error(const ScanState& scan, const ScanErrorContext& context, char quote, uint32_t line);

enum class CommentError { EndNotFound, Nesting };

// first_line is where the comment began; a nesting error also names
// current_line, where the nested comment opens.
[[noreturn]] void show_comment_error(const ScanState& scan, const ScanErrorContext& context, CommentError kind,
                                     uint32_t first_line);
