/*
 * Writes the cross-reference report to the printer or a file, or hands the run to the list viewer
 * for the screen. write_identifier_report picks the channel from output_target, and a helper for
 * that channel opens the output or ends the program. write_report_text then writes the same text
 * whatever the output is. The output is closed before its failure state is read, and the finished
 * screen appears only after that check has passed.
 */
#include "xref/identifier_report.h"

#include <memory>
#include <string>

#include "platform/dos.h"
#include "platform/machine.h"
#include "run/program_endings.h"
#include "screen/text_screen.h"
#include "xref/identifier_block.h"
#include "xref/identifier_list_viewer.h"

namespace {

// A single name leaves the switch and is joined in as plain text, so a % in it is printed as it
// stands.
std::string search_line(const RunSettings& settings) {
  switch (settings.search_mode) {
    case SearchMode::Functions: return "Searched for functions only";
    case SearchMode::Variables: return "Searched for variables only";
    case SearchMode::AllIdentifiers: return "Searched for all identifiers";
    case SearchMode::DefinedNames: return "Search for #defined identifiers";
    case SearchMode::SingleName: break;
  }
  return "Searched for ** " + settings.search_for + " **";
}

// The counts line, the search line, the rule and an empty line.
void write_header(platform::OutputFile& out, const RunSettings& settings, const SourceFileList& source_files,
                  uint32_t total_lines) {
  out.write(std::to_string(source_files.source_count()) + " input files -- " + std::to_string(total_lines) +
            " total lines of code\n");
  out.write(search_line(settings) + "\n");
  // A margin of 80 gives 79 hyphens; 1 and 0 give none. Without the test a margin of 0 would pass
  // -1 as the length of the string, which becomes a huge unsigned number.
  int hyphens = settings.right_margin > 1 ? settings.right_margin - 1 : 0;
  out.write(std::string(hyphens, '-') + "\n\n");
}

// Returns once the printer is ready; Esc ends the program.
void wait_for_printer() {
  // The status is asked again after every key, so a key pressed too early just brings the prompt
  // back.
  while (printer_status() != PrinterStatus::Ready) {
    clear_screen(attr::kWhiteOnBlue);
    print_centred(10, " PRINTER IS NOT READY.  PRESS ANY KEY WHEN READY OR < ESC > TO QUIT.", 80, kCurrentAttr);
    if (read_key() == key::kEsc) {
      clear_screen(attr::kWhiteOnBlue);
      move_cursor(0, 0);
      platform::end_program(0);
    }
  }
  clear_screen(attr::kWhiteOnBlue);
  print_centred(10, "Printing...", 80, kCurrentAttr);
}

// The readiness test comes before the opening: here PRN cannot be opened
// while no printer is attached, and that case must reach the not-ready
// prompt rather than end with "Couldn't open".
std::unique_ptr<platform::OutputFile> open_printer(const std::string& output_target) {
  wait_for_printer();
  auto out = platform::machine().dos.open_write("PRN", platform::WriteMode::Create, platform::Translation::Text);
  // The message names the target as the user chose it, PRINTER, and not the device PRN.
  if (!out) end_cannot_open_output(output_target);
  return out;
}

// After a listing the report is appended to the listing's file: the one
// it left open, or the file of that name.
std::unique_ptr<platform::OutputFile> open_file(const RunSettings& settings,
                                                std::unique_ptr<platform::OutputFile> listing_file) {
  // An already open listing_file is used as it is; otherwise the file is opened by name. In both
  // cases print_source_listing decides whether three line feeds set the report off from the
  // listing.
  const std::string& output_target = settings.output_target;
  bool append = settings.print_source_listing;
  auto out = std::move(listing_file);
  if (!out) {
    out = platform::machine().dos.open_write(platform::read_slashes_as_backslashes(output_target),
                                             append ? platform::WriteMode::Append : platform::WriteMode::Create,
                                             platform::Translation::Text);
  }
  if (!out) end_cannot_open_output(output_target);
  if (append) out->write("\n\n\n");
  print_centred_boxed(10, "Placing variable/function names into " + output_target, 80, BoxStyle::Double, kCurrentAttr);
  move_cursor(0, 0);
  return out;
}

}  // namespace

void write_identifier_report(const ReportInputs& run, std::unique_ptr<platform::OutputFile> listing_file) {
  const RunSettings& settings = run.settings;
  std::unique_ptr<platform::OutputFile> out;
  switch (output_channel(settings.output_target)) {
    // Needs no break: show_identifier_list does not return, so control cannot run on into the
    // printer case.
    case OutputChannel::Screen: show_identifier_list(run);
    case OutputChannel::Printer: out = open_printer(settings.output_target); break;
    case OutputChannel::File: out = open_file(settings, std::move(listing_file)); break;
  }
  write_report_text(*out, run.table, settings, run.source_files, run.total_lines);
  // Closed first, so that a failure during the close is caught as well.
  out->close();
  if (out->failed()) end_cannot_write_output(settings.output_target);
  clear_screen(attr::kWhiteOnBlue);
  print_centred_boxed(10, " *** FINISHED *** ", 80, BoxStyle::Double, kCurrentAttr);
  move_cursor(0, 0);
  show_cursor();
}

void write_report_text(platform::OutputFile& out, const IdentifierTable& table, const RunSettings& settings,
                       const SourceFileList& source_files, uint32_t total_lines) {
  if (settings.initial_form_feed) out.put(kFormFeed);
  write_header(out, settings, source_files, total_lines);
  PageCount page{settings.lines_per_page, 5};
  write_identifier_blocks(out, table, settings, source_files, &page);
  if (settings.post_form_feed) out.put(kFormFeed);
}
