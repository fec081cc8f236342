/*
 * Reports a fault in a literal or comment as a full-screen message, then ends the program. Both
 * entry points clear the screen, look up the current file's name through the scan state's index,
 * print it with the line numbers, and finish in wait_and_exit. Control does not come back to the
 * scanner.
 */
#include "analysis/lexical_error_screens.h"

#include <string>

#include "platform/text_format.h"
#include "run/program_endings.h"
#include "screen/text_screen.h"

namespace {

// Returns a reference because show_comment_error keeps the c_str() pointer after this call;
// returning a copy would leave that pointer dangling.
const std::string& current_file_name(const ScanState& scan, const ScanErrorContext& context) {
  return context.source_files.source_names[scan.file_index];
}

// The cursor must be restored before the last call, which does not return.
[[noreturn]] void wait_and_exit(const ScanErrorContext& context) {
  press_space_prompt(15, attr::kLightBlueOnGrey);
  show_cursor();
  restore_directory_and_end(context.saved_directory);
}

}  // namespace

void show_literal_error(const ScanState& scan, const ScanErrorContext& context, char quote, uint32_t line) {
  clear_screen(attr::kWhiteOnBlue);
  print_at(10, 10,
           quote == '"' ? "ERROR --- Unmatched double quotation mark" : "ERROR --- Unmatched single quotation mark",
           kCurrentAttr);
  print_at(11, 10, platform::format("File:  %s   Line number:  %u", current_file_name(scan, context).c_str(), line),
           kCurrentAttr);
  wait_and_exit(context);
}

void show_comment_error(const ScanState& scan, const ScanErrorContext& context, CommentError kind,
                        uint32_t first_line) {
  clear_screen(attr::kWhiteOnBlue);
  const char* name = current_file_name(scan, context).c_str();
  if (kind == CommentError::EndNotFound) {
    print_at(10, 10, "ERROR --- Unable to find end of comment", kCurrentAttr);
    print_at(11, 10, platform::format("File:  %s  Line number:  %u", name, first_line), kCurrentAttr);
  } else {
    print_at(10, 6, "ERROR --- Illegal nesting of comments", kCurrentAttr);
    print_at(11, 6, platform::format("File: %s", name), kCurrentAttr);
    // The fixed text takes 65 characters, so two four-digit numbers make 73 and, from column 6,
    // end at column 78.
    print_at(12, 6,
             platform::format("Line number of first comment:  %u  Line number of nested comment:  %u", first_line,
                              scan.current_line),
             kCurrentAttr);
  }
  wait_and_exit(context);
}
