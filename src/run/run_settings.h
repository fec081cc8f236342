// The options of one run, as the options form leaves them, and the rules
// that read two of its texts.
#pragma once

#include <string>

// Which identifiers the scan collects, from the SEARCH FOR text.
enum class SearchMode { Functions, Variables, AllIdentifiers, DefinedNames, SingleName };

// Setting texts hold at most 80 characters, as the form's fields allow.
constexpr int kSettingTextLength = 80;

struct RunSettings {
  bool produce_identifier_list = false;
  bool print_source_listing = false;
  std::string output_target = "SCREEN";  // "SCREEN", "PRINTER" or a path name
  int lines_per_page = 60;               // 0-1000, 0 = no page breaks
  int left_margin = 0;                   // 0-80
  int right_margin = 80;                 // 0-500
  bool initial_form_feed = false;
  bool post_form_feed = true;
  int listing_indent_level = 3;  // 0-10
  int indent_style = 0;          // 0, 1, 2
  bool supply_line_numbers = false;
  bool extractions = false;
  bool structure_outlining = false;
  bool include_line_numbers = true;
  int id_list_indent_level = 5;  // 0-80
  std::string search_for = "ALL IDENTIFIERS";
  bool case_sensitive_sort = false;
  SearchMode search_mode = SearchMode::AllIdentifiers;  // derived once the form is done
};

// Exact, case-sensitive: the four mode texts, anything else one name.
SearchMode resolve_search_mode(const std::string& search_for);

// OUTPUT FILE read as exactly "SCREEN", exactly "PRINTER" (device PRN), or
// a file path.
enum class OutputChannel { Screen, Printer, File };
OutputChannel output_channel(const std::string& output_target);
