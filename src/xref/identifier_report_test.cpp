#include "xref/identifier_report.h"

#include <gtest/gtest.h>

#include "xref/xref_test_support.h"

namespace {

using K = IdentifierKind;

// Two sources of 42 lines together and four identifiers, as the sort
// leaves them at the top of the table.
ProgramState two_file_run() {
  ProgramState state;
  state.source_files.source_names = {"C:\\WORK\\MAIN.C", "C:\\WORK\\UTIL.C"};
  state.scan.total_lines = 42;
  put_identifier(state.table, 3997, "count", K::Variable, {{0, 3}, {0, 10}, {1, 4}});
  put_identifier(state.table, 3998, "helper", K::Function, {{0, 12}, {1, -2}, {1, 9}});
  put_identifier(state.table, 3999, "main", K::Function, {{0, -8}});
  put_identifier(state.table, 4000, "MAX", K::Defined, {{0, 1}, {0, 10}, {1, 5}});
  return state;
}

std::string header(int right_margin, const std::string& search_line = "Searched for all identifiers") {
  return "2 input files -- 42 total lines of code\n" + search_line + "\n" +
         std::string(right_margin > 1 ? right_margin - 1 : 0, '-') + "\n\n";
}

std::string report_of(const ProgramState& state) {
  CapturedOutput out;
  write_report_text(out.file(), state);
  return out.bytes();
}

TEST(ReportText, Defaults) {
  ProgramState state = two_file_run();
  EXPECT_EQ(report_of(state), crlf(header(80) +
                                   "count : Variable\n"
                                   "     C:\\WORK\\MAIN.C 3 10 C:\\WORK\\UTIL.C 4 \n"
                                   "helper : Function\n"
                                   "     C:\\WORK\\MAIN.C 12 C:\\WORK\\UTIL.C >>2 9 \n"
                                   "main : Function\n"
                                   "     C:\\WORK\\MAIN.C >>8 \n"
                                   "MAX : #defined\n"
                                   "     C:\\WORK\\MAIN.C 1 10 C:\\WORK\\UTIL.C 5 \n"
                                   "\f"));
}

TEST(ReportText, ShortPagesBreakInsideAnIdentifiersOccurrences) {
  ProgramState state = two_file_run();
  state.settings.lines_per_page = 6;
  state.settings.right_margin = 30;
  EXPECT_EQ(report_of(state), crlf(header(30) +
                                   "count : Variable\n"
                                   "     C:\\WORK\\MAIN.C 3 10 \n"
                                   "     \f     C:\\WORK\\UTIL.C 4 \n"
                                   "helper : Function\n"
                                   "     C:\\WORK\\MAIN.C 12 \n"
                                   "     C:\\WORK\\UTIL.C >>2 \n"
                                   "     9 \n"
                                   "main : Function\n"
                                   "     \f     C:\\WORK\\MAIN.C >>8 \n"
                                   "MAX : #defined\n"
                                   "     C:\\WORK\\MAIN.C 1 10 \n"
                                   "     C:\\WORK\\UTIL.C 5 \n"
                                   "\f"));
}

TEST(ReportText, ShortPagesBreakAfterABlock) {
  ProgramState state = two_file_run();
  state.settings.lines_per_page = 6;
  state.settings.post_form_feed = 0;
  // The header fills lines 1-4 and count's block 5-6, so the page is full;
  // the next page's third block fills it again.
  EXPECT_EQ(report_of(state).substr(crlf(header(80)).size()),
            crlf("count : Variable\n"
                 "     C:\\WORK\\MAIN.C 3 10 C:\\WORK\\UTIL.C 4 \n"
                 "\f"
                 "helper : Function\n"
                 "     C:\\WORK\\MAIN.C 12 C:\\WORK\\UTIL.C >>2 9 \n"
                 "main : Function\n"
                 "     C:\\WORK\\MAIN.C >>8 \n"
                 "MAX : #defined\n"
                 "     C:\\WORK\\MAIN.C 1 10 C:\\WORK\\UTIL.C 5 \n"
                 "\f"));
}

TEST(ReportText, RightMargin0PutsEveryItemOnItsOwnLine) {
  ProgramState state = two_file_run();
  state.settings.right_margin = 0;
  EXPECT_EQ(report_of(state), crlf(header(0) +
                                   "count : Variable\n"
                                   "     \n"
                                   "     C:\\WORK\\MAIN.C \n"
                                   "     3 \n"
                                   "     10 \n"
                                   "     C:\\WORK\\UTIL.C 4 \n"
                                   "helper : Function\n"
                                   "     \n"
                                   "     C:\\WORK\\MAIN.C \n"
                                   "     12 \n"
                                   "     \n"
                                   "     C:\\WORK\\UTIL.C \n"
                                   "     >>2 \n"
                                   "     9 \n"
                                   "main : Function\n"
                                   "     C:\\WORK\\MAIN.C >>8 \n"
                                   "MAX : #defined\n"
                                   "     \n"
                                   "     C:\\WORK\\MAIN.C \n"
                                   "     1 \n"
                                   "     10 \n"
                                   "     C:\\WORK\\UTIL.C 5 \n"
                                   "\f"));
}

TEST(ReportText, FileNameLongerThanTheMarginIsPrecededByABlankLine) {
  ProgramState state = two_file_run();
  state.settings.right_margin = 20;
  EXPECT_EQ(report_of(state), crlf(header(20) +
                                   "count : Variable\n"
                                   "     \n"
                                   "     C:\\WORK\\MAIN.C \n"
                                   "     3 10 C:\\WORK\\UTIL.C 4 \n"
                                   "helper : Function\n"
                                   "     \n"
                                   "     C:\\WORK\\MAIN.C \n"
                                   "     12 \n"
                                   "     C:\\WORK\\UTIL.C \n"
                                   "     >>2 9 \n"
                                   "main : Function\n"
                                   "     C:\\WORK\\MAIN.C >>8 \n"
                                   "MAX : #defined\n"
                                   "     \n"
                                   "     C:\\WORK\\MAIN.C \n"
                                   "     1 10 C:\\WORK\\UTIL.C 5 \n"
                                   "\f"));
}

TEST(ReportText, WithoutLineNumbersNamesOnlyAndNoPageBreaks) {
  ProgramState state;
  state.source_files.source_names = {"C:\\WORK\\MAIN.C", "C:\\WORK\\UTIL.C"};
  state.scan.total_lines = 42;
  state.settings.include_line_numbers = 0;
  state.settings.lines_per_page = 2;
  put_identifier(state.table, 3997, "count", K::Variable, {});
  put_identifier(state.table, 3998, "helper", K::Function, {});
  put_identifier(state.table, 3999, "main", K::Function, {});
  put_identifier(state.table, 4000, "MAX", K::Defined, {});
  EXPECT_EQ(report_of(state), crlf(header(80) +
                                   "count : Variable\n"
                                   "helper : Function\n"
                                   "main : Function\n"
                                   "MAX : #defined\n"
                                   "\f"));
}

TEST(ReportText, LeftMargin10Indentation5) {
  ProgramState state = two_file_run();
  state.settings.left_margin = 10;
  state.settings.id_list_indent_level = 5;
  EXPECT_EQ(report_of(state), crlf(header(80) +
                                   "          count : Variable\n"
                                   "               C:\\WORK\\MAIN.C 3 10 C:\\WORK\\UTIL.C 4 \n"
                                   "          helper : Function\n"
                                   "               C:\\WORK\\MAIN.C 12 C:\\WORK\\UTIL.C >>2 9 \n"
                                   "          main : Function\n"
                                   "               C:\\WORK\\MAIN.C >>8 \n"
                                   "          MAX : #defined\n"
                                   "               C:\\WORK\\MAIN.C 1 10 C:\\WORK\\UTIL.C 5 \n"
                                   "\f"));
}

TEST(ReportText, FilesZeroOneZeroWithInitialFormFeedOnly) {
  ProgramState state;
  state.source_files.source_names = {"C:\\WORK\\MAIN.C", "C:\\WORK\\UTIL.C"};
  state.scan.total_lines = 42;
  state.settings.search_for = "total";
  state.settings.search_mode = SearchMode::SingleName;
  state.settings.initial_form_feed = 1;
  state.settings.post_form_feed = 0;
  put_identifier(state.table, 4000, "total", K::Variable, {{0, 2}, {1, 3}, {0, 7}});
  EXPECT_EQ(report_of(state), crlf("\f" + header(80, "Searched for ** total **") +
                                   "total : Variable\n"
                                   "     C:\\WORK\\MAIN.C 2 C:\\WORK\\UTIL.C 3 C:\\WORK\\MAIN.C 7 \n"));
}

struct HeaderCase {
  SearchMode mode;
  const char* search_for;
  int right_margin;
  const char* search_line;
};

TEST(ReportText, EmptyTableWritesTheHeaderOfEachSearch) {
  const HeaderCase cases[] = {
      {SearchMode::Functions, "FUNCTIONS", 80, "Searched for functions only"},
      {SearchMode::Variables, "VARIABLES", 80, "Searched for variables only"},
      {SearchMode::AllIdentifiers, "ALL IDENTIFIERS", 2, "Searched for all identifiers"},
      {SearchMode::DefinedNames, "#DEFINED VARIABLES", 1, "Search for #defined identifiers"},
      {SearchMode::SingleName, "100%d%s", 500, "Searched for ** 100%d%s **"},
  };
  for (const HeaderCase& c : cases) {
    ProgramState state;
    state.source_files.source_names = {"C:\\WORK\\MAIN.C", "C:\\WORK\\UTIL.C"};
    state.scan.total_lines = 42;
    state.settings.search_mode = c.mode;
    state.settings.search_for = c.search_for;
    state.settings.right_margin = c.right_margin;
    state.settings.initial_form_feed = 1;
    EXPECT_EQ(report_of(state), crlf("\f" + header(c.right_margin, c.search_line) + "\f")) << c.search_line;
  }
}

TEST(ReportText, CountsBeyondSixteenBits) {
  ProgramState state;
  state.source_files.source_names.assign(600, "C:\\A.C");
  state.scan.total_lines = 123456;
  state.settings.post_form_feed = 0;
  EXPECT_EQ(report_of(state), crlf("600 input files -- 123456 total lines of code\n"
                                   "Searched for all identifiers\n" +
                                   std::string(79, '-') + "\n\n"));
}

}  // namespace
