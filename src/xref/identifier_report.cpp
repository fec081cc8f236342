#include "xref/identifier_report.h"

#include <string>

#include "xref/identifier_block.h"

namespace {

constexpr char kFormFeed = '\x0C';

std::string search_line(const RunSettings& settings) {
  switch (settings.search_mode) {
    case SearchMode::Functions:
      return "Searched for functions only";
    case SearchMode::Variables:
      return "Searched for variables only";
    case SearchMode::AllIdentifiers:
      return "Searched for all identifiers";
    case SearchMode::DefinedNames:
      return "Search for #defined identifiers";
    case SearchMode::SingleName:
      break;
  }
  return "Searched for ** " + settings.search_for + " **";
}

// The counts line, the search line, the rule and an empty line.
void write_header(platform::OutputFile& out, const ProgramState& state) {
  out.write(std::to_string(state.source_files.source_count()) + " input files -- " +
            std::to_string(state.scan.total_lines) + " total lines of code\n");
  out.write(search_line(state.settings) + "\n");
  int hyphens = state.settings.right_margin > 1 ? state.settings.right_margin - 1 : 0;
  out.write(std::string(hyphens, '-') + "\n\n");
}

}  // namespace

void write_report_text(platform::OutputFile& out, const ProgramState& state) {
  const RunSettings& settings = state.settings;
  if (settings.initial_form_feed) out.put(kFormFeed);
  write_header(out, state);
  PageCount page{settings.lines_per_page, 5};
  write_identifier_blocks(out, state.table, settings, state.source_files, &page);
  if (settings.post_form_feed) out.put(kFormFeed);
}
