#include "analysis/scanner.h"

#include <array>

#include "analysis/lexical_error_screens.h"
#include "driver/program_driver.h"
#include "screen/window_kit.h"

namespace {

using platform::InputFile;

// The character reader's end of the file, apart from every byte value.
constexpr int kEnd = 256;

// What the character reader and the word reader make of a byte.
enum CharClass : uint8_t {
  kOther,
  kLetter,
  kDigit,
  kUnderscore,
  kLineFeed,
  kDoubleQuote,
  kSingleQuote,
  kHash,
  kSlash,
  kOpenBrace,
  kCloseBrace,
};

constexpr std::array<uint8_t, 256> make_classes() {
  std::array<uint8_t, 256> classes{};
  for (int c = 'A'; c <= 'Z'; ++c) classes[c] = kLetter;
  for (int c = 'a'; c <= 'z'; ++c) classes[c] = kLetter;
  for (int c = '0'; c <= '9'; ++c) classes[c] = kDigit;
  classes['_'] = kUnderscore;
  classes['\n'] = kLineFeed;
  classes['"'] = kDoubleQuote;
  classes['\''] = kSingleQuote;
  classes['#'] = kHash;
  classes['/'] = kSlash;
  classes['{'] = kOpenBrace;
  classes['}'] = kCloseBrace;
  return classes;
}
constexpr std::array<uint8_t, 256> kClasses = make_classes();

bool is_identifier_char(int c) {
  uint8_t k = kClasses[c];
  return k == kLetter || k == kDigit || k == kUnderscore;
}

bool is_hex_digit(int c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

void count_line_feed(ScanState& scan) {
  ++scan.current_line;
  if (scan.count_in_total == 1) ++scan.total_lines;
}

// Line feeds inside a literal are not counted; a backslash takes the byte
// after it into the literal.
void skip_literal(ProgramState& state, InputFile& file, char quote) {
  for (;;) {
    int c = file.read_byte();
    if (c == platform::kEndOfFile) show_literal_error(state, quote);
    if (c == quote) return;
    if (c == '\\' && file.read_byte() == platform::kEndOfFile) show_literal_error(state, quote);
  }
}

// After "/*". A "/" directly after the opening "/*" does not end the
// comment; "/*" inside it is the nesting error.
void skip_comment(ProgramState& state, InputFile& file) {
  ScanState& scan = state.scan;
  uint32_t first_line = scan.current_line;
  int previous = -1;
  for (;;) {
    int c = file.read_byte();
    if (c == platform::kEndOfFile) show_comment_error(state, CommentError::EndNotFound, first_line);
    if (c != '/') {
      previous = c;
      if (c == '\n') count_line_feed(scan);
      continue;
    }
    if (previous == '*') return;
    if (file.read_byte() == '*') show_comment_error(state, CommentError::Nesting, first_line);
    file.unread_byte();
  }
}

// After "#": "#d" marks the next word as the name after "#define" and drops
// the six bytes after the "d"; any other directive is dropped up to and
// including its carriage return, its line feeds uncounted.
void skip_directive(ScanState& scan, InputFile& file) {
  int c = file.read_byte();
  if (c == 'd') {
    scan.after_define = 1;
    for (int i = 0; i < 6 && file.read_byte() != platform::kEndOfFile; ++i) {
    }
    return;
  }
  while (c != platform::kEndOfFile) {
    c = file.read_byte();
    if (c == '\r') return;
  }
}

// The character reader on a byte already read: hides line feeds, literals,
// directives, comments and braces and returns the first other byte, or kEnd.
int significant_from(ProgramState& state, InputFile& file, int c) {
  ScanState& scan = state.scan;
  for (;; c = file.read_byte()) {
    if (c == platform::kEndOfFile) return kEnd;
    switch (kClasses[c]) {
      case kLineFeed:
        count_line_feed(scan);
        break;
      case kDoubleQuote:
        skip_literal(state, file, '"');
        break;
      case kSingleQuote:
        skip_literal(state, file, '\'');
        break;
      case kHash:
        skip_directive(scan, file);
        break;
      case kSlash:
        if (file.read_byte() != '*') {
          file.unread_byte();
          return '/';
        }
        skip_comment(state, file);
        break;
      case kOpenBrace:
        ++scan.brace_depth;
        break;
      case kCloseBrace:
        --scan.brace_depth;
        break;
      default:
        return c;
    }
  }
}

int next_significant_char(ProgramState& state, InputFile& file) {
  return significant_from(state, file, file.read_byte());
}

// A "0" has just been read: "0x" and the hexadecimal digits and capital L
// after it are no word. These reads bypass the character reader.
void skip_hex_number(InputFile& file) {
  int c = file.read_byte();
  if (c == 'x' || c == 'X') {
    do c = file.read_byte();
    while (c != platform::kEndOfFile && (is_hex_digit(c) || c == 'L'));
  }
  file.unread_byte();
}

// Runs once per file, when the end of the file is met at the start of a word.
void end_of_file(ProgramState& state) {
  ScanState& scan = state.scan;
  if (scan.brace_depth == 0)
    window_printf(state.status_window, "%u lines\n", scan.current_line);
  else
    window_printf(state.status_window, "%u lines ( MISMATCHED BRACES IN SOURCE )\n", scan.current_line);
  update_status_line(state);
  scan.current_line = 1;
  scan.brace_depth = 0;
  scan.definition_seen = 0;
  scan.header_file = 0;
  scan.count_in_total = 1;
  scan.current_file.reset();
}

// The first letter of a word, or kEnd. Once the file has ended (and been
// closed) every call gives kEnd at once.
int read_word_start(ProgramState& state) {
  if (!state.scan.current_file) return kEnd;
  InputFile& file = *state.scan.current_file;
  for (;;) {
    int c = next_significant_char(state, file);
    if (c == kEnd) {
      end_of_file(state);
      return kEnd;
    }
    if (c == '0')
      skip_hex_number(file);
    else if (kClasses[c] == kLetter)
      return c;
  }
}

}  // namespace

const std::string& next_word(ProgramState& state) {
  ScanState& scan = state.scan;
  scan.word_buffer.clear();
  int c = read_word_start(state);
  if (c == kEnd) return scan.word_buffer;

  char word[kWordLimit];
  int length = 0;
  word[length++] = static_cast<char>(c);
  InputFile& file = *scan.current_file;
  for (;;) {
    // read_word_char: identifier characters pass the character reader
    // unchanged, so they are taken straight from the file.
    c = file.read_byte();
    if (c == platform::kEndOfFile || !is_identifier_char(c)) {
      c = significant_from(state, file, c);
      if (c == kEnd || !is_identifier_char(c)) break;
    }
    if (length < kWordLimit) word[length++] = static_cast<char>(c);
  }
  scan.terminator = c == kEnd ? kEndTerminator : c;
  scan.word_buffer.assign(word, length);
  return scan.word_buffer;
}

void check_definition_line(ScanState& scan) {
  InputFile& file = *scan.current_file;
  int64_t start = file.tell();
  int last = -1;
  for (int c = file.read_byte(); c != platform::kEndOfFile && c != '\r'; c = file.read_byte()) last = c;
  if (last == ')') scan.definition_seen = 1;
  file.seek(start);
}
