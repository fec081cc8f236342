/*
 * Checks the source scanner's words, line counts, brace depth, terminators and error screens,
 * first against tables and then against a slow reader that applies the same rules byte by byte.
 * The table tests open a byte string as the current file and draw words until the empty word,
 * which also finishes the file and resets its per-file state. The random tests draw from both
 * readers in step and compare everything kept with a word. Many sources start with blanks so that
 * a construct lies across a multiple of the read buffer's size. A test that leaves a file early
 * must itself reset the state it relies on.
 */
#include "analysis/scanner.h"

#include <random>
#include <string>
#include <vector>

#include "analysis/scan_test_support.h"
#include "driver/program_driver.h"
#include "test_support.h"

namespace {

using platform::InputFile;
using platform::LineEnds;

struct Word {
  std::string text;
  uint32_t line;
  bool operator==(const Word&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Word& w) { return out << w.text << "@" << w.line; }

class ScannerTest : public HeadlessTest {
 protected:
  ProgramState state;

  ScannerTest() {
    state.source_files.source_names = {"C:\\SRC\\T.C"};
    state.scan.file_index = 0;
    state.scan.current_line = 1;
    state.scan.total_lines = 1;
    open_status_display(state);
  }

  // A file opened as the driver opens the next one, after the end of the
  // last: no look-ahead remembered.
  void open_bytes(const std::string& bytes, LineEnds line_ends) {
    start_source_file(state.scanner, state.scan, std::make_unique<InputFile>(bytes, line_ends));
    // start_source_file leaves lookahead_stop alone. A look-ahead that found no ")" stores the
    // line end's position there, and check_definition_line does nothing until the reading passes
    // it, so a value left from one short file would silence the check at the same place in the
    // next.
    state.scan.lookahead_stop = -1;
  }

  // Every word of the file with the line it was delivered on.
  std::vector<Word> words() {
    std::vector<Word> out;
    for (;;) {
      // The empty word is drawn through next_source_word and not next_word, so the file is
      // finished here: current_line is back at 1 and brace_depth at 0 before another source is
      // opened. The line and depth of a word must therefore be read before the next call.
      const std::string& word = next_source_word(state);
      if (word.empty()) return out;
      out.push_back({word, state.scan.current_line});
    }
  }

  std::vector<Word> words_of(const std::string& bytes, LineEnds line_ends) {
    open_bytes(bytes, line_ends);
    return words();
  }

  // Row r of the status window's text area, trimmed.
  std::string status_row(int r) { return trim_right(text_at(1 + r, 2, 76)); }
};

using Words = std::vector<Word>;

TEST_F(ScannerTest, WordStream) {
  struct Case {
    const char* source;  // "\n" ends a line; scanned as CR LF and as bare LF
    Words words;
  } cases[] = {
      {"x/*c*/y", {{"xy", 1}}},
      {"struct{int", {{"structint", 1}}},
      {"a\"s\"b c'q'd", {{"ab", 1}, {"cd", 1}}},
      // Numbers are read whole.
      {"100L 1e10 0x1FL 0x1fUL 0x1Fl 012 0XffL", {}},
      {"1UL 0x1FUL 1e-10 .5f 0x1p3 07 1.5f 2LL 10U 0X1P-2 3.e+4 1+x 2e+3-z 1e+y", {{"x", 1}, {"z", 1}}},
      {"a.b s.x1 p->q1 n.5 a1", {{"a", 1}, {"b", 1}, {"s", 1}, {"x1", 1}, {"p", 1}, {"q1", 1}, {"n", 1}, {"a1", 1}}},
      {"a0x1 x0 _abc a_b1 9lives", {{"a0x1", 1}, {"x0", 1}, {"_abc", 1}, {"a_b1", 1}}},
      {"_abc __x x _ __ _1", {{"_abc", 1}, {"__x", 1}, {"x", 1}, {"_", 1}, {"__", 1}, {"_1", 1}}},
      {"1/*c*/UL 2\nU", {{"UL", 1}, {"U", 2}}},
      {"s = \"a \\\" b\"; t = '\\'' ; u", {{"s", 1}, {"t", 1}, {"u", 1}}},
      {"else\nname", {{"else", 1}, {"name", 2}}},
      {"#include <stdio.h>\nint main", {{"int", 2}, {"main", 2}}},
      {"#define MAX 10\nx", {{"MAX", 1}, {"x", 2}}},
      {"# define X 1\ny", {{"y", 2}}},
      // "#" alone: the next line is dropped unread and its line feed is not
      // counted.
      {"#\nhidden\nshown", {{"shown", 2}}},
      // A string continued with a backslash: its line feed is counted.
      {"a \"one\\\ntwo\"\nb", {{"a", 1}, {"b", 3}}},
      {"a /* one\ntwo */ b\nc", {{"a", 1}, {"b", 2}, {"c", 3}}},
      {"/*/ still comment */ x", {{"x", 1}}},
      {"p / q", {{"p", 1}, {"q", 1}}},
      {"a\nlast", {{"a", 1}, {"last", 2}}},
      {"#if X\n", {}},
      {"#if X", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    // Both forms must give the same words on the same lines. The scanner ends a directive only at
    // a carriage return, so bare line feeds have to be read as CR LF for the second form to match
    // the first.
    EXPECT_EQ(words_of(crlf(c.source), LineEnds::Raw), c.words) << "CR LF: " << c.source;
    EXPECT_EQ(words_of(c.source, LineEnds::BareLfAsCrLf), c.words) << "LF: " << c.source;
  }
}

// A line comment hides its words, literals, braces and directives; its line
// end is read as usual. A line feed inside a literal counts.
TEST_F(ScannerTest, LineCommentsAndLineEndsInsideLiterals) {
  struct Case {
    const char* source;  // "\n" ends a line; scanned as CR LF and as bare LF
    Words words;
    int brace_depth;  // at the last word
  } cases[] = {
      {"// SPDX-License-Identifier: GPL-2.0\nint x;", {{"int", 2}, {"x", 2}}, 0},
      {"/* SPDX-License-Identifier: MIT */\n// SPDX-License-Identifier: MIT\nv", {{"v", 3}}, 0},
      {"a; // don't\nb;\nc = 'q';\nd", {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}, 0},
      {"// call f(x) here {\ng(y);", {{"g", 2}, {"y", 2}}, 0},
      {"//* not a block comment\nx /* real */ y", {{"x", 2}, {"y", 2}}, 0},
      {"a = b // comment\nc", {{"a", 1}, {"b", 1}, {"c", 2}}, 0},
      // The line end after the comment ends the word before it.
      {"{ b// comment\nc", {{"b", 1}, {"c", 2}}, 1},
      {"s = \"http://x\"; t", {{"s", 1}, {"t", 1}}, 0},
      {"c = '/'/d; e", {{"c", 1}, {"d", 1}, {"e", 1}}, 0},
      {"/* // */ a\nb", {{"a", 1}, {"b", 2}}, 0},
      {"s = \"one\\\ntwo\"; a\nb", {{"s", 1}, {"a", 2}, {"b", 3}}, 0},
      {"s = \"say \\\"hi\\\" // no\"; a // yes\nb", {{"s", 1}, {"a", 1}, {"b", 2}}, 0},
      {"c = '\\\n'; d", {{"c", 1}, {"d", 2}}, 0},
      // A backslash at the end does not continue the comment.
      {"// ends in a backslash \\\nnext", {{"next", 2}}, 0},
      {"#define X 1 // X's value\ny", {{"X", 1}, {"y", 2}}, 0},
      {"a // #define X 1\nb", {{"a", 1}, {"b", 2}}, 0},
      {"#if A // don't\nz", {{"z", 2}}, 0},
      {"x // the last line, no line end", {{"x", 1}}, 0},
  };
  for (const Case& c : cases) {
    for (bool as_crlf : {true, false}) {
      open_bytes(as_crlf ? crlf(c.source) : std::string(c.source), as_crlf ? LineEnds::Raw : LineEnds::BareLfAsCrLf);
      Words got;
      int depth = 0;
      // The depth is copied after each word because the call that returns the empty word resets
      // brace_depth to 0. For "{ b// comment\nc" the last copy, taken at c, is 1.
      for (std::string w; !(w = next_source_word(state)).empty();) {
        got.push_back({w, state.scan.current_line});
        depth = state.scan.brace_depth;
      }
      EXPECT_EQ(got, c.words) << (as_crlf ? "CR LF: " : "LF: ") << c.source;
      EXPECT_EQ(depth, c.brace_depth) << c.source;
    }
  }
}

TEST_F(ScannerTest, WordsAreTheSameWhereverTheReadBufferEnds) {
  const char* constructs[] = {"a/b c",       "x/*c*/y",  "p/*/ * / */q",   "0x1FL z",
                              "s\"q\\\"\"t", "#if 1\nw", "#define D 1\nv", "long_name_here",
                              "a\nb",        "k// c\nm", "// don't\nn",    "\"s\\\nt\" u\nv"};
  const size_t chunk = InputFile::kBufferSize;
  for (const char* construct : constructs) {
    Words alone = words_of(construct, LineEnds::BareLfAsCrLf);
    // The construct's first byte moves from eight bytes before offset kBufferSize to two bytes
    // after it, so the buffer's end falls at a different place inside the construct each time. The
    // filler holds no line feeds, so the line numbers must equal those of the construct scanned
    // alone.
    for (size_t filler = chunk - 8; filler <= chunk + 2; ++filler) {
      std::string source = std::string(filler, ' ') + construct;
      EXPECT_EQ(words_of(source, LineEnds::BareLfAsCrLf), alone) << construct << " after " << filler;
      EXPECT_EQ(words_of(crlf(source), LineEnds::Raw), alone) << construct << " after " << filler;
    }
  }
}

// A file left before its end and the next one, read through a buffer at
// the same place and filled as often: what the scanner kept of the first
// file's bytes does not stand for the second's.
TEST_F(ScannerTest, NextFileIsNotReadThroughTheLastFilesBytes) {
  for (int round = 0; round < 3; ++round) {
    open_bytes("a   bbbb e\n", LineEnds::BareLfAsCrLf);
    EXPECT_EQ(next_source_word(state), "a");
    EXPECT_EQ(next_source_word(state), "bbbb");
    // Dropping the file directly bypasses finish_source_file, so current_line carries over; it is
    // still 1 because no line feed has been read. The words stand at offsets 0, 4 and 9 in this
    // file and at 0, 2 and 8 in the next, so block masks kept from this one would stop at the
    // wrong bytes.
    state.scan.current_file.reset();
    EXPECT_EQ(words_of("c dd    xx\n", LineEnds::BareLfAsCrLf), (Words{{"c", 1}, {"dd", 1}, {"xx", 1}})) << round;
  }
}

TEST_F(ScannerTest, CheckDefinitionLineAcrossTheReadBuffer) {
  for (size_t filler = InputFile::kBufferSize - 6; filler <= InputFile::kBufferSize + 2; ++filler) {
    // check_definition_line sets definition_seen but never clears it, and each file here is left
    // before its end, so nothing else resets the flag between rounds.
    state.scan.definition_seen = false;
    open_bytes(std::string(filler, ' ') + "f(int a)\nnext", LineEnds::BareLfAsCrLf);
    EXPECT_EQ(next_source_word(state), "f");
    check_definition_line(state.scanner, state.scan);
    EXPECT_TRUE(state.scan.definition_seen) << filler;
    // The look-ahead may have read on in the file past the reader's own bytes. Getting "int" next
    // shows that the file was put back to where the reader had stopped.
    EXPECT_EQ(next_source_word(state), "int");
  }
}

TEST_F(ScannerTest, BareLfReadRawJoinsLinesAndHidesTheRestAfterADirective) {
  // What a bare-LF file would give without its line ends read as CR LF.
  EXPECT_EQ(words_of("else\nname", LineEnds::Raw), (Words{{"elsename", 2}}));
  // A directive other than "#d..." is dropped up to its next carriage return. Read raw, this
  // source has none, so the search runs to the end of the file and takes "int main" with it.
  EXPECT_EQ(words_of("#include <a.h>\nint main\n", LineEnds::Raw), Words{});
}

TEST_F(ScannerTest, TerminatorIsTheByteThatEndedTheWord) {
  struct Case {
    const char* source;
    int terminator;
  } cases[] = {{"f(a)", '('}, {"f (a)", ' '}, {"f\t(", '\t'}, {"f/*c*/(", '('}, {"f\n", '\r'}, {"f", 0xFF}};
  for (const Case& c : cases) {
    open_bytes(c.source, LineEnds::BareLfAsCrLf);
    EXPECT_EQ(next_source_word(state), "f");
    EXPECT_EQ(state.scan.terminator, c.terminator) << c.source;
  }
}

TEST_F(ScannerTest, LongWordsKeepTheirFirst159Characters) {
  std::string long_word(200, 'w');
  // All 200 letters are read as one word and only the first 159 are stored. The 41 left over must
  // not come back as a second word, so "next" follows directly.
  EXPECT_EQ(words_of(long_word + " next", LineEnds::Raw), (Words{{std::string(159, 'w'), 1}, {"next", 1}}));
}

TEST_F(ScannerTest, LongWordsKeepTheirFirst159CharactersWhereverTheReadBufferEnds) {
  const size_t chunk = InputFile::kBufferSize;
  // The lengths lie around two limits: up to 16 bytes a plain word is copied as one fixed block
  // and gets a key, and beyond 159 characters the rest is dropped. 300 is far enough past the
  // second limit for the search for the word's end to give up before reaching it.
  for (size_t length : {15, 16, 17, 158, 159, 160, 300}) {
    std::string word;
    // The 21-character pattern starts with a letter, so the result is always a word, and
    // neighbouring characters differ, so one lost or read twice at a buffer end changes the text.
    // A run of one letter would show only a wrong length.
    for (size_t i = 0; i < length; ++i) word += "abcdefghij_0123456789"[i % 21];
    struct Ending {
      const char* text;  // after the word
      std::string first_word;
    } endings[] = {{" next", word}, {"/*c*/xy next", word + "xy"}, {"", word}};
    for (const Ending& e : endings) {
      // In the second ending a comment breaks the word, and xy joins what came before it. With
      // length 158 the joined word has 160 characters, so x is kept as the 159th and y is dropped.
      std::string expected = e.first_word.substr(0, 159);
      // Each filler sets where offset kBufferSize falls in the word. With chunk - 159 a
      // 159-character word ends exactly there, with chunk - 1 only its first letter lies before
      // it, and with chunk the whole word lies after it.
      for (size_t filler : {size_t{0}, chunk - 300, chunk - 160, chunk - 159, chunk - 20, chunk - 1, chunk}) {
        std::string source = std::string(filler, ' ') + word + e.text;
        Words got = words_of(source, LineEnds::BareLfAsCrLf);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0].text, expected) << length << " after " << filler << " then \"" << e.text << "\"";
        EXPECT_EQ(got.size(), *e.text ? 2u : 1u);
      }
    }
  }
}

TEST_F(ScannerTest, DefineMarksTheFollowingName) {
  // The scanner recognises the directive by "#d" alone and drops the next six bytes, "efine ", so
  // MAX is the first word seen. The flag stays set after MAX is delivered because next_word does
  // not clear it in a run that takes every name.
  open_bytes("#define MAX 10\n", LineEnds::BareLfAsCrLf);
  EXPECT_EQ(next_source_word(state), "MAX");
  EXPECT_TRUE(state.scan.after_define);
}

TEST_F(ScannerTest, BracesCountOnlyOutsideCommentsLiteralsAndSkippedLines) {
  // The braces that count are the first "{", the "}" after B and the two in the last line: 1 - 1 +
  // 2 leaves a depth of 2, which gives the mismatch message. The name after "#define" ends the
  // special reading, so the rest of that line is scanned like any other text.
  open_bytes("{ \"}\" '}' /* } */\n#if }\n#define B }\n{ {\n", LineEnds::BareLfAsCrLf);
  words();
  EXPECT_EQ(status_row(0), "5 lines ( MISMATCHED BRACES IN SOURCE )") << screen();
  EXPECT_EQ(state.scan.brace_depth, 0) << "reset at the end of the file";
}

TEST_F(ScannerTest, EndOfFileWritesTheCountOnceAndResetsTheFileState) {
  window_printf(state.status_window, "%s : ", "C:\\SRC\\T.C");
  // These three are set to the opposite of what end_source_file leaves, so the checks below can
  // tell a reset from a value that was never touched.
  state.scan.header_file = true;
  state.scan.count_in_total = false;
  state.scan.definition_seen = true;
  open_bytes("a\r\nb\r\n", LineEnds::Raw);
  EXPECT_EQ(words(), (Words{{"a", 1}, {"b", 2}}));
  // current_file is already null here, so next_source_word does not call finish_source_file again.
  // That keeps the count from being written a second time.
  EXPECT_EQ(next_source_word(state), "") << "every further read is the end";
  EXPECT_EQ(status_row(0), "C:\\SRC\\T.C : 3 lines");
  EXPECT_EQ(status_row(1), "");
  EXPECT_EQ(state.scan.current_line, 1u);
  EXPECT_EQ(state.scan.total_lines, 1u) << "a header file's line feeds do not count";
  EXPECT_FALSE(state.scan.header_file);
  EXPECT_TRUE(state.scan.count_in_total);
  EXPECT_FALSE(state.scan.definition_seen);
  EXPECT_EQ(state.scan.current_file, nullptr);
  EXPECT_EQ(text_at(23, 21, 7), "      1") << "the status line is updated";
}

TEST_F(ScannerTest, LastWordWithoutLineEndKeepsItsLine) {
  open_bytes("a\r\nlast", LineEnds::Raw);
  EXPECT_EQ(next_source_word(state), "a");
  EXPECT_EQ(next_source_word(state), "last");
  EXPECT_EQ(state.scan.terminator, 0xFF);
  EXPECT_EQ(state.scan.current_line, 2u);
  EXPECT_NE(state.scan.current_file, nullptr) << "the end of the file is handled at the next word";
  EXPECT_EQ(next_source_word(state), "");
  EXPECT_EQ(status_row(0), "2 lines");
}

TEST_F(ScannerTest, SeventyThousandLinesCountPastSixteenBits) {
  std::string source;
  for (int i = 1; i < 70000; ++i) source += "\n";
  source += "deep\n";
  open_bytes(source, LineEnds::BareLfAsCrLf);
  EXPECT_EQ(words(), (Words{{"deep", 70000}}));
  EXPECT_EQ(state.scan.total_lines, 70001u);
  EXPECT_EQ(status_row(0), "70001 lines");
}

TEST_F(ScannerTest, CheckDefinitionLineLooksAtTheLastByteAndRestoresThePosition) {
  struct Case {
    const char* rest_of_line;
    bool definition_seen;
  } cases[] = {{"int a, int b)\r\nnext", true},
               {")  \r\nnext", false},
               {") /* start */\r\nnext", false},
               {"\r\nnext)", false},
               {"x)", true}};
  for (const Case& c : cases) {
    // The flag is only ever set by the check, and this file will be left after one word, so a true
    // answer from the case before would otherwise stand for this one.
    state.scan.definition_seen = false;
    open_bytes(std::string("f(") + c.rest_of_line, LineEnds::Raw);
    EXPECT_EQ(next_source_word(state), "f");
    check_definition_line(state.scanner, state.scan);
    EXPECT_EQ(state.scan.definition_seen, c.definition_seen) << c.rest_of_line;
    // The word's terminator "(" has already been taken, so the next byte read must be the first
    // one of rest_of_line. Reading it straight from the reader shows a shifted position even when
    // the next word would have been the same.
    EXPECT_EQ(state.scanner.reader.read_byte(), std::string(c.rest_of_line)[0]) << "position restored";
  }
}

// The scanner's reading rules applied one byte at a time through
// read_byte and unread_byte, with nothing passed over in bulk: the reference
// for the scanner's fast paths.
class ByteByByteScanner {
 public:
  struct Word {
    std::string text;
    uint32_t line;
    int terminator;
    int brace_depth;
    bool after_define;
    bool operator==(const Word&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Word& w) {
      return out << w.text << "@" << w.line << " terminator " << w.terminator << " depth " << w.brace_depth
                 << " define " << w.after_define;
    }
  };

  ByteByByteScanner(const std::string& bytes, LineEnds line_ends) : in_(bytes, line_ends) {}

  // False at the end of the file.
  bool next(Word& w) {
    // The flag belongs to one word, so it is cleared before reading starts and not when the word
    // is delivered. A directive inside a word sets it as well: "a#define b" reads as the single
    // word "ab" with the flag set.
    after_define_ = false;
    int c;
    for (;;) {
      c = significant();
      if (c == kEnd) return false;
      if (c >= '0' && c <= '9')
        skip_number();
      else if (is_letter(c) || c == '_')
        break;
    }
    w.text.assign(1, static_cast<char>(c));
    for (;;) {
      c = significant();
      if (c == kEnd || !(is_letter(c) || (c >= '0' && c <= '9') || c == '_')) break;
      // Characters past the 159th are still read here, only not stored, so that they do not start
      // a word of their own.
      if (w.text.size() < 159) w.text += static_cast<char>(c);
    }
    // The line and depth are taken after the terminator was read. Line feeds and braces hidden
    // inside the word or just before its terminator are therefore included, as they are in the
    // scanner's own state when it returns.
    w.line = line_;
    w.terminator = c == kEnd ? 0xFF : c;
    w.brace_depth = depth_;
    w.after_define = after_define_;
    return true;
  }
  uint32_t line() const { return line_; }
  // Whether the file ended in one of the fatal errors instead.
  bool failed() const { return failed_; }

 private:
  static constexpr int kEnd = 256;
  static bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

  int significant() {
    for (;;) {
      int c = in_.read_byte();
      if (c == platform::kEndOfFile) return kEnd;
      if (c == '\n') {
        ++line_;
      } else if (c == '"' || c == '\'') {
        // The closing quote is looked for only in the loop's condition. After a backslash the body
        // replaces d with the byte that follows, and the loop then reads a fresh one, so an
        // escaped quote is never compared with c. An escaped line feed still reaches the count
        // below.
        for (int d = in_.read_byte(); d != c; d = in_.read_byte()) {
          if (d == '\\') d = in_.read_byte();
          if (d == '\n') ++line_;
          if (d == platform::kEndOfFile) return fail();
        }
      } else if (c == '#') {
        if (in_.read_byte() == 'd') {
          after_define_ = true;
          for (int i = 0; i < 6 && in_.read_byte() != platform::kEndOfFile; ++i) {
          }
        } else {
          // The byte after "#" was already used up by the test for "d". If it was the carriage
          // return itself, this loop runs on to the next one, so a "#" alone on its line drops the
          // following line as well.
          for (int d = in_.read_byte(); d != '\r' && d != platform::kEndOfFile; d = in_.read_byte()) {
          }
        }
      } else if (c == '/') {
        int d = in_.read_byte();
        if (d == '/') {
          while (d != '\r' && d != '\n' && d != platform::kEndOfFile) d = in_.read_byte();
          // The line end goes back so that the main loop reads it normally: a carriage return then
          // ends the word before the comment, and a line feed is counted.
          in_.unread_byte();
        } else if (d != '*') {
          in_.unread_byte();
          return '/';
        } else if (!skip_comment()) {
          return fail();
        }
      } else if (c == '{') {
        ++depth_;
      } else if (c == '}') {
        --depth_;
      } else {
        return c;
      }
    }
  }

  // False on the errors that end the program: no end, or "/*" inside.
  bool skip_comment() {
    int previous = -1;
    for (;;) {
      int c = in_.read_byte();
      if (c == platform::kEndOfFile) return false;
      if (c == '/') {
        if (previous == '*') return true;
        if (in_.read_byte() == '*') return false;
        // The byte looked at may itself be a "/" with a star after it, so it has to be read again.
        // previous can stay as it is, because it was just found not to be a star.
        in_.unread_byte();
        continue;
      }
      if (c == '\n') ++line_;
      previous = c;
    }
  }

  int fail() {
    // The flag stays set, which matters when the error comes in the middle of a word: next still
    // delivers that word with terminator 0xFF, and only failed() shows afterwards that the file
    // did not end normally.
    failed_ = true;
    return kEnd;
  }

  void skip_number() {
    for (int previous = 0, c = in_.read_byte(); c != platform::kEndOfFile; previous = c, c = in_.read_byte()) {
      bool exponent = previous == 'e' || previous == 'E' || previous == 'p' || previous == 'P';
      bool sign = (c == '+' || c == '-') && exponent;
      if (!(is_letter(c) || (c >= '0' && c <= '9') || c == '_' || c == '.' || sign)) break;
    }
    // The byte that ended the number may open a literal, a comment or a directive, so it is put
    // back for significant() to judge.
    in_.unread_byte();
  }

  InputFile in_;
  uint32_t line_ = 1;
  int depth_ = 0;
  bool after_define_ = false;
  bool failed_ = false;
};

// C-like text of random pieces, free of the fatal errors: every literal and
// comment ends, no comment holds "/*".
std::string random_source(std::mt19937& random, size_t bytes) {
  // Gives 0 to n - 1, so n must not be 0. The generator's numbers are fixed by the standard for a
  // given seed, and a plain remainder keeps the text the same with every library, which the
  // standard distributions do not promise.
  auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
  auto name = [&](size_t length) {
    static const char chars[] = "abcXYZ_019q";
    std::string out(1, "aZq"[below(3)]);
    while (out.size() < length) out += chars[below(sizeof chars - 1)];
    return out;
  };
  static const char* const pieces[] = {" ",
                                       "  ",
                                       "\t",
                                       "\n",
                                       "\r\n",
                                       "(",
                                       ")",
                                       ";",
                                       ", ",
                                       "/",
                                       " / ",
                                       "{",
                                       "}",
                                       "{\n",
                                       "}\n",
                                       "0x1FL",
                                       "0XffL",
                                       "012",
                                       "100L",
                                       "1e10",
                                       "0",
                                       "9",
                                       "_",
                                       "\"s\\\"t\"",
                                       "'\\''",
                                       "\"a/*b\"",
                                       "'{'",
                                       "#define ",
                                       "#include <x.h>\n",
                                       "#\n",
                                       "# define Y\n",
                                       "/* c */",
                                       "/*/ x */",
                                       "/* a\nb */",
                                       "/* ** / // */",
                                       "->",
                                       "\"one\\\ntwo\"",
                                       "\x80",
                                       "\xff",
                                       "// don't\n",
                                       "//* x\n",
                                       "// f(x) \\\n",
                                       "a//b\n",
                                       "'/'/",
                                       "//",
                                       "\"//\"",
                                       "/* // */",
                                       "\"q\\\"//\"",
                                       "'\\\n'",
                                       "1e+5",
                                       "0x1p-3",
                                       ".5f",
                                       "1.e+x",
                                       "__k",
                                       "_Bool",
                                       "1UL",
                                       "7.",
                                       "3_a"};
  std::string out;
  while (out.size() < bytes) {
    // Cases 4 and 5 both fall to the default, so a third of the draws take a listed piece. The
    // others supply bulk: words, runs of up to 39 blanks, and comments that can be longer than a
    // 64-byte mask block.
    switch (below(6)) {
      case 0: out += name(1 + below(4)); break;
      case 1:
        // Lengths are usually 1 to 24, on both sides of the 16 bytes a keyed word may have. One
        // draw in twenty allows up to 300, which passes the limit of 159. The byte added next ends
        // the word plainly unless a construct is already open around it.
        out += name(1 + below(below(20) == 0 ? 300 : 24));
        out += " (;,"[below(4)];
        break;
      case 2: out += std::string(below(40), ' '); break;
      case 3: out += "/* " + std::string(below(80), '-') + name(5) + "\n*/"; break;
      default: out += pieces[below(std::size(pieces))]; break;
    }
  }
  return out;
}

// A source of random pieces that the reference reads to its end without a
// fatal error (a directive can swallow the start of a literal).
// With as_crlf, every line feed of the pieces gets a carriage return before
// it.
std::string scannable_source(std::mt19937& random, size_t bytes, LineEnds line_ends, bool as_crlf) {
  for (;;) {
    std::string source = random_source(random, bytes);
    // The line ends are changed before the trial reading because they decide how much a directive
    // swallows, and with it whether a later quotation mark is left without its partner.
    if (as_crlf) source = crlf(source);
    ByteByByteScanner reference(source, line_ends);
    ByteByByteScanner::Word w;
    while (reference.next(w)) {
    }
    if (!reference.failed()) return source;
  }
}

TEST_F(ScannerTest, MatchesByteByByteReadingOnRandomSource) {
  std::mt19937 random(20240613);
  for (int round = 0; round < 8; ++round) {
    // Bare line feeds read as CR LF, CR LF read raw, bare line feeds read raw.
    LineEnds line_ends = round % 3 == 0 ? LineEnds::BareLfAsCrLf : LineEnds::Raw;
    // Three buffers of text make the reader refill several times, and the extra 1000 bytes per
    // round vary the length. In rounds 1, 4 and 7 the source gets real CR LF line ends.
    std::string source = scannable_source(random, 3 * InputFile::kBufferSize + round * 1000, line_ends, round % 3 == 1);
    ByteByByteScanner reference(source, line_ends);
    open_bytes(source, line_ends);
    state.scan.current_line = 1;
    // The scanner adds the file's line count less one, which is the number of line feeds it
    // counted. Starting from 0, total_lines + 1 at the end must equal the reference's line, which
    // starts at 1.
    state.scan.total_lines = 0;
    ByteByByteScanner::Word expected;
    size_t count = 0;
    size_t keyed_words = 0;
    for (;; ++count) {
      state.scan.after_define = false;
      const std::string& word = next_source_word(state);
      // The reference moves on once per word, so both readers have to end at the same call. If
      // only the scanner has ended, the comparison below fails against the word it missed.
      if (!reference.next(expected)) {
        ASSERT_EQ(word, "") << "after word " << count << " round " << round;
        break;
      }
      ByteByByteScanner::Word got{word, state.scan.current_line, state.scan.terminator, state.scan.brace_depth,
                                  state.scan.after_define};
      ASSERT_EQ(got, expected) << "word " << count << " round " << round;
      // Only a plain word of at most kWordKeyBytes bytes comes with a key. The key is made from
      // the read buffer and not from the delivered text, so it is compared with one worked out
      // from the word itself.
      if (state.scanner.word_has_key) {
        ASSERT_EQ(state.scanner.word_key, key_of(word)) << "word " << count;
        ++keyed_words;
      }
    }
    EXPECT_GT(count, 500u);
    EXPECT_GT(keyed_words, count / 4) << "words taken straight from the buffer";
    EXPECT_EQ(state.scan.total_lines + 1, reference.line()) << "round " << round;
  }
}

// With a name to look for, the scanner delivers every word of the byte-by-
// byte reading that is the name, as that reading has it (line, terminator,
// braces, "#define" before it); the words it delivers besides are words of
// that reading too, in order, and it passes over no word that is the name.
TEST_F(ScannerTest, PassesOverOtherWordsOnlyOnRandomSource) {
  std::mt19937 random(20261220);
  for (int round = 0; round < 6; ++round) {
    LineEnds line_ends = round % 2 == 0 ? LineEnds::BareLfAsCrLf : LineEnds::Raw;
    std::string source = scannable_source(random, 3 * InputFile::kBufferSize + round * 1000, line_ends, false);
    std::vector<ByteByByteScanner::Word> every_word;
    ByteByByteScanner reference(source, line_ends);
    for (ByteByByteScanner::Word w; reference.next(w);) every_word.push_back(w);
    ASSERT_GT(every_word.size(), 200u);
    // The name is taken from the words the reference found, so it occurs at least once and the
    // search has something to deliver.
    const std::string name = every_word[random() % every_word.size()].text;
    search_only(state.scanner, name);
    open_bytes(source, line_ends);
    state.scan.current_line = 1;
    state.scan.total_lines = 0;
    size_t next = 0, passed_over = 0;
    for (;;) {
      // A flag left set would turn off the skip over other words at the start of the next call,
      // and could be reported for a word that has no "#define" before it.
      state.scan.after_define = false;
      const std::string& word = next_source_word(state);
      if (word.empty()) break;
      ByteByByteScanner::Word got{word, state.scan.current_line, state.scan.terminator, state.scan.brace_depth,
                                  state.scan.after_define};
      // Moves on to the reference word that equals the delivered one in all five fields and checks
      // that none of those passed on the way is the name. If there is no such word the index
      // reaches the end, which the next assertion catches.
      for (; next < every_word.size() && every_word[next] != got; ++next, ++passed_over)
        ASSERT_NE(every_word[next].text, name) << "word " << next << " round " << round;
      ASSERT_LT(next, every_word.size()) << got << " round " << round;
      // Stepping past the match keeps one reference word from standing for two delivered ones.
      ++next;
    }
    for (; next < every_word.size(); ++next, ++passed_over) ASSERT_NE(every_word[next].text, name) << round;
    // Without this the test would also pass if the scanner delivered every word and skipped
    // nothing.
    EXPECT_GT(passed_over, every_word.size() / 4) << "round " << round;
    EXPECT_EQ(state.scan.total_lines + 1, reference.line()) << "round " << round;
  }
}

// After the first refill the buffer keeps a byte before the new ones, so
// later read buffers end inside a block of the scanner's masks; a "0" or "/"
// there must wait for the byte after it.
TEST_F(ScannerTest, ConstructsAcrossLaterReadBufferEnds) {
  const char* constructs[] = {"0x1FL z", "0X1 q",   "0 x",   "c /*k*/ d", "e /*/ k */ f",
                              "g / h",   "\"s\" t", "{ u }", "i // j\nk", "l//m\nn"};
  const size_t chunk = InputFile::kBufferSize;
  for (const char* construct : constructs) {
    for (size_t boundary : {2 * chunk, 3 * chunk}) {
      // With filler at boundary - 1 the construct's first byte is the last one before the multiple
      // of the buffer size. For "0x1FL z" that is a "0" whose next byte decides whether it starts
      // a longer number or is passed over alone.
      for (size_t filler = boundary - 4; filler <= boundary + 1; ++filler) {
        std::string source = std::string(filler, ' ') + construct;
        for (LineEnds line_ends : {LineEnds::BareLfAsCrLf, LineEnds::Raw}) {
          ByteByByteScanner reference(source, line_ends);
          std::vector<std::string> expected;
          for (ByteByByteScanner::Word w; reference.next(w);) expected.push_back(w.text);
          open_bytes(source, line_ends);
          std::vector<std::string> got;
          for (std::string w; !(w = next_source_word(state)).empty();) got.push_back(w);
          EXPECT_EQ(got, expected) << construct << " after " << filler;
        }
      }
    }
  }
}

class ScannerErrorTest : public ScannerTest {
 protected:
  // Scans the source to its fatal screen; returns the screen as it stood
  // while waiting for the space bar, and checks what the exit leaves.
  std::string error_screen(const std::string& source) {
    start_in("C:\\WORK");
    state.saved_directory = "\\WORK";
    // The scan runs from the root, away from the saved directory, so that finding "WORK" current
    // at the end shows that the exit changed back.
    EXPECT_EQ(pc().dos.change_directory("\\"), platform::kDosOk);
    std::string shown;
    // The exit clears the screen, so its text has to be copied while the program waits for a key.
    // The handler then types the space that lets it go on.
    when_keys_run_out([&] {
      shown = screen();
      EXPECT_EQ(attr(15, 30), 0x79) << "the prompt";
      type_keys("<Space>");
    });
    // A scan that ends in an error screen never reaches the empty word, so the line count of the
    // previous case is still in place and is reset by hand.
    state.scan.current_line = 1;
    open_bytes(source, LineEnds::BareLfAsCrLf);
    EXPECT_EQ(run_to_exit([&] { words(); }), 0);
    EXPECT_EQ(screen(), "") << "the exit clears the screen";
    EXPECT_EQ(attr(5, 5), 7);
    EXPECT_EQ(pc().video.cursor_row(), 0);
    EXPECT_TRUE(pc().video.cursor_visible());
    EXPECT_EQ(pc().dos.current_directory(), "WORK") << "back in the start directory";
    return shown;
  }

  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // Only text that ends in a line feed becomes a line; anything after the last one is dropped,
    // so "a\nb" gives just "a".
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      out.push_back(text.substr(start, end - start));
    return out;
  }
};

TEST_F(ScannerErrorTest, UnmatchedQuotationMarks) {
  struct Case {
    const char* source;
    const char* message;
    const char* place;
  } cases[] = {
      {"a\nb \"open\n\nmore", "ERROR --- Unmatched double quotation mark", "File:  C:\\SRC\\T.C   Line number:  2"},
      {"a\n\nc = 'x\\'", "ERROR --- Unmatched single quotation mark", "File:  C:\\SRC\\T.C   Line number:  3"},
      {"s = \"ends in a backslash\\", "ERROR --- Unmatched double quotation mark",
       "File:  C:\\SRC\\T.C   Line number:  1"},
      // The line feeds inside count, the screen names the opening line.
      {"a\nb = \"one\\\ntwo\\\nthree", "ERROR --- Unmatched double quotation mark",
       "File:  C:\\SRC\\T.C   Line number:  2"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> shown = lines(error_screen(c.source));
    ASSERT_GE(shown.size(), 16u) << c.source;
    EXPECT_EQ(shown[10], std::string(10, ' ') + c.message);
    EXPECT_EQ(shown[11], std::string(10, ' ') + c.place);
    EXPECT_EQ(trim_right(shown[15]), std::string(26, ' ') + " PRESS SPACE BAR TO CONTINUE");
  }
}

TEST_F(ScannerErrorTest, CommentWithoutEndNamesItsFirstLine) {
  std::vector<std::string> shown = lines(error_screen("a\nb /* open\n\n"));
  ASSERT_GE(shown.size(), 12u);
  EXPECT_EQ(shown[10], "          ERROR --- Unable to find end of comment");
  EXPECT_EQ(shown[11], "          File:  C:\\SRC\\T.C  Line number:  2");
}

TEST_F(ScannerErrorTest, NestedCommentReportsBothLines) {
  std::vector<std::string> shown = lines(error_screen("/* one\ntwo\n /* three */"));
  ASSERT_GE(shown.size(), 13u);
  EXPECT_EQ(shown[10], "      ERROR --- Illegal nesting of comments");
  EXPECT_EQ(shown[11], "      File: C:\\SRC\\T.C");
  EXPECT_EQ(shown[12], "      Line number of first comment:  1  Line number of nested comment:  3");
}

TEST_F(ScannerErrorTest, SlashesInsideACommentBeforeAStar) {
  // "//*": the first "/" looks at "/" and pushes it back; that one finds "*".
  std::vector<std::string> shown = lines(error_screen("/* a //* b */"));
  ASSERT_GE(shown.size(), 11u);
  EXPECT_EQ(shown[10], "      ERROR --- Illegal nesting of comments");
}

}  // namespace
