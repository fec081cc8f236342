/*
 * Takes a run from the command line to the report: source names are collected, the options form is
 * shown, a listing is made if asked for, and the sources are then scanned, sorted and reported.
 * Each step works on the one ProgramState and leaves there what the next one needs, so the order
 * of the calls matters. The scan takes word after word until an empty one marks the end of a file,
 * and opens the next file at that point. Both the scan and the sort turn std::bad_alloc into the
 * memory error screen.
 */
#include "driver/program_driver.h"
#include "platform/ascii.h"
#include "run/program_endings.h"

#include <cstdio>
#include <new>

#include "analysis/identifier_recognition.h"
#include "analysis/identifier_table.h"
#include "analysis/memory_error_screen.h"
#include "analysis/scanner.h"
#include "files/command_line_files.h"
#include "files/manual_file_entry.h"
#include "form/options_form.h"
#include "listing/listing_pages.h"
#include "platform/machine.h"
#include "screen/text_screen.h"
#include "screen/window_kit.h"
#include "xref/identifier_report.h"
#include "xref/list_file_names.h"

namespace {

platform::Dos& dos() { return platform::machine().dos; }

bool is_header_name(const std::string& name) {
  size_t n = name.size();
  // The size test comes first, so both index reads stay in range. DEFS.HPP ends in PP and H is a
  // single character, so neither counts as a header.
  return n >= 2 && name[n - 2] == '.' && (name[n - 1] == 'h' || name[n - 1] == 'H');
}

[[noreturn]] void end_with_no_files(int argc, char** argv) {
  end_with_closing_message(argc > 1 ? std::string(argv[1]) + " -- No Files Found" : "No Files Entered");
}

[[noreturn]] void sort_and_report(ProgramState& state) {
  sort_identifiers(state);
  write_identifier_report({state.settings, state.table, state.source_files, state.scan.total_lines,
                           state.saved_directory, state.list_file_name},
                          std::move(state.listing_file));
  platform::end_program(0);
}

}  // namespace

std::string current_saved_directory() {
  // In the root the backslash is left out: the names composed from it then
  // read C:\NAME, and an empty path changes back to the root.
  std::string current = dos().current_directory();
  return current.empty() ? "" : "\\" + current;
}

void run_program(ProgramState& state, int argc, char** argv, const RunSettings* presets) {
  init_window_kit();
  state.saved_directory = current_saved_directory();

  int count = argc > 1 ? collect_from_argument(dos(), state.source_files, state.saved_directory, argv[1])
                       : enter_files_manually(dos(), state.source_files, state.saved_directory);
  if (count == 0) end_with_no_files(argc, argv);

  prepare_source_names(state);
  if (presets) {
    state.settings = *presets;
  } else {
    state.settings.output_target = "SCREEN";
    state.settings.search_for = "ALL IDENTIFIERS";
  }
  run_options_form(dos(), state.settings, presets != nullptr);
  if (state.settings.print_source_listing)
    state.listing_file = run_source_listing(state.settings, state.source_files, state.preset_extractions);
  // Without an identifier list the run ends here, before a single source is scanned, though the
  // listing has been written by then if it was asked for.
  if (!state.settings.produce_identifier_list) restore_directory_and_end(state.saved_directory);
  scan_source_files(state);
}

void prepare_source_names(ProgramState& state) {
  state.list_file_name = choose_list_file_name();
  for (std::string& name : state.source_files.source_names) platform::upper_case(name);
}

void sort_identifiers(ProgramState& state) {
  show_sorting_screen(state);
  bool out_of_memory = false;
  try {
    sort_identifier_table(state.table, state.settings.case_sensitive_sort, platform::machine().check);
  } catch (const std::bad_alloc&) {
    // The handler only notes the failure. The error screen is drawn after it, when the exception
    // is disposed of and the sort's own objects have been unwound.
    out_of_memory = true;
  }
  if (out_of_memory) show_memory_error(state.settings.search_mode);
}

void scan_identifiers(ProgramState& state) {
  // Memory can run out wherever the scan takes some: for a name, an
  // occurrence, or the buffer of the next file.
  bool out_of_memory = false;
  try {
    scan_all_files(state);
  } catch (const std::bad_alloc&) {
    out_of_memory = true;
  }
  if (out_of_memory) show_memory_error(state.settings.search_mode);
}

void scan_source_files(ProgramState& state) {
  scan_identifiers(state);
  sort_and_report(state);
}

void scan_all_files(ProgramState& state) {
  ScanState& scan = state.scan;
  open_status_display(state);
  state.settings.search_mode = resolve_search_mode(state.settings.search_for);
  narrow_scan_to_search(state.scanner, state.settings);
  clear_identifier_table(state.table);
  bool file_open = open_next_source_file(state);
  // Set once for the whole scan, not per file. Starting from 1, the total is one more than the
  // line ends counted, so a lone file with four line feeds shows 5.
  scan.total_lines = 1;
  scan.current_line = 1;
  const ScanErrorContext errors{state.source_files, state.saved_directory};
  while (file_open) {
    // Cleared before each word, so that what was noted for the last word cannot colour this one.
    scan.followed_by_paren = false;
    scan.after_define = false;
    if (next_word(state.scanner, scan, errors).empty()) {
      finish_source_file(state);
      file_open = open_next_source_file(state);
    } else {
      classify_source_word(state);
    }
  }
}

void finish_source_file(ProgramState& state) {
  // The order matters: pending words go into the table before the identifier count is printed, and
  // the line count and brace depth are printed before the per-file state is reset.
  record_pending_words(state.table, state.scan, state.settings);
  show_file_end(state);
  end_source_file(state.scan);
}

void classify_source_word(ProgramState& state) {
  classify_word(state.scanner, state.scan, state.table, state.settings);
}

bool open_next_source_file(ProgramState& state) {
  ScanState& scan = state.scan;
  // Raised before use, so it has to stand at -1 when the scan begins. After two files, 0 and 1, it
  // is left at 2.
  ++scan.file_index;
  if (scan.file_index >= state.source_files.source_count()) return false;

  const std::string& name = state.source_files.source_names[scan.file_index];
  start_source_file(state.scanner, scan, dos().open_read(name, platform::LineEnds::BareLfAsCrLf));
  // This ends the run before the name reaches the status window, with the totals of the earlier
  // files still on the screen and no sort or report.
  if (!scan.current_file) {
    print_centred(10, "Cannot open " + name, 80, kCurrentAttr);
    platform::end_program(0);
  }
  // A header's lines stay out of total_lines, but its own row in the status window still shows
  // them.
  if (is_header_name(name)) {
    scan.header_file = true;
    scan.count_in_total = false;
  }
  // No line end is printed: show_file_end completes the row with the line count.
  window_printf(state.status_window, "%s : ", name.c_str());
  return true;
}
