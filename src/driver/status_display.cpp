/*
 * Draws the scan's screen: a bordered window that gains a row for each file, and two rows below it
 * whose numbers are rewritten in place. open_status_display has to come first, because
 * show_file_end prints into the window it opens and show_sorting_screen closes that window.
 */
#include "driver/status_display.h"

#include "screen/text_screen.h"
#include "screen/window_kit.h"

void open_status_display(ProgramState& state) {
  clear_screen(attr::kWhiteOnBlue);
  hide_cursor();
  TextWindow& window = state.status_window;
  define_window(window, 0, 0, 23, 79);
  open_window(window);
  clear_region(23, 0, 24, 79, attr::kBlackOnCyan);
  print_at(23, 0, "Total source files : ", attr::kBlackOnCyan);
  print_at(23, 45, "Identifier Count: ", attr::kBlackOnCyan);
  print_at(24, 0, "Total lines of code: ", attr::kBlackOnCyan);
}

void show_sorting_screen(ProgramState& state) {
  close_window(state.status_window);
  bool colour = colour_adapter_present();
  clear_region(0, 0, 22, 79, colour ? attr::kWhiteOnBlue : attr::kGreyOnBlack);
  print_centred_boxed(10, " --- SORTING --- ", 80, BoxStyle::Double, colour ? kCurrentAttr : attr::kGreyOnBlack);
}

void show_file_end(ProgramState& state) {
  const ScanState& scan = state.scan;
  if (scan.brace_depth == 0)
    window_printf(state.status_window, "%u lines\n", scan.current_line);
  else
    window_printf(state.status_window, "%u lines ( MISMATCHED BRACES IN SOURCE )\n", scan.current_line);
  update_status_line(state);
}

void update_status_line(const ProgramState& state) {
  // file_index counts from 0, so 11 is shown as 12. The fixed width pads the number with blanks,
  // which cover whatever stood there before.
  print_at(23, 21, format_count(state.scan.file_index + 1, 7, 0), attr::kBlackOnCyan);
  print_at(23, 63, format_count(state.scan.identifier_count, 6, 0), attr::kBlackOnCyan);
  print_at(24, 21, format_count(state.scan.total_lines, 7, 0), attr::kBlackOnCyan);
}
