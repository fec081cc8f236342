/*
 * Feeds lists of words through read_command_line and checks the settings, the refusal texts and
 * the arguments passed on. The helper read builds an argument vector with the program's name in
 * front and keeps the strings in static storage, because the result points into them. Each call
 * replaces those strings, so a test must look at the arguments of one result before it reads the
 * next line. Tables of cases cover accepted and refused options; the other tests cover the help
 * text, plain arguments, extraction ranges and early answers.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

CommandLine read(std::vector<std::string> words) {
  static std::vector<std::string> kept;
  kept = std::move(words);
  // The name goes in before the pointers are taken, since an insertion moves the strings and would
  // leave earlier pointers dangling.
  kept.insert(kept.begin(), "quorlin");
  std::vector<char*> argv;
  argv.reserve(kept.size());
  for (std::string& word : kept) argv.push_back(word.data());
  // The vector of pointers may die with this call, as the result holds copies of the pointers. It
  // has no closing null, so the reader must go by the count alone.
  return read_command_line(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

// Option names are derived from the form's labels, so rewording a label changes an option that
// users type; the fixed list here makes such a change fail.
TEST(CommandLine, EveryFieldHasTheOptionNamedAfterItsLabel) {
  const std::string help = usage_text();
  for (const char* name : {"--produce-identifier-list=",
                           "--print-source-code-listing=",
                           "--output-file=",
                           "--lines-per-page=",
                           "--left-margin=",
                           "--right-margin=",
                           "--initial-form-feed=",
                           "--post-form-feed=",
                           "--source-listing-indentation-level=",
                           "--indentation-style=",
                           "--supply-line-numbers=",
                           "--extractions=",
                           "--add-structure-outlining=",
                           "--include-line-numbers=",
                           "--identifier-list-indentation-level=",
                           "--search-for=",
                           "--sorting=",
                           "--search-name=",
                           "--extract=",
                           "--run",
                           "--force"}) {
    // The two blanks match the start of a help row, not a mention such as "In a --run run". The
    // "=" in the names keeps "--extract=" from being satisfied by "--extractions=".
    EXPECT_NE(help.find(std::string("  ") + name), std::string::npos) << name;
  }
}

TEST(CommandLine, OptionsSetTheFieldsAsTheFormWould) {
  struct Case {
    std::vector<std::string> words;
    std::function<bool(const RunSettings&)> holds;
  };
  // The cases include the edges: leading zeros, the largest page length, keywords in mixed case,
  // and a repeated equal value. "--output-file=-" brings --run along because it is refused without
  // it, and "all" stays a plain name through --search-name.
  const std::vector<Case> cases = {
      {{"--produce-identifier-list=YES"}, [](const RunSettings& s) { return s.produce_identifier_list; }},
      {{"--post-form-feed=no"}, [](const RunSettings& s) { return !s.post_form_feed; }},
      {{"--lines-per-page=0060"}, [](const RunSettings& s) { return s.lines_per_page == 60; }},
      {{"--lines-per-page=1000"}, [](const RunSettings& s) { return s.lines_per_page == 1000; }},
      {{"--indentation-style=2"}, [](const RunSettings& s) { return s.indent_style == 2; }},
      {{"--output-file=Printer"}, [](const RunSettings& s) { return s.output_target == "PRINTER"; }},
      {{"--output-file=out/list.txt"}, [](const RunSettings& s) { return s.output_target == "OUT\\LIST.TXT"; }},
      {{"--output-file=-", "--run"}, [](const RunSettings& s) { return s.output_target == "-"; }},
      {{"--search-for=Defined"}, [](const RunSettings& s) { return s.search_for == "#DEFINED VARIABLES"; }},
      {{"--search-for=Main"}, [](const RunSettings& s) { return s.search_for == "Main"; }},
      {{"--search-name=all"}, [](const RunSettings& s) { return s.search_for == "all"; }},
      {{"--sorting=CASE-SENSITIVE"}, [](const RunSettings& s) { return s.case_sensitive_sort; }},
      {{"--left-margin=4", "--left-margin=4"}, [](const RunSettings& s) { return s.left_margin == 4; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.front());
    std::vector<std::string> words = c.words;
    // The file argument goes last, since an option after it would be refused.
    words.push_back("*.c");
    CommandLine line = read(words);
    ASSERT_EQ(line.answer, CommandLine::Answer::Run) << line.refusal;
    EXPECT_TRUE(c.holds(line.settings));
    // The options are used up by the reader, which leaves the program's name and the file. The
    // assertion also guards the index on the next line.
    ASSERT_EQ(line.arguments.size(), 2u);
    EXPECT_STREQ(line.arguments[1], "*.c");
  }
}

TEST(CommandLine, RefusedLinesNameTheOptionAndWhatItTakes) {
  struct Case {
    std::vector<std::string> words;
    std::string message;
  };
  // Most lines include a file argument, so that the option is what gets refused. "99999999999"
  // does not fit a 32-bit int and must be refused like 1001. The eleven ranges are each well
  // formed, so their count alone is at fault. The last cases break rules about the line as a
  // whole.
  const std::vector<Case> cases = {
      {{"--lines-per-page=1001", "*.c"},
       "--lines-per-page=1001 is not allowed; --lines-per-page takes a number from 0 to 1000"},
      {{"--lines-per-page=99999999999", "*.c"}, "--lines-per-page takes a number from 0 to 1000"},
      {{"--left-margin=-1", "*.c"}, "--left-margin takes a number from 0 to 80"},
      {{"--extractions", "*.c"}, "--extractions needs a value: yes or no"},
      {{"--output-file=" + std::string(65, 'a'), "*.c"}, "a file name of up to 64 characters"},
      {{"--bogus", "*.c"}, "unknown option --bogus"},
      {{"--force=yes", "*.c"}, "--force takes no value"},
      {{"--sorting=case-sensitive", "--sorting=case-insensitive", "*.c"}, "conflict"},
      {{"--search-name=VARIABLES", "*.c"}, "--search-name=VARIABLES is not allowed"},
      {{"--extractions=yes", "--extract=1-2,,3", "*.c"}, "--extract=1-2,,3 is not allowed"},
      {{"--extractions=yes", "--extract=1,2,3,4,5,6,7,8,9,10,11", "*.c"}, "up to ten line ranges"},
      {{"--extract=1-2", "*.c"}, "--extract needs --extractions=yes"},
      {{"--run"}, "--run needs a file argument"},
      {{"--run", "a.c", "b.c"}, "one file argument only"},
      {{"*.c", "--run"}, "option --run after the file argument *.c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.front());
    CommandLine line = read(c.words);
    EXPECT_EQ(line.answer, CommandLine::Answer::Refused);
    // The expected text may be any part of the refusal, so a case can pin just the words that
    // matter to it.
    EXPECT_NE(line.refusal.find(c.message), std::string::npos) << line.refusal;
  }
}

// Without options even the second file word is passed on; with an option before them, the list
// would end after "a.c".
TEST(CommandLine, WithoutOptionsTheArgumentsPassAsGiven) {
  CommandLine line = read({"a.c", "b.c"});
  EXPECT_EQ(line.answer, CommandLine::Answer::Run);
  EXPECT_FALSE(line.batch_run);
  EXPECT_FALSE(line.options_given);
  ASSERT_EQ(line.arguments.size(), 3u);
  EXPECT_STREQ(line.arguments[2], "b.c");
}

TEST(CommandLine, ExtractRangesForEveryFileAndForOneFile) {
  // The two --extract options do not conflict, because one is for every file and the other for a
  // named one.
  CommandLine line = read({"--extractions=yes", "--extract=10-20,30:40", "--extract=src/a.c=5", "--run", "*.c"});
  ASSERT_EQ(line.answer, CommandLine::Answer::Run) << line.refusal;
  EXPECT_TRUE(line.batch_run);
  EXPECT_EQ(line.extractions.every_file, (std::vector<std::string>{"10-20", "30:40"}));
  // The file was given with a slash and is looked up with a backslash, the form in which the
  // reader stores it. The next line shows that a file without ranges of its own falls back to
  // those for every file.
  EXPECT_EQ(line.extractions.entries_for("src\\a.c"), (std::vector<std::string>{"5"}));
  EXPECT_EQ(line.extractions.entries_for("B.C"), line.extractions.every_file);
}

// The unknown option after --help is never reached, and a valid option before --version does not
// change the answer.
TEST(CommandLine, HelpAndVersionAnswerBeforeAnythingElse) {
  EXPECT_EQ(read({"--help", "--bogus"}).answer, CommandLine::Answer::Help);
  EXPECT_EQ(read({"--lines-per-page=5", "--version"}).answer, CommandLine::Answer::Version);
  EXPECT_NE(version_text().find("quorlin "), std::string::npos);
}
