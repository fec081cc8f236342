/*
 * Builds pseudo-random C source text from a seed, a size and a style. A fixed opening with defines
 * and globals comes first, then whole functions until the size is reached; statements nest by
 * recursion and fill themselves from the word tables. One generator feeds all choices and one
 * buffer collects the text, so the order of the draws decides the module. Two styles that differ
 * only in how a line comment or a broken string is spelled make the same draws, whereas a style
 * without the construct skips some.
 */
#include "generated_c_source.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "seeded_random.h"

namespace {

using LineComments = GeneratedCStyle::LineComments;
using StringBreaks = GeneratedCStyle::StringBreaks;

// Names with "_" inside them and names that merely contain a keyword
// (inlined, signedness) read alike under every rule.
constexpr std::array<std::string_view, 24> kFunctions = {
    "get_buf", "set_mode",  "parse_line", "print_page", "load_file", "save_table", "count_words", "skip_blank",
    "emit",    "walk_tree", "sort_list",  "copy_text",  "hash_name", "open_src",   "close_src",   "inlined_copy",
    "fill2",   "check_row", "signedness", "match_key",  "clear",     "next_token", "read_byte",   "unsigned_count"};
constexpr std::array<std::string_view, 24> kVariables = {
    "i",        "j",      "n",       "count",        "len",  "p",     "q",     "buf",   "line",
    "pos",      "total",  "node",    "next",         "key",  "value", "flags", "index", "row2",
    "col_last", "status", "inlines", "restrictions", "iffy", "do_it"};
constexpr std::array<std::string_view, 10> kMacros = {"BUF_MAX", "LINE_LEN", "PAGE", "TAB_SIZE", "DEBUG",
                                                      "MODE_A",  "NAMES",    "EOL",  "K2",       "LIMIT"};
constexpr std::array<std::string_view, 8> kTypes = {"int",   "char *",        "long",   "unsigned",
                                                    "short", "unsigned char", "double", "FILE *"};
constexpr std::array<std::string_view, 10> kClassicNumbers = {"0",     "1",   "12",  "255", "0x1F",
                                                              "0xffL", "012", "1.5", ".5",  "100"};
// C's own words, apart from the names above.
constexpr std::array<std::string_view, 10> kModernNames = {"__kmalloc", "_start",   "_x",   "__init", "_abc",
                                                           "__x",       "_Private", "_1st", "x",      "kmalloc"};
// In the forms with an exponent the sign belongs to the number: 0X1P-2 is one token, not a
// subtraction.
constexpr std::array<std::string_view, 12> kModernNumbers = {"1UL", "0x1FUL", "1e-10", ".5f",  "0x1p3",  "2LL",
                                                             "10U", "1.5f",   "07",    "1e10", "0X1P-2", "3.e+4"};
constexpr std::array<std::string_view, 6> kModernTypes = {
    "signed", "_Bool", "_Atomic int", "_Complex double", "_Imaginary float", "restrict"};
// Comment marks, braces and escaped quotes inside a string are plain text; a reader that does not
// track strings would take them for code.
constexpr std::array<std::string_view, 7> kLiterals = {
    "\"text\"", "\"say \\\"hi\\\" // not a comment\"", "\"http://x.org/a\"", "\"{ brace }\"", "\"a/*b\"", "\"%d\\n\"",
    "\"\""};
constexpr std::array<std::string_view, 6> kCharacters = {"'/'", "'\\''", "'\"'", "'{'", "'a'", "'\\n'"};
// What follows "//": each text also reads as a block comment "/*text */".
constexpr std::array<std::string_view, 9> kLineCommentTexts = {" don't",
                                                               " call f(x) here",
                                                               "* banner",
                                                               " if this fails",
                                                               " {",
                                                               " ends in a backslash \\",
                                                               " see http://x.org/a",
                                                               " it's \"quoted\"",
                                                               ""};
constexpr std::array<std::string_view, 5> kBlockComments = {"/* one */", "/* don't { } */", "/* a // b */",
                                                            "/*/ slash */", "/**/"};

// The methods that return a piece of text leave out_ alone, and the void ones append to it. A
// statement that appends therefore fetches its pieces first and calls end_line or a nested
// statement separately.
class Writer {
 public:
  Writer(uint64_t seed, const GeneratedCStyle& style) : random_(seed), style_(style) {}

  // Call it once for each Writer, since out_ is not emptied. Functions are added whole, so the
  // text can run past bytes, and a size below that of the opening yields no function. The sum in
  // the loop is signed because spelling_offset_ can be negative.
  std::string module(size_t bytes) {
    if (style_.line_comments != LineComments::None) line_comment_line(" SPDX-License-Identifier: GPL-2.0", 0);
    out_ += "/*\n * A generated module.\n * It's here for the tests { }.\n */\n";
    out_ += "#include <stdio.h>\n#include \"defs.h\"\n";
    for (int i = 0; i < 4; ++i) define();
    out_ += "\nstruct rec {\n  int key;\n  char *name;\n};\n\n";
    for (int i = 0; i < 5; ++i) global();
    out_ += cat({"int ", random_.pick(kFunctions), "(int a, char *s);\n\n"});
    while (static_cast<ptrdiff_t>(out_.size()) + spelling_offset_ < static_cast<ptrdiff_t>(bytes)) function();
    return out_;
  }

 private:
  std::string name() {
    if (style_.modern_words && random_.chance(15)) return random_.pick(kModernNames);
    return random_.pick(random_.chance(30) ? kFunctions : kVariables);
  }
  std::string number() {
    if (style_.modern_words && random_.chance(40)) return random_.pick(kModernNumbers);
    return random_.pick(kClassicNumbers);
  }
  std::string type() {
    if (style_.modern_words && random_.chance(15)) return random_.pick(kModernTypes);
    return random_.pick(kTypes);
  }
  // Both spellings of the broken string give the same value, as the second half starts in the
  // first column and no indentation gets into it. The joined one lacks the backslash and newline,
  // hence the 2. The offset is counted here, so a caller must write the piece exactly once.
  std::string literal() {
    if (style_.string_breaks != StringBreaks::None && random_.chance(15)) {
      bool joined = style_.string_breaks == StringBreaks::Joined;
      spelling_offset_ += joined ? 2 : 0;
      return cat({"\"first part ", joined ? "" : "\\\n", "second part\""});
    }
    return random_.chance(25) ? random_.pick(kCharacters) : random_.pick(kLiterals);
  }
  std::string operand() {
    switch (random_.below(5)) {
      case 0: return number();
      case 1: return literal();
      case 2: return cat({name(), "[", number(), "]"});
      case 3: return cat({name(), "->", name()});
      default: return name();
    }
  }
  std::string expression() {
    std::string e = operand();
    for (size_t i = 0, n = random_.below(3); i < n; ++i) {
      // The last operator has no spaces. No operand starts with a slash or a star, so it cannot
      // open a comment by accident.
      static constexpr std::array<std::string_view, 8> kOperators = {" + ", " - ",  " * ", " / ",
                                                                     " < ", " == ", " & ", "/"};
      e += cat({random_.pick(kOperators), operand()});
    }
    // The two wrappings are drawn independently and can both apply: n becomes emit(n) and then
    // clear (emit(n), 12), with a space before the second parenthesis.
    if (random_.chance(20)) e = cat({random_.pick(kFunctions), "(", e, ")"});
    if (random_.chance(10)) e = cat({random_.pick(kFunctions), " (", e, ", ", operand(), ")"});
    return e;
  }
  // Draws even at depth 0, where both results are empty. Depth 2 gives two tabs or four spaces.
  std::string indent(int depth) { return random_.chance(10) ? std::string(depth, '\t') : std::string(2 * depth, ' '); }

  // Ends the line just written: a line comment, a block comment, or
  // nothing.
  void end_line() {
    // The style is tested before the draw, so a module without line comments takes no number here.
    // A block comment is tried only when no line comment was chosen, so a line gets at most one
    // from here.
    if (style_.line_comments != LineComments::None && random_.chance(12)) {
      out_ += " ";
      line_comment(random_.pick(kLineCommentTexts));
    } else if (random_.chance(6)) {
      out_ += " " + random_.pick(kBlockComments);
    }
    out_ += "\n";
  }
  void line_comment(const std::string& text) {
    if (style_.line_comments == LineComments::Slashes) {
      out_ += "//" + text;
    } else {
      out_ += "/*" + text + " */";
      // "//" takes 2 bytes and the block form 5, so 3 are taken off and the size counts as if
      // slashes had been written.
      spelling_offset_ -= 3;
    }
  }
  // Writes the newline itself; end_line could put a second comment behind the first.
  void line_comment_line(const std::string& text, int depth) {
    out_ += indent(depth);
    line_comment(text);
    out_ += "\n";
  }

  void define() {
    if (random_.chance(50))
      out_ += cat({"#define ", random_.pick(kMacros), " ", number()});
    else
      out_ += "#define " + random_.pick(kMacros) + "(a, b) ((a) > (b) ? (a) : (b))";
    end_line();
  }
  void global() {
    if (style_.modern_words && random_.chance(30)) {
      static constexpr std::array<std::string_view, 4> kDeclarations = {
          "_Static_assert(sizeof(int) >= 2, \"int\");", "static inline int _twice(int x) { return 2 * x; }",
          "_Thread_local int _depth;", "_Noreturn void _die(void);"};
      out_ += random_.pick(kDeclarations);
    } else {
      out_ += cat({"static ", type(), " ", name(), " = ", operand(), ";"});
    }
    end_line();
  }

  void function() {
    // The elements of a braced list are evaluated from left to right, which fixes the order of the
    // draws. As arguments of an ordinary call they could be drawn in another order by another
    // compiler.
    std::string header = cat({type(), " ", random_.pick(kFunctions), "(", type(), " ", name(), ")"});
    if (style_.line_comments != LineComments::None && random_.chance(20)) {
      out_ += header + " ";
      line_comment(" the definition line ends in a comment");
      out_ += "\n";
    } else {
      out_ += header + "\n";
    }
    out_ += "{\n";
    for (size_t i = 0, n = 2 + random_.below(8); i < n; ++i) statement(1);
    out_ += "  return " + expression() + ";\n}\n\n";
  }

  // Appends one statement, with depth as its nesting level, starting from 1 in a function body.
  // From depth 3 on only the four simple forms are drawn, which ends the recursion.
  void statement(int depth) {
    // Drawn once and reused, so that the closing brace, else or while lines up with its head even
    // when tabs were chosen.
    const std::string at = indent(depth);
    switch (random_.below(depth < 3 ? 10 : 4)) {
      case 0: out_ += cat({at, type(), " ", name(), " = ", expression(), ";"}); return end_line();
      case 1: out_ += cat({at, name(), "(", expression(), ", ", literal(), ");"}); return end_line();
      case 2:
        if (style_.line_comments != LineComments::None)
          return line_comment_line(random_.pick(kLineCommentTexts), depth);
        out_ += at + random_.pick(kBlockComments) + "\n";
        return;
      case 3: out_ += cat({at, name(), " = ", expression(), ";"}); return end_line();
      case 4:
        out_ += at + "if (" + expression() + ")";
        // Can put a comment between the condition and its body.
        end_line();
        statement(depth + 1);
        if (random_.chance(40)) {
          // When the nested statement is an if without an else, C binds this else to that inner
          // one, whatever the indentation shows.
          out_ += at + "else\n";
          statement(depth + 1);
        }
        return;
      case 5:
        out_ += at + "while (" + expression() + ") {\n";
        block_body(depth);
        out_ += at + "}\n";
        return;
      case 6:
        out_ += cat({at, "for (", name(), " = 0; ", name(), " < ", number(), "; ", name(), "++)\n"});
        out_ += at + "{\n";
        block_body(depth);
        out_ += at + "}\n";
        return;
      case 7:
        out_ += at + "do\n";
        statement(depth + 1);
        out_ += at + "while (" + expression() + ");\n";
        return;
      case 8:
        out_ += cat({at, "switch (", name(), ") {\n", at, "case ", number(), ":\n"});
        statement(depth + 1);
        out_ += at + "  break;\n" + at + "default:\n";
        statement(depth + 1);
        out_ += at + "}\n";
        return;
      default:
        out_ += cat({at, "if (", expression(), ") ", name(), " = ", operand(), "; else {\n"});
        block_body(depth);
        out_ += at + "}\n";
        return;
    }
  }
  void block_body(int depth) {
    for (size_t i = 0, n = 1 + random_.below(3); i < n; ++i) statement(depth + 1);
  }

  // An added, removed or reordered draw changes everything generated after it for the same seed.
  SeededRandom random_;
  GeneratedCStyle style_;
  std::string out_;
  // The bytes the second spelling of a construct adds or saves, taken out
  // of the size, so that both spellings make the same modules.
  ptrdiff_t spelling_offset_ = 0;
};

}  // namespace

// Each call starts a new Writer, so nothing carries over from one module to the next.
std::string generated_c_source(uint64_t seed, size_t bytes, const GeneratedCStyle& style) {
  return Writer(seed, style).module(bytes);
}
