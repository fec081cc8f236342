/*
 * Ends a run in one of two ways: restore_directory_and_end changes back to the saved directory
 * first, while the closing messages do not call restore_directory; both pass 0 to end_program,
 * failed output included.
 */
#include "run/program_endings.h"

#include "platform/dos.h"
#include "platform/machine.h"
#include "screen/text_screen.h"

void restore_directory(const std::string& saved_directory) {
  static_cast<void>(platform::machine().dos.change_directory(saved_directory));  // gone since: nothing to restore
}

void restore_directory_and_end(const std::string& saved_directory) {
  // A failed change of directory does not stop the ending, because restore_directory drops the
  // result.
  restore_directory(saved_directory);
  clear_screen(attr::kGreyOnBlack);
  move_cursor(0, 0);
  platform::end_program(0);
}

void end_with_closing_message(const std::string& message) {
  clear_screen(attr::kWhiteOnBlue);
  print_centred(10, message, 80, kCurrentAttr);
  move_cursor(0, 0);
  platform::end_program(0);
}

void end_cannot_open_output(const std::string& output_target) {
  end_with_closing_message("Couldn't open " + output_target + " as the output file");
}

void end_cannot_write_output(const std::string& output_target) {
  end_with_closing_message("Couldn't write " + output_target + " as the output file");
}
