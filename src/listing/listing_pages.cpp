#include "listing/listing_pages.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <string_view>

#include "listing/extractions.h"
#include "listing/find_byte.h"
#include "listing/line_writer.h"
#include "listing/listing_state.h"
#include "listing/reindentation.h"
#include "listing/structure_outlining.h"
#include "platform/ascii.h"
#include "platform/batch_mode.h"
#include "platform/command_processor.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "run/program_endings.h"
#include "screen/text_screen.h"

namespace {

platform::Dos& dos() { return platform::machine().dos; }

void open_listing_output(ListingState& listing, RunSettings& settings) {
  platform::upper_case(settings.output_target);
  const std::string& target = settings.output_target;
  listing.output_kind = output_channel(target);
  std::unique_ptr<platform::OutputFile> file;
  switch (listing.output_kind) {
    case OutputChannel::Screen:
      if (!settings.extractions && !platform::batch_run()) {
        clear_screen(attr::kWhiteOnBlue);
        hide_cursor();
        print_centred(10, "Press <SPACE BAR> to begin listing", 80, kCurrentAttr);
        while (read_key() != key::kSpace) {
        }
        clear_screen(attr::kWhiteOnBlue);
        show_cursor();
      }
      return;
    case OutputChannel::Printer:
      file = dos().open_write("PRN", platform::WriteMode::Create, platform::Translation::Text);
      break;
    case OutputChannel::File:
      file = dos().open_write(platform::read_slashes_as_backslashes(target), platform::WriteMode::Create,
                              platform::Translation::Text);
      break;
  }
  if (!file) end_cannot_open_output(target);
  listing.output = ListingOutput(std::move(file));
}

[[noreturn]] void end_cannot_open_source(const std::string& name) {
  int row = 0;
  int column = 0;
  read_cursor(row, column);
  print_at_tty(row, column, "Can't open " + name, kCurrentAttr);
  platform::end_program(0);
}

// The date and time of the open source file as the dir listing shows them
// ("12-20-26   1:53a"), from the host's answer to its opening.
std::string file_date_text(const platform::InputFile& source) { return platform::dir_date_time(source.modified()); }

void write_file_header(ListingState& listing, const std::string& name) {
  listing.page_header = " " + name + "  " + file_date_text(*listing.source);
  listing.output.write(listing.page_header);
  listing.output.write(page_number_text(listing.page_number));
}

void show_progress(const ListingState& listing, const RunSettings& settings, const std::string& name) {
  std::string text;
  if (listing.output_kind == OutputChannel::File) {
    text = "Source file: " + name + "    Being written to: " + settings.output_target;
  } else if (listing.output_kind == OutputChannel::Printer) {
    text = "Printing source file: " + name + " ";
  } else {
    return;
  }
  clear_region(9, 0, 12, 79, attr::kWhiteOnBlue);
  print_centred(9, text, 80, kCurrentAttr);
  hide_cursor();
}

// "%4d   ": the number right-aligned in 4 columns, then 3 blanks.
void write_line_number(ListingState& listing) {
  char digits[16];
  const char* const end = std::to_chars(digits, digits + sizeof digits, source_line_number(listing)).ptr;
  const size_t length = static_cast<size_t>(end - digits);
  if (length < 4) listing.output.write(std::string_view("    ", 4 - length));
  listing.output.write(std::string_view(digits, length));
  listing.output.write("   ");
  listing.column += 7;
}

// Appends bytes, the next bytes of the source line, to line. A CR that
// does not end the line is listed as a blank, so the text after it stays on
// the line the scan counts it on; whether it ends the line is known once the
// byte after it is read (a CR that ends bytes waits for the next bytes). A
// tab becomes tab_blanks blanks when tab_blanks is not negative.
void append_line_bytes(std::string& line, std::string_view bytes, int tab_blanks) {
  if (!line.empty() && line.back() == '\r' && bytes[0] != '\n') line.back() = ' ';
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  const char* cr = find_byte(p, end, '\r');
  const char* tab = tab_blanks >= 0 ? find_byte(p, end, '\t') : end;
  while (p < end) {
    const char* stop = std::min(cr, tab);
    line.append(p, stop);
    if (stop == end) return;
    if (stop == tab) {
      line.append(static_cast<size_t>(tab_blanks), ' ');
      tab = find_byte(stop + 1, end, '\t');
    } else {
      line += stop + 1 < end && stop[1] != '\n' ? ' ' : '\r';
      cr = find_byte(stop + 1, end, '\r');
    }
    p = stop + 1;
  }
}

// Reads the next line of the source into line, ending in CR LF (a last line
// without a line end gets one); a CR inside the line becomes a blank; in
// style 0 each tab becomes listing_indent_level blanks, in styles 1 and 2
// the leading blanks and tabs are removed. Empty at the end of the file,
// with file_ended set.
void read_source_line(ListingState& listing, const RunSettings& settings) {
  std::string& line = listing.line;
  line.clear();
  platform::InputFile& source = *listing.source;
  const int tab_blanks = settings.indent_style == 0 ? settings.listing_indent_level : -1;
  bool read_any = false;
  for (;;) {
    std::string_view bytes = source.buffered();
    if (bytes.empty()) {
      if (source.read_byte() == platform::kEndOfFile) break;
      source.unread_byte();
      continue;
    }
    read_any = true;
    const size_t line_feed = bytes.find('\n');
    const size_t taken = line_feed == std::string_view::npos ? bytes.size() : line_feed + 1;
    append_line_bytes(line, bytes.substr(0, taken), tab_blanks);
    source.skip_buffered(taken);
    if (line_feed != std::string_view::npos) break;
  }
  if (!read_any) {
    listing.file_ended = true;
    return;
  }
  // The last line of a file without a line end is listed like the others.
  if (line.empty() || line.back() != '\n') line += line.empty() || line.back() != '\r' ? "\r\n" : "\n";
  if (settings.indent_style != 0) {
    size_t text = 0;
    while (line[text] == ' ' || line[text] == '\t') ++text;
    line.erase(0, text);
  }
}

bool starts_with_brace(const std::string& line) { return !line.empty() && (line[0] == '{' || line[0] == '}'); }

// Opens the next source file, writes its page header (printer; a file
// without extractions), resets the per-file state, asks for its ranges
// (extractions) and shows the progress; sets all_done after the last file.
void start_next_listing_file(ListingState& listing, const ListingInputs& run) {
  const RunSettings& settings = run.settings;
  ++listing.file_number;
  if (listing.file_number >= run.source_files.source_count()) {
    listing.all_done = true;
    return;
  }
  const std::string& name = run.source_files.source_names[listing.file_number];
  listing.source = dos().open_read(name, platform::LineEnds::BareLfAsCrLf);
  if (!listing.source) end_cannot_open_source(name);
  listing.written_at_file_start = listing.output.bytes_written();
  if (listing.output_kind == OutputChannel::Printer ||
      (listing.output_kind == OutputChannel::File && !settings.extractions)) {
    write_file_header(listing, name);
  }
  listing.written_at_page_start = listing.output.bytes_written();
  start_of_file_state(listing);
  listing.extraction_index = 0;
  listing.message_row = 6;
  if (settings.extractions) {
    ask_extractions(listing, run);
  } else {
    show_progress(listing, settings, name);
  }
}

// Closes the source at its end and writes the post form feed when chosen
// (not on the screen) and something of the file was written.
void end_listing_file(ListingState& listing, const RunSettings& settings) {
  listing.source.reset();
  if (settings.post_form_feed && listing.output_kind != OutputChannel::Screen &&
      listing.output.bytes_written() != listing.written_at_file_start)
    listing.output.write("\f");
}

void end_and_start_next_file(ListingState& listing, const ListingInputs& run) {
  end_listing_file(listing, run.settings);
  start_next_listing_file(listing, run);
}

// One pass of the line loop: the next line read, counted and written.
void list_next_line(ListingState& listing, const ListingInputs& run) {
  const RunSettings& settings = run.settings;
  read_source_line(listing, settings);
  listing.column = 0;
  if (listing.file_ended) {
    if (settings.extractions && extraction_end_of_file(listing) == ExtractionOutcome::NextRange) return;
    end_and_start_next_file(listing, run);
    return;
  }
  count_output_line(listing, settings);
  if (settings.extractions) {
    switch (extraction_step(listing, run)) {
      case ExtractionOutcome::ListLine: break;
      case ExtractionOutcome::NextRange: return;
      case ExtractionOutcome::FileDone: end_and_start_next_file(listing, run); return;
    }
  }
  if (settings.supply_line_numbers && line_is_written(listing, settings)) write_line_number(listing);
  if (settings.structure_outlining) draw_outline_prefix(listing, settings);
  if (settings.indent_style != 0 && starts_with_brace(listing.line)) {
    brace_line_step(listing, settings);
  } else {
    plain_line_step(listing, settings);
  }
}

}  // namespace

std::unique_ptr<platform::OutputFile> run_source_listing(RunSettings& settings, const SourceFileList& source_files,
                                                         const PresetExtractions& preset_extractions) {
  ListingState listing;
  open_listing_output(listing, settings);
  if (settings.lines_per_page != 0) --settings.lines_per_page;
  clear_screen(attr::kWhiteOnBlue);
  move_cursor(0, 0);
  if (settings.initial_form_feed) listing.output.write("\f");
  const ListingInputs run{settings, source_files, preset_extractions};
  start_next_listing_file(listing, run);
  while (!listing.all_done) list_next_line(listing, run);
  std::unique_ptr<platform::OutputFile> report_file;
  if (listing.output_kind == OutputChannel::File && settings.produce_identifier_list) {
    report_file = listing.output.take_file();
  } else if (!listing.output.close()) {
    end_cannot_write_output(settings.output_target);
  }
  show_cursor();
  return report_file;
}
