// Fixtures of the listing tests: a run on sources in C:\WORK with a known
// file date, and the listing read back from the screen stream, a file or
// the printer.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "driver/program_state.h"
#include "listing/listing_pages.h"
#include "test_support.h"

// The text with every CR LF as "\n", for reading a source's LF copy.
inline std::string lf_only(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// The date text of every source the fixture writes.
inline const std::string kDateText = "12-20-26   1:53a";

class ListingTest : public HeadlessTest {
 protected:
  ProgramState state;

  ListingTest() {
    start_in("C:\\WORK");
    state.settings.print_source_listing = true;
  }

  // Writes a source under C:\WORK with the fixture's date and adds it to
  // the SourceFileList.
  void add_source(const std::string& name, const std::string& bytes) {
    const std::string path = "C:\\WORK\\" + name;
    write_host_file(path, bytes);
    set_host_file_time(path, local_time(2026, 12, 20, 1, 53));
    state.source_files.source_names.push_back(path);
  }

  // What this listing wrote to the screen stream, after the Space that
  // starts it.
  std::string list_to_screen() {
    state.settings.output_target = "SCREEN";
    if (!state.settings.extractions) type_keys("<Space>");
    size_t before = pc().console.captured().size();
    EXPECT_EQ(list(), -1);
    return pc().console.captured().substr(before);
  }

  // The listing to C:\WORK\OUT.TXT.
  std::string list_to_file() {
    state.settings.output_target = "C:\\WORK\\OUT.TXT";
    EXPECT_EQ(list(), -1);
    return read_host_file("C:\\WORK\\OUT.TXT");
  }

  std::string list_to_printer() {
    attach_printer_file();
    state.settings.output_target = "PRINTER";
    EXPECT_EQ(list(), -1);
    return printed();
  }

  // Runs the listing; -1 when it returns, else the exit status.
  int list() {
    return run_to_exit(
        [&] { state.listing_file = run_source_listing(state.settings, state.source_files, state.preset_extractions); });
  }
};
