#include "analysis/identifier_recognition.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "analysis/identifier_table.h"
#include "analysis/occurrence_test_support.h"
#include "analysis/scan_test_support.h"
#include "analysis/scanner.h"
#include "driver/program_driver.h"
#include "test_support.h"

namespace {

using platform::InputFile;
using platform::LineEnds;

class RecognitionTest : public HeadlessTest {
 protected:
  ProgramState state;
  // Whether a single-name search passes over other words, as the driver
  // has it.
  bool narrowed = true;

  RecognitionTest() { state.source_files.source_names = {"C:\\A.C", "C:\\DEFS.H"}; }

  // Scans the files in order the way the driver's scan loop does, with
  // SEARCH FOR set to search_for, and returns the table as text: one line
  // per name in table order, "name kind file:line ...", a definition's line
  // negative.
  std::string scan(const std::string& search_for, const std::vector<std::string>& files,
                   LineEnds line_ends = LineEnds::BareLfAsCrLf) {
    state.settings.search_for = search_for;
    state.settings.search_mode = resolve_search_mode(search_for);
    state.scan = ScanState{};
    narrow_scan_to_search(state.scanner, state.settings);
    if (!narrowed) search_only(state.scanner, "");
    clear_identifier_table(state.table);
    open_status_display(state);
    state.scan.current_line = 1;
    state.scan.total_lines = 1;
    for (size_t i = 0; i < files.size(); ++i) {
      state.scan.file_index = static_cast<int>(i);
      if (state.source_files.source_names[i].ends_with(".H")) {
        state.scan.header_file = true;
        state.scan.count_in_total = false;
      }
      start_source_file(state.scanner, state.scan, std::make_unique<InputFile>(files[i], line_ends));
      for (;;) {
        state.scan.followed_by_paren = false;
        state.scan.after_define = false;
        if (next_source_word(state).empty()) break;
        classify_source_word(state);
        EXPECT_EQ(state.scan.terminator, 0);
      }
    }
    return table_text();
  }

  std::string scan(const std::string& search_for, const std::string& source) {
    return scan(search_for, std::vector<std::string>{source});
  }

  std::string table_text() {
    static const char* kinds[] = {"Function", "Variable", "Defined"};
    std::ostringstream out;
    sort_identifier_table(state.table, 1, pc().check);
    for (const IdentifierEntry& e : state.table.slots) {
      if (!e.name) continue;
      out << e.name << " " << kinds[static_cast<int>(e.kind)];
      for (const Occurrence& o : decoded_occurrences_of(state.table, e)) out << " " << o.file << ":" << o.line;
      out << "\n";
    }
    return out.str();
  }
};

TEST(ReservedWords, TableAndLookup) {
  EXPECT_EQ(kReservedWords.front(), "if");
  EXPECT_EQ(kReservedWords[7], "#define");
  EXPECT_EQ(kReservedWords[39], "FILE");
  EXPECT_EQ(kReservedWords[40], "signed");
  EXPECT_EQ(kReservedWords.back(), "_Thread_local");
  for (std::string_view word : kReservedWords) EXPECT_TRUE(is_reserved_word(word)) << word;
  for (const char* word :
       {"If",      "file",    "main",       "printf",        "in",    "ints",          "unsigned_",       "define",
        "include", "",        "bool",       "true",          "false", "_Static_asser", "_Static_assertx", "_bool",
        "Inline",  "inlined", "signedness", "_Thread_local_"})
    EXPECT_FALSE(is_reserved_word(word)) << word;
}

// Every piece of every reserved word, and each with a byte more, as slices
// of a longer text: the lookup answers as a search of the table does.
TEST(ReservedWords, LookupMatchesASearchOfTheTable) {
  auto in_table = [](std::string_view w) {
    return std::find(kReservedWords.begin(), kReservedWords.end(), w) != kReservedWords.end();
  };
  const std::string text = [] {
    std::string out;
    for (std::string_view word : kReservedWords) out += std::string(word) + "s";
    return out;
  }();
  size_t checked = 0;
  for (size_t from = 0; from < text.size(); ++from) {
    for (size_t length = 0; length <= 16 && from + length <= text.size(); ++length) {
      std::string_view w(text.data() + from, length);
      ASSERT_EQ(is_reserved_word(w), in_table(w)) << w;
      ++checked;
    }
  }
  EXPECT_GT(checked, 5000u);
  EXPECT_FALSE(is_reserved_word(std::string_view("if\0", 3)));
}

TEST_F(RecognitionTest, UnderscoresStartNamesAndNumbersGiveNone) {
  const std::string source =
      "int _abc, __x, x;\n"
      "long a = 1UL + 0x1FUL + 1e-10 + .5f + 0x1p3 + 07 + a1;\n"
      "int inlined(int unsigned_count, int signedness);\n"
      "__kmalloc(2); kmalloc(3);\n";
  EXPECT_EQ(scan("ALL IDENTIFIERS", source),
            "__kmalloc Function 0:4\n"
            "__x Variable 0:1\n"
            "_abc Variable 0:1\n"
            "a Variable 0:2\n"
            "a1 Variable 0:2\n"
            "inlined Function 0:3\n"
            "kmalloc Function 0:4\n"
            "signedness Variable 0:3\n"
            "unsigned_count Variable 0:3\n"
            "x Variable 0:1\n");
  EXPECT_EQ(scan("FUNCTIONS", source),
            "__kmalloc Function 0:4\n"
            "inlined Function 0:3\n"
            "kmalloc Function 0:4\n");
  EXPECT_EQ(scan("_abc", source), "_abc Variable 0:1\n");
  EXPECT_EQ(scan("UL", source), "");
}

// Each keyword C gained since 1989 is left out of every search mode but
// the single name, as the older ones are.
TEST_F(RecognitionTest, KeywordsCGainedAreReservedWords) {
  for (const char* keyword : {"signed", "inline", "restrict", "_Bool", "_Complex", "_Imaginary", "_Alignas", "_Alignof",
                              "_Atomic", "_Generic", "_Noreturn", "_Static_assert", "_Thread_local"}) {
    const std::string k = keyword;
    const std::string source = k + "(a);\n" + k + " b;\n";
    EXPECT_EQ(scan("FUNCTIONS", source), "") << k;
    EXPECT_EQ(scan("VARIABLES", source), "a Variable 0:1\nb Variable 0:2\n") << k;
    EXPECT_EQ(scan("ALL IDENTIFIERS", source), "a Variable 0:1\nb Variable 0:2\n") << k;
    EXPECT_EQ(scan(k, source), k + " Function 0:1 0:2\n");
  }
  EXPECT_EQ(scan("ALL IDENTIFIERS", "bool true_; _Bool t = true; false;\n"),
            "bool Variable 0:1\n"
            "false Variable 0:1\n"
            "t Variable 0:1\n"
            "true Variable 0:1\n"
            "true_ Variable 0:1\n");
}

TEST_F(RecognitionTest, PrototypeBeforeAndAfterTheFirstDefinitionLine) {
  const std::string source =
      "int f(void);\n"
      "int main(void)\n"
      "{\n"
      "  f();\n"
      "}\n"
      "int g(void);\n";
  const std::string expected =
      "f Function 0:1 0:4\n"
      "g Function 0:-6\n"
      "main Function 0:-2\n";
  EXPECT_EQ(scan("FUNCTIONS", source), expected);
  EXPECT_EQ(scan("ALL IDENTIFIERS", source), expected);
}

TEST_F(RecognitionTest, DefinedNames) {
  const std::string source =
      "#define MAX 10\n"
      "#define SQ(x) ((x)*(x))\n"
      "int v = MAX;\n"
      "{\n"
      "#define IN(a) (a)\n"
      "}\n";
  EXPECT_EQ(scan("#DEFINED VARIABLES", source),
            "IN Function 0:5\n"
            "MAX Defined 0:1\n"
            "SQ Function 0:-2\n");
  EXPECT_EQ(scan("ALL IDENTIFIERS", source),
            "IN Function 0:5\n"
            "MAX Defined 0:1 0:3\n"
            "SQ Function 0:-2\n"
            "a Variable 0:5\n"
            "v Variable 0:3\n"
            "x Variable 0:2\n");
}

TEST_F(RecognitionTest, FileAndReservedWordsOnlyInASingleNameSearch) {
  const std::string source =
      "FILE *fp;\n"
      "int n; FILE *g;\n"
      "int main(void) { return n; }\n";
  EXPECT_EQ(scan("ALL IDENTIFIERS", source),
            "fp Variable 0:1\n"
            "g Variable 0:2\n"
            "main Function 0:3\n"
            "n Variable 0:2 0:3\n");
  EXPECT_EQ(scan("FILE", source), "FILE Variable 0:1 0:2\n");
  EXPECT_EQ(scan("int", source), "int Variable 0:2 0:3\n");
}

TEST_F(RecognitionTest, SingleNameIsCaseSensitiveAndMarksItsDefinition) {
  const std::string source =
      "int main(void)\n"
      "{ MAIN = main; }\n"
      "int main(int);\n";
  EXPECT_EQ(scan("main", source), "main Function 0:-1 0:2 0:-3\n");
}

// The words a single-name search passes over leave what classifying and
// dropping them would: a "#define" before another name, a "(" after one,
// the name itself broken by a comment, a word broken by a line end (two
// words), longer and shorter names, and names at the end of the file.
TEST_F(RecognitionTest, PassingOverOtherWordsKeepsTheSearchsResults) {
  const std::string source =
      "#define other 1\n"
      "name x;\n"
      "#define name 2\n"
      "other (name) names nam name_ Name;\n"
      "int na/*x*/me(void)\n"
      "{ f(name); g (na\nme); }\n"
      "int name(int);\n"
      "x = 1; name";
  for (const char* search : {"name", "other", "x", "g", "na", "me", "nam", "names", "int", "FUNCTIONS"}) {
    narrowed = false;
    std::string every_word = scan(search, source);
    uint32_t lines = state.scan.total_lines;
    narrowed = true;
    EXPECT_EQ(scan(search, source), every_word) << search;
    EXPECT_EQ(state.scan.total_lines, lines) << search;
  }
  EXPECT_EQ(scan("name", source), "name Defined 0:2 0:3 0:4 0:-5 0:6 0:-8 0:9\n");
}

TEST_F(RecognitionTest, FollowedByParenSkipsBlanksOnly) {
  const std::string source =
      "a (1);\n"
      "b\t(2);\n"
      "c /*x*/(3);\n"
      "d/*x*/(4);\n"  // the comment is hidden from the word, "(" ends it
      "e\n(5);\n"
      "x = (p + q);\n"
      "printf(\"%d\", n);\n";
  EXPECT_EQ(scan("FUNCTIONS", source),
            "a Function 0:1\n"
            "d Function 0:4\n"
            "printf Function 0:8\n");
}

// A single-name search passes over most words without reading them; the
// character reader still joins a word across a brace, a literal, a comment,
// a directive or (in a stream read raw) a line feed, and a number still
// swallows the letters after it. Each case gives the search's results of
// the word-by-word scan, with both line-end readings. (Each source starts
// with a blank: a file's first byte comes by way of the character reader.)
TEST_F(RecognitionTest, SkippingOtherWordsKeepsWhatTheCharacterReaderJoins) {
  const char* sources[] = {"ab{kmalloc(x);",
                           "ab}kmalloc;",
                           "ab\"s\"kmalloc;",
                           "ab's'kmalloc;",
                           "ab/*c*/kmalloc(n);",
                           "ab#if x\nkmalloc y;",
                           "ab//c\nkmalloc;",
                           "ab\nkmalloc(n);",
                           "km/*c*/alloc(n);",
                           "k{malloc(n);",
                           "km\"\"alloc;",
                           "kmalloc{x;",
                           "k\nmalloc;",
                           "51.e+kmalloc;",
                           "1kmalloc; 0x1p+kmalloc;",
                           "a1.kmalloc(n);",
                           "x.5kmalloc; y.kmalloc;",
                           "#define kmalloc(n) f(n)\nkmalloc(1);",
                           "#define x kmalloc\n#include <kmalloc.h>\n",
                           "k kmallo kmallocc _kmalloc kmalloc_ Kmalloc kmalloc",
                           "{\n}kmalloc(int n)\n{ kmalloc(n); }\n",
                           "else{kmalloc(n);} return\"\"kmalloc;",
                           "k/ kmalloc /k kmalloc/ /kmalloc",
                           "kk km kmalloc kmalloc"};
  int found = 0;
  for (const char* case_source : sources) {
    const std::string source = std::string(" ") + case_source;
    for (LineEnds line_ends : {LineEnds::BareLfAsCrLf, LineEnds::Raw}) {
      for (const char* search : {"kmalloc", "k", "x"}) {
        narrowed = false;
        std::string every_word = scan(search, {source}, line_ends);
        uint32_t lines = state.scan.total_lines;
        narrowed = true;
        EXPECT_EQ(scan(search, {source}, line_ends), every_word) << search << " in " << source;
        EXPECT_EQ(state.scan.total_lines, lines) << search << " in " << source;
        found += !every_word.empty();
      }
    }
  }
  EXPECT_GT(found, 30);
  EXPECT_EQ(scan("kmalloc", " ab{kmalloc(x); a1.kmalloc(n); 51.e+kmalloc"), "kmalloc Function 0:1\n");
}

// A word that the read buffer's end cuts is one word: the part after the
// end is no word start of its own.
TEST_F(RecognitionTest, SkippingOtherWordsAcrossTheReadBufferEnd) {
  const size_t chunk = InputFile::kBufferSize;
  for (const char* tail : {"abkmalloc(1);\nkmalloc(2);", "12kmalloc;\nkmalloc(2);", "k/*c*/malloc(1);\nkmalloc(2);"}) {
    for (size_t filler = chunk - 12; filler <= chunk + 1; ++filler) {
      std::string source = std::string(filler, ' ') + tail;
      narrowed = false;
      std::string every_word = scan("kmalloc", source);
      narrowed = true;
      EXPECT_EQ(scan("kmalloc", source), every_word) << tail << " after " << filler;
      EXPECT_NE(every_word.find(" 0:2"), std::string::npos) << tail << " after " << filler;
    }
  }
}

// The blanks and the "(" after a name may lie past the read buffer's end,
// or a zero byte may follow the blank.
TEST_F(RecognitionTest, FollowedByParenWhereverTheReadBufferEnds) {
  const size_t chunk = InputFile::kBufferSize;
  for (size_t filler = chunk - 6; filler <= chunk + 1; ++filler) {
    std::string source = std::string(filler, ' ') + "f  (1); g (2); h ";
    source += '\0';
    source += "(3);";
    EXPECT_EQ(scan("FUNCTIONS", source), "f Function 0:1\ng Function 0:1\n") << filler;
  }
}

TEST_F(RecognitionTest, VariablesNeverLookAhead) {
  const std::string source =
      "int f(int a)\n"
      "{\n"
      "  g(a);\n"
      "}\n"
      "int h(int b);\n";
  EXPECT_EQ(scan("VARIABLES", source),
            "a Variable 0:1 0:3\n"
            "b Variable 0:5\n");
  EXPECT_FALSE(state.scan.definition_seen);
}

TEST_F(RecognitionTest, AReservedWordCanFindTheDefinitionLine) {
  const std::string source =
      "{\n"
      "while (i < n)\n"
      "}\n"
      "int after(void);\n";
  EXPECT_EQ(scan("FUNCTIONS", source), "after Function 0:-4\n");
}

TEST_F(RecognitionTest, TrailingBlankOrCommentIsNoDefinitionLine) {
  EXPECT_EQ(scan("FUNCTIONS", "int main()  \nint f();\n"), "f Function 0:2\nmain Function 0:1\n");
  EXPECT_EQ(scan("FUNCTIONS", "int main() /* start */\nint f();\n"), "f Function 0:2\nmain Function 0:1\n");
  EXPECT_EQ(scan("FUNCTIONS", "int main() // start\nint f();\n"), "f Function 0:2\nmain Function 0:1\n");
}

TEST_F(RecognitionTest, LineCommentsRecordNothing) {
  const std::string source =
      "// SPDX-License-Identifier: GPL-2.0\n"
      "// call f(x) here, don't wait\n"
      "int main(void) // the entry\n"
      "{\n"
      "  return g(1); //* done\n"
      "}\n"
      "int h(void)\n";
  EXPECT_EQ(scan("ALL IDENTIFIERS", source),
            "g Function 0:5\n"
            "h Function 0:-7\n"
            "main Function 0:3\n");
  EXPECT_EQ(scan("FUNCTIONS", source), scan("ALL IDENTIFIERS", source));
  EXPECT_EQ(scan("f", source), "");
}

// The look-ahead's answer for a line is kept until the reading passes the
// line end it stopped at; a lone carriage return ends one look-ahead.
TEST_F(RecognitionTest, DefinitionLineOfLongLinesAndLoneCarriageReturns) {
  EXPECT_EQ(scan("FUNCTIONS", "f(x);\rg(y)\r\nint h(void);\n"),
            "f Function 0:1\n"
            "g Function 0:-1\n"
            "h Function 0:-2\n");
  EXPECT_EQ(scan("FUNCTIONS", "f(x); g(y);\nk(z)\nint h(void);\n"),
            "f Function 0:1\n"
            "g Function 0:1\n"
            "h Function 0:-3\n"
            "k Function 0:-2\n");
  // Lines of many calls, longer than the read buffer. A definition line's
  // marked occurrences each stand on their own.
  std::string calls, marks;
  while (calls.size() < 3 * InputFile::kBufferSize) {
    calls += "a(1); b (2); ";
    marks += " 0:-1";
  }
  EXPECT_EQ(scan("FUNCTIONS", calls + "c(3)\nint d(void);\n"), "a Function" + marks + "\n" + "b Function" + marks +
                                                                   "\n" +
                                                                   "c Function 0:-1\n"
                                                                   "d Function 0:-2\n");
  EXPECT_EQ(scan("FUNCTIONS", calls + "c(3);\nint d(void);\n" + calls + "\nint e(void)\n"),
            "a Function 0:1 0:3\n"
            "b Function 0:1 0:3\n"
            "c Function 0:1\n"
            "d Function 0:2\n"
            "e Function 0:-4\n");
  EXPECT_EQ(scan("FUNCTIONS", calls), "a Function 0:1\nb Function 0:1\n") << "no line end at all";
}

TEST_F(RecognitionTest, HeaderFileOccurrencesAreNeverMarked) {
  const std::string source = "int f(void)\n{\n}\nint g(void);\n";
  EXPECT_EQ(scan("FUNCTIONS", {source, source}),
            "f Function 0:-1 1:1\n"
            "g Function 0:-4 1:4\n");
  EXPECT_EQ(state.scan.total_lines, 5u) << "a header's line feeds do not count";
}

TEST_F(RecognitionTest, LfFileMatchesCrlfCopy) {
  const std::string source =
      "/* Sample program: counts words. */\n"
      "#include <stdio.h>\n"
      "#include \"defs.h\"\n"
      "#define LIMIT 100\n"
      "#define MIN(a, b) ((a) < (b) ? (a) : (b))\n"
      "\n"
      "static int table[LIMIT];\n"
      "char *names[] = { \"one\", \"two\" };\n"
      "\n"
      "int count_words(const char *text, int length)\n"
      "{\n"
      "  int n = 0;\n"
      "  for (int i = 0; i < length; i++) {\n"
      "    if (text[i] == ' ' || text[i] == '\\n') n++;\n"
      "  }\n"
      "  return MIN(n, LIMIT);\n"
      "}\n"
      "\n"
      "#ifdef DEBUG\n"
      "int main(int argc, char **argv)\n"
      "{\n"
      "  printf(\"%d\\n\", count_words(argv[1], 10));\n"
      "  return 0;\n"
      "}\n"
      "#endif\n";
  for (const char* mode : {"ALL IDENTIFIERS", "FUNCTIONS", "VARIABLES", "#DEFINED VARIABLES", "count_words"}) {
    std::string from_lf = scan(mode, {source}, LineEnds::BareLfAsCrLf);
    uint32_t lf_total = state.scan.total_lines;
    std::string from_crlf = scan(mode, {crlf(source)}, LineEnds::Raw);
    EXPECT_EQ(from_lf, from_crlf) << mode;
    EXPECT_EQ(lf_total, state.scan.total_lines) << mode;
    EXPECT_EQ(lf_total, 26u);
  }
  EXPECT_EQ(scan("count_words", {source}), "count_words Function 0:-10 0:22\n");
}

}  // namespace
