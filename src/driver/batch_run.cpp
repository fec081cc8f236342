/*
 * Carries out one whole run from the command line: it collects the source files, checks what can
 * be checked, then makes the listing, scans and sorts the identifiers and writes their list. The
 * steps share the caller's ProgramState, and later ones read what earlier ones put there, so their
 * order matters. Trouble found here ends the process through refuse or fail, which never return.
 */
#include "driver/batch_run.h"

#include <algorithm>

#include "analysis/identifier_table.h"
#include "driver/program_driver.h"
#include "files/command_line_files.h"
#include "files/path_rules.h"
#include "form/options_form.h"
#include "listing/listing_pages.h"
#include "platform/ascii.h"
#include "platform/batch_mode.h"
#include "platform/machine.h"
#include "run/program_endings.h"
#include "screen/text_screen.h"
#include "screen/window_kit.h"
#include "xref/identifier_block.h"
#include "xref/identifier_report.h"

namespace {

platform::Dos& dos() { return platform::machine().dos; }

// For a request that cannot stand as given, such as a missing output folder; fail reports what the
// run meets, such as a source that won't open. As neither returns, callers need no return or break
// after them.
[[noreturn]] void refuse(const std::string& message) {
  platform::end_batch_run(platform::kStatusBatchRefused, message);
}
[[noreturn]] void fail(const std::string& message) { platform::end_batch_run(platform::kStatusBatchFailure, message); }

// The files named in --extract=FILE=RANGES by their stored names; each must
// be one of the run's files.
void resolve_extraction_files(ProgramState& state) {
  const std::vector<std::string>& names = state.source_files.source_names;
  // Bound by reference because the loop rewrites the stored name in place.
  for (auto& [file, entries] : state.preset_extractions.by_file) {
    std::string stored = make_full_name(dos(), state.saved_directory, file);
    platform::upper_case(stored);
    // The comparison is exact, so the name is first completed from the saved directory and put in
    // upper case. The message still shows it as typed.
    if (std::find(names.begin(), names.end(), stored) == names.end())
      refuse("--extract names " + file + ", which is not one of the run's files");
    file = stored;
  }
}

// The checks of the run's steps that would otherwise stop it half-way:
// every source opens (the collection has tested those a list file names,
// not those a pattern found), and the output can be written.
void check_before_writing(const ProgramState& state, const std::vector<size_t>& found_by_pattern, bool force) {
  // These are positions in source_names, so nothing may reorder that list between the collection
  // and this loop.
  for (size_t i : found_by_pattern) {
    const std::string& name = state.source_files.source_names[i];
    if (!dos().can_open_read(name)) fail("Cannot open " + name);
  }
  const std::string& target = state.settings.output_target;
  if (output_channel(target) == OutputChannel::Printer) {
    if (printer_status() != PrinterStatus::Ready)
      fail("the printer is not ready (QUORLIN_PRINTER names where printed output goes)");
    return;
  }
  if (output_channel(target) != OutputChannel::File || target == platform::kStandardOutputTarget) return;
  switch (classify_output_name(dos(), target)) {
    case OutputName::MissingDirectory: refuse("--output-file=" + target + " is not allowed: its folder does not exist");
    case OutputName::ExistingFile:
      if (!force) fail(target + " exists; --force replaces it");
      break;
    case OutputName::Device:
    case OutputName::NewFile: break;
  }
}

// The list as the viewer's list file holds it: no header, no page breaks.
void write_list_to_standard_output(const ProgramState& state) {
  auto out = platform::open_standard_output(platform::Translation::Text);
  if (!out) fail("cannot write standard output");
  write_identifier_blocks(*out, state.table, state.settings, state.source_files, nullptr);
  out->close();
  // Asked only after close, so that an error in writing out the last buffered text counts too.
  if (out->failed()) fail("cannot write standard output");
}

}  // namespace

void run_batch(ProgramState& state, const CommandLine& line) {
  init_window_kit();
  state.saved_directory = current_saved_directory();
  // The caller must have made sure that there are at least two arguments.
  const std::string& argument = line.arguments[1];
  std::vector<size_t> found_by_pattern;
  if (collect_from_argument(dos(), state.source_files, state.saved_directory, argument, &found_by_pattern) == 0)
    fail(argument + " -- No Files Found");
  prepare_source_names(state);
  // A copy, since line is const and the next step rewrites the file names.
  state.preset_extractions = line.extractions;
  resolve_extraction_files(state);
  check_before_writing(state, found_by_pattern, line.force);

  if (state.settings.print_source_listing)
    state.listing_file = run_source_listing(state.settings, state.source_files, state.preset_extractions);
  if (!state.settings.produce_identifier_list) {
    restore_directory(state.saved_directory);
    return;
  }
  scan_identifiers(state);
  sort_identifiers(state);
  if (output_channel(state.settings.output_target) == OutputChannel::Screen) {
    write_list_to_standard_output(state);
  } else {
    // Gives up the listing file, so state.listing_file must not be relied on afterwards.
    write_identifier_report({state.settings, state.table, state.source_files, state.scan.total_lines,
                             state.saved_directory, state.list_file_name},
                            std::move(state.listing_file));
  }
}
