/*
 * Checks the listing of chosen line ranges, from the parsing of one entry to the bytes that reach
 * a file, the printer or the screen. A test adds its sources, queues the keys that answer the
 * range questions and then lists. The keys go in first because the questions come up as each file
 * is opened, and an empty entry ends them before the tenth. Expected text is joined with bare line
 * feeds from begin comment, source lines and end comment, and crlf converts it at the end.
 */
#include "listing/extractions.h"

#include <string>

#include "listing/listing_test_support.h"

namespace {

// "line N" for N = first..last, one per line.
std::string lines(int first, int last) {
  std::string out;
  for (int n = first; n <= last; ++n) out += "line " + std::to_string(n) + "\n";
  return out;
}

std::string begin(int start, int end, const std::string& name = "A.C") {
  return "/* Begin extraction of << C:\\WORK\\" + name + " >> lines " + std::to_string(start) + " through " +
         std::to_string(end) + " */\n\n";
}

const std::string kEnd = "/* end extraction */\n\n";

class Extractions : public ListingTest {
 protected:
  Extractions() {
    state.settings.extractions = true;
    // Margin 0 turns wrapping off, so one source line gives one output line.
    state.settings.right_margin = 0;
  }
};

}  // namespace

TEST(ExtractionEntry, StartAndEndNumbers) {
  struct Case {
    const char* entry;
    int start;
    int end;
  };
  // The first separator decides. In " 10-20" that is the leading blank, so the start has no digits
  // and reads as 0, and the end is 10. In "10 - 20" it is the blank after 10; the "-" then stands
  // where the end's digits should begin, which gives 0. Numbers too large for an int stop at
  // 2147483647.
  const Case cases[] = {
      {"10-20", 10, 20},
      {"10:20", 10, 20},
      {"10 20", 10, 20},
      {"10-   20", 10, 20},
      {"15", 15, 15},
      {"-5", 0, 5},
      {" 10-20", 0, 10},
      {"10 - 20", 10, 0},
      {"7x-9y", 7, 9},
      {"abc", 0, 0},
      {"30-", 30, 0},
      {"123456-123457", 123456, 123457},
      {"99999999999999", 2147483647, 2147483647},
  };
  for (const Case& c : cases) {
    ExtractionRange range = parse_extraction_entry(c.entry);
    EXPECT_EQ(range.start, c.start) << c.entry;
    EXPECT_EQ(range.end, c.end) << c.entry;
  }
}

TEST_F(Extractions, QuestionScreen) {
  add_source("A.C", lines(1, 3));
  when_keys_run_out([&] {
    EXPECT_EQ(row(2), "   Source file: C:\\WORK\\A.C");
    EXPECT_EQ(row(5), "   Extraction #1:  2-3");
    // Column 19 is the first character of the answer, after 3 blanks, 14 characters of label and 2
    // blanks; column 3 is the label's first.
    EXPECT_EQ(attr(5, 19), 0x79);
    EXPECT_EQ(attr(5, 3), 23);
    EXPECT_EQ(row(6), "   Extraction #2:");
    EXPECT_TRUE(pc().video.cursor_visible());
    // Enter on the empty second question ends the questions and lets the listing run.
    type_keys("<Enter>");
  });
  type_keys("2-3<Enter>");
  EXPECT_EQ(list_to_file(), crlf(begin(2, 3) + lines(2, 3) + kEnd + "\f"));
  EXPECT_EQ(row(2), "") << "the screen is cleared after the last entry";
}

TEST_F(Extractions, RangesInAnyOrderToAFileWithLineNumbers) {
  add_source("A.C", lines(1, 5));
  state.settings.supply_line_numbers = true;
  type_keys("2-3<Enter>1:1<Enter><Enter>");
  // Ranges come out in the order typed, and the numbers are those of the source lines. With
  // extractions on, a file gets no page header.
  EXPECT_EQ(list_to_file(), crlf(begin(2, 3) + "   2   line 2\n   3   line 3\n" + kEnd + begin(1, 1) +
                                 "   1   line 1\n" + kEnd + "\f"));
  // Each range starts on a cleared screen, its message one row lower.
  EXPECT_EQ(row(6), "");
  EXPECT_EQ(row(7), "   Extracting lines:  1 through 1 to C:\\WORK\\OUT.TXT");
}

TEST_F(Extractions, ScreenRangesEndWithTheSpacePrompt) {
  add_source("A.C", lines(1, 4));
  type_keys("2 3<Enter><Enter>");
  when_keys_run_out([&] {
    // The text counts its leading blank: 28 characters centred in 80 columns leave 26 blanks
    // before it.
    EXPECT_EQ(row(24), std::string(26, ' ') + " PRESS SPACE BAR TO CONTINUE");
    EXPECT_EQ(attr(24, 0), 23);
    type_keys("<Space>");
  });
  EXPECT_EQ(list_to_screen(), crlf(begin(2, 3) + "\n" + lines(2, 3) + kEnd)) << "no form feed on the screen";
}

TEST_F(Extractions, RangeEndingBelowItsStartGetsBothComments) {
  add_source("A.C", lines(1, 12));
  type_keys("5-4<Enter>10-5<Enter><Enter>");
  EXPECT_EQ(list_to_file(), crlf(begin(5, 4) + kEnd + begin(10, 5) + kEnd + "\f"));
}

TEST_F(Extractions, EndOfFileClosesTheRangeAndLaterRangesStillFollow) {
  add_source("A.C", lines(1, 5));
  // The file has 5 lines, so 4-99 is closed by its end, 50-60 leaves no comments at all, and 1-1
  // is found by reading the file again.
  type_keys("4-99<Enter>50-60<Enter>1-1<Enter><Enter>");
  EXPECT_EQ(list_to_file(), crlf(begin(4, 99) + lines(4, 5) + kEnd + begin(1, 1) + lines(1, 1) + kEnd + "\f"));
}

TEST_F(Extractions, StartZeroEndsTheListOfTheFile) {
  add_source("A.C", lines(1, 3));
  add_source("B.C", lines(1, 3));
  // "-5" reads as 0 to 5, and the start of 0 drops the 2-2 typed after it. The first empty entry
  // ends the questions for A.C; 3-3 answers those for B.C.
  type_keys("-5<Enter>2-2<Enter><Enter>3-3<Enter><Enter>");
  EXPECT_EQ(list_to_file(), crlf(begin(3, 3, "B.C") + lines(3, 3) + kEnd + "\f")) << "nothing of A.C, not even \\f";
}

TEST_F(Extractions, PrinterHeaderAndPageBreaksCountingSkippedLines) {
  add_source("A.C", lines(1, 6));
  add_source("B.C", lines(1, 2));
  state.settings.lines_per_page = 4;
  type_keys("4-5<Enter><Enter><Enter>");
  const std::string header_a = " C:\\WORK\\A.C  " + kDateText;
  const std::string header_b = " C:\\WORK\\B.C  " + kDateText;
  EXPECT_EQ(list_to_printer(), crlf(header_a + "    Page:  1\n\n" + begin(4, 5) + lines(4, 5) + "\f" + header_a +
                                    "    Page:  2\n\n" + kEnd + "\f" + header_b + "    Page:  2\n\n" + "\f"))
      << "the break before line 3 would leave page 1 with its header alone";
}

TEST_F(Extractions, TenRanges) {
  add_source("A.C", lines(1, 2));
  std::string keys;
  // No empty entry follows: the tenth answer ends the questions by itself.
  for (int k = 0; k < 10; ++k) keys += "1-1<Enter>";
  type_keys(keys);
  std::string expected;
  for (int k = 0; k < 10; ++k) expected += begin(1, 1) + lines(1, 1) + kEnd;
  EXPECT_EQ(list_to_file(), crlf(expected + "\f"));
}

TEST_F(Extractions, OutlineAndIndentationOfARangeAsInTheWholeListing) {
  add_source("A.C", "main()\n{\nint x;\nif (x)\n{\nfoo();\n}\n}\n");
  state.settings.indent_style = 1;
  state.settings.structure_outlining = true;
  type_keys("5-7<Enter><Enter>");
  EXPECT_EQ(list_to_file(), crlf(begin(5, 7) + "|  +--{\n|  |     foo();\n|  +--}\n" + kEnd + "\f"));
}

TEST_F(Extractions, EachRangeStartsWithTheStateOfTheFilesStart) {
  add_source("A.C", "if (x)\nfoo();\nbar();\n");
  state.settings.indent_style = 1;
  // The first range stops while the indent after the if is still pending. The second pass starts
  // afresh and meets the if again, so foo(); gets one level and bar(); none.
  type_keys("1-1<Enter>2-3<Enter><Enter>");
  EXPECT_EQ(list_to_file(), crlf(begin(1, 1) + "if (x)\n" + kEnd + begin(2, 3) + "   foo();\nbar();\n" + kEnd + "\f"));
}

TEST_F(Extractions, FilePageBreaksHaveNoHeaderText) {
  add_source("A.C", lines(1, 4));
  state.settings.lines_per_page = 3;
  type_keys("1-3<Enter><Enter>");
  EXPECT_EQ(list_to_file(),
            crlf(begin(1, 3) + lines(1, 1) + "\f    Page:  2\n\n" + lines(2, 3) + "\f    Page:  3\n\n" + kEnd + "\f"));
}

namespace {

// A page break whose page would hold nothing is left out, and its page
// number with it; a file of which nothing was written gets no post form
// feed. A 40-line file, LINES PER PAGE 6 (5 once lowered): breaks are due
// before lines 5, 10, ... 40.
struct PageBreakCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  bool printer;
  const char* keys;
  std::string expected;  // after the printer's header, crlf still to apply
};

class ExtractionPageBreaks : public Extractions, public ::testing::WithParamInterface<PageBreakCase> {};

const std::string kHeader40 = " C:\\WORK\\A.C  " + kDateText;

const PageBreakCase kPageBreakCases[] = {
    {"FileRangeAtTheStartUnchanged", false, "1-3<Enter><Enter>", begin(1, 3) + lines(1, 3) + kEnd + "\f"},
    {"FileRangeInTheMiddle", false, "20-22<Enter><Enter>", begin(20, 22) + lines(20, 22) + kEnd + "\f"},
    {"FileRangeAtTheEnd", false, "38-40<Enter><Enter>",
     begin(38, 40) + lines(38, 39) + "\f    Page:  2\n\n" + lines(40, 40) + kEnd + "\f"},
    {"FileWithoutRangesWritesNothing", false, "<Enter>", ""},
    {"PrinterRangeAtTheStartUnchanged", true, "1-3<Enter><Enter>", begin(1, 3) + lines(1, 3) + kEnd + "\f"},
    {"PrinterRangeInTheMiddle", true, "20-22<Enter><Enter>", begin(20, 22) + lines(20, 22) + kEnd + "\f"},
    {"PrinterRangeAtTheEnd", true, "38-40<Enter><Enter>",
     begin(38, 40) + lines(38, 39) + "\f" + kHeader40 + "    Page:  2\n\n" + lines(40, 40) + kEnd + "\f"},
    {"PrinterWithoutRangesWritesItsHeader", true, "<Enter>", "\f"},
    {"PrinterBreakAfterAWrittenRangeStays", true, "2-3<Enter>30-31<Enter><Enter>",
     begin(2, 3) + lines(2, 3) + kEnd + "\f" + kHeader40 + "    Page:  2\n\n" + begin(30, 31) + lines(30, 31) + kEnd +
         "\f"},
};

TEST_P(ExtractionPageBreaks, EmptyPagesAreLeftOut) {
  const PageBreakCase& c = GetParam();
  add_source("A.C", lines(1, 40));
  state.settings.lines_per_page = 6;
  type_keys(c.keys);
  // The printer's first header goes out before the questions are asked, so it precedes the
  // expected text even without ranges.
  if (c.printer)
    EXPECT_EQ(list_to_printer(), crlf(kHeader40 + "    Page:  1\n\n" + c.expected));
  else
    EXPECT_EQ(list_to_file(), crlf(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtractionPageBreaks, ::testing::ValuesIn(kPageBreakCases),
                         [](const ::testing::TestParamInfo<PageBreakCase>& info) { return info.param.name; });

}  // namespace
