// The options of one run, as the options form leaves them, and the rules
// that read two of its texts.
#pragma once

#include <string>

// Which identifiers the scan collects, from the SEARCH FOR text.
enum class SearchMode { Functions, Variables, AllIdentifiers, DefinedNames, SingleName };

// Setting texts hold at most 80 characters, as the form's fields allow.
constexpr int kSettingTextLength = 80;

struct RunSettings {
  int produce_identifier_list = 0;  // flags hold 0 or 1
  int print_source_listing = 0;
  std::string output_target = "SCREEN";  // "SCREEN", "PRINTER" or a path name
  int lines_per_page = 60;               // 0-1000, 0 = no page breaks
  int left_margin = 0;                   // 0-80
  int right_margin = 80;                 // 0-500
  int initial_form_feed = 0;
  int post_form_feed = 1;
  int listing_indent_level = 3;  // 0-10
  int indent_style = 0;          // 0, 1, 2
  int supply_line_numbers = 0;
  int extractions = 0;
  int structure_outlining = 0;
  int include_line_numbers = 1;
  int id_list_indent_level = 5;  // 0-80
  std::string search_for = "ALL IDENTIFIERS";
  int case_sensitive_sort = 0;
  SearchMode search_mode = SearchMode::AllIdentifiers;  // derived once the form is done
};

// Exact, case-sensitive: the four mode texts, anything else one name.
SearchMode resolve_search_mode(const std::string& search_for);

// OUTPUT FILE read as exactly "SCREEN", exactly "PRINTER" (device PRN), or
// a file path.
enum class OutputChannel { Screen, Printer, File };
OutputChannel output_channel(const std::string& output_target);
