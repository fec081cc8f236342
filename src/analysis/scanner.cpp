#include "analysis/scanner.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "analysis/lexical_error_screens.h"

namespace {

using platform::InputFile;

// The character reader's end of the file, apart from every byte value.
constexpr int kEnd = 256;

bool is_identifier_char(int c) { return is_identifier_class(kCharClasses[c]); }

// The reading position over the reader's buffer while a word is read: bytes
// come straight from the buffered span (the word reader's loops keep p in a
// register), and the reader itself is asked only when the span is used up.
// sync() hands the position back to the reader before anyone else reads it.
struct Cursor {
  explicit Cursor(ScanReader& r) : reader(r) { load(); }

  int next() {
    if (p < end) return static_cast<uint8_t>(*p++);
    return refill_next();
  }
  // Pushes back the byte just read.
  void back() {
    if (p > start) {
      --p;
      return;
    }
    sync();
    reader.unread_byte();
    load();
  }
  // Moves to the next carriage return or line feed, which is read next, or
  // to the end of the file.
  void skip_to_line_end() {
    for (;;) {
      p = bulk::find_either(p, end, '\r', '\n');
      if (p < end) return;
      int c = refill_next();
      if (c == platform::kEndOfFile) return;
      if (c == '\r' || c == '\n') return back();
    }
  }
  // Moves past the next carriage return; false at the end of the file.
  bool skip_past_cr() {
    for (;;) {
      if (const void* hit = std::memchr(p, '\r', end - p)) {
        p = static_cast<const char*>(hit) + 1;
        return true;
      }
      p = end;
      int c = refill_next();
      if (c == platform::kEndOfFile) return false;
      if (c == '\r') return true;
    }
  }
  void sync() {
    reader.skip_buffered(p - start);
    start = p;
  }
  int refill_next() {
    sync();
    int c = reader.read_byte();
    load();
    return c;
  }
  void load() {
    std::string_view span = reader.buffered();
    start = p = span.data();
    end = span.data() + span.size();
  }

  ScanReader& reader;
  const char* start;
  const char* p;
  const char* end;
};

// The file's lines join total_lines at its end.
void count_line_feeds(ScanState& scan, uint32_t n) { scan.current_line += n; }

void count_line_feed(ScanState& scan) { count_line_feeds(scan, 1); }

// Mask bits from bit n on (n < 64).
uint64_t bits_from(size_t n) { return ~uint64_t{0} << n; }

// std::popcount needs an instruction the x86-64 baseline lacks (and calls
// a library routine instead); the bit-parallel count is a few operations.
// Most skips between words pass one line feed or none, which are counted
// without it.
uint32_t count_bits(uint64_t x) {
  if ((x & (x - 1)) == 0) return x != 0;
  x -= (x >> 1) & 0x5555555555555555ull;
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<uint32_t>((x * 0x0101010101010101ull) >> 56);
}

// A backslash takes the byte after it into the literal. Line feeds inside
// it are counted like any other, so an unmatched quotation mark is reported
// at the line where it stands.
void skip_literal(ScanState& scan, const ScanErrorContext& context, Cursor& in, char quote) {
  const uint32_t first_line = scan.current_line;
  for (;;) {
    const char* stop = bulk::find_either(in.p, in.end, quote, '\\');
    count_line_feeds(scan, static_cast<uint32_t>(std::count(in.p, stop, '\n')));
    in.p = stop;
    int c = in.next();
    if (c == quote) return;
    if (c == '\\') c = in.next();
    if (c == '\n') count_line_feed(scan);
    if (c == platform::kEndOfFile) show_literal_error(scan, context, quote, first_line);
  }
}

// After "/*". A "/" directly after the opening "/*" does not end the
// comment; "/*" inside it is the nesting error.
void skip_comment(ScanState& scan, const ScanErrorContext& context, Cursor& in) {
  uint32_t first_line = scan.current_line;
  int previous = -1;
  for (;;) {
    // Bytes other than "/" and the line feed only become the previous
    // character, so a run of them is passed over at once.
    const char* stop = bulk::find_either(in.p, in.end, '/', '\n');
    if (stop > in.p) previous = static_cast<uint8_t>(stop[-1]);
    in.p = stop;
    int c = in.next();
    if (c == '/') {
      if (previous == '*') return;
      if (in.next() == '*') show_comment_error(scan, context, CommentError::Nesting, first_line);
      in.back();
      continue;
    }
    if (c == platform::kEndOfFile) show_comment_error(scan, context, CommentError::EndNotFound, first_line);
    if (c == '\n') count_line_feed(scan);
    previous = c;
  }
}

// After "#": "#d" marks the next word as the name after "#define" and drops
// the six bytes after the "d"; any other directive is dropped up to and
// including its carriage return, its line feeds uncounted.
void skip_directive(ScanState& scan, Cursor& in) {
  int c = in.next();
  if (c == 'd') {
    scan.after_define = true;
    for (int i = 0; i < 6 && in.next() != platform::kEndOfFile; ++i) {
    }
  } else if (c != platform::kEndOfFile) {
    in.skip_past_cr();
  }
}

// The character reader on a byte already read: hides line feeds, literals,
// directives, comments and braces and returns the first other byte, or kEnd.
int significant_from(ScanState& scan, const ScanErrorContext& context, Cursor& in, int c) {
  for (;; c = in.next()) {
    if (c == platform::kEndOfFile) return kEnd;
    switch (kCharClasses[c]) {
      case CharClass::LineFeed: count_line_feed(scan); break;
      case CharClass::DoubleQuote: skip_literal(scan, context, in, '"'); break;
      case CharClass::SingleQuote: skip_literal(scan, context, in, '\''); break;
      case CharClass::Hash: skip_directive(scan, in); break;
      case CharClass::Slash: {
        int next = in.next();
        if (next == '*') {
          skip_comment(scan, context, in);
        } else if (next == '/') {
          // A line comment: its line end is read on as usual, and a
          // backslash before it does not continue the comment.
          in.skip_to_line_end();
        } else {
          in.back();
          return '/';
        }
        break;
      }
      case CharClass::OpenBrace: ++scan.brace_depth; break;
      case CharClass::CloseBrace: --scan.brace_depth; break;
      default: return c;
    }
  }
}

// A digit has just been read: the rest of the number (letters, digits, "_"
// and ".", and a sign right after an exponent's e, E, p or P, as C reads a
// number before it knows its kind) is no word. These reads bypass the
// character reader.
void skip_number(Cursor& in) {
  int previous = 0;
  for (int c = in.next(); c != platform::kEndOfFile; c = in.next()) {
    bool exponent_sign = (c == '+' || c == '-') && ((previous | 0x20) == 'e' || (previous | 0x20) == 'p');
    if (!is_identifier_char(c) && c != '.' && !exponent_sign) break;
    previous = c;
  }
  in.back();
}

// A single-name search stops only where its name may start and where the
// character reader has work; the words between are passed over with the
// block masks. A word that runs into a byte the character reader hides
// (a brace, a literal, a comment, a directive, a line feed) or into the end
// of the span may go on after it, so there the skip stops too and the word
// is read whole from its start. clean_from is where the skip began: the byte
// before it ends no word.
uint64_t search_stops(const BlockMasks& m, const char* block, const char* clean_from) {
  uint64_t after_identifier = m.identifier_chars << 1;
  if (block > clean_from) after_identifier |= is_identifier_char(static_cast<uint8_t>(block[-1])) ? 1 : 0;
  if (clean_from >= block && clean_from < block + kBlockSize)
    after_identifier &= ~(uint64_t{1} << (clean_from - block));
  uint64_t hiding = m.word_starts & ~m.identifier_chars;
  // A number starts at a digit that follows no identifier character; it is
  // passed over whole from there.
  uint64_t numbers = m.digits_and_slashes & m.identifier_chars & ~after_identifier;
  return (m.name_starts & ~after_identifier) | hiding | numbers | (m.line_feeds & after_identifier);
}

// In a single-name search, the first letter or "_" of the word that runs
// into the byte at p (or into the span's end) when p follows one of its
// identifier characters (the word is then read whole), or null.
const char* start_of_word_before(const char* clean_from, const char* p) {
  if (p == clean_from || !is_identifier_char(static_cast<uint8_t>(p[-1]))) return nullptr;
  const char* first = p;
  while (first > clean_from && is_identifier_char(static_cast<uint8_t>(first[-1]))) --first;
  return is_word_start_class(class_of(*first)) ? first : nullptr;
}

// read_word_start: the first letter or "_" of the next word, or kEnd at the
// end of the file. The bytes that are skipped anyway, line feeds (counted),
// digits that end a number of digits only and "/" that starts no comment are
// passed over with the block masks, braces counted on the spot; everything
// else goes through the character reader. In a single-name search
// (kSearching), the words that cannot be the name are passed over too,
// except the word after "#define". When the first character comes from the
// span, in.p is just past it. Made once for each kind of run, so that a run
// of every name has no search stops to work out.
template <bool kSearching>
int read_word_start(ScanState& scan, const ScanErrorContext& context, Cursor& in) {
  for (;;) {
    const char* clean_from = in.p;
    const bool skipping = kSearching && !scan.after_define;
    while (in.p < in.end) {
      const char* block = ScanReader::block_of(in.p);
      const BlockMasks& masks = in.reader.masks_of(block);
      size_t span_end = in.end - block;
      // The zeros after the span are no stops and no line feeds, so the
      // bytes ahead need no bound at its end.
      uint64_t ahead = bits_from(in.p - block);
      // At the span's last byte the byte that decides about a digit or "/"
      // is not at hand.
      uint64_t last = span_end <= kBlockSize ? uint64_t{1} << (span_end - 1) : 0;
      uint64_t starts = skipping ? search_stops(masks, block, clean_from) : masks.word_starts;
      uint64_t stops = (starts | (masks.digits_and_slashes & last)) & ahead;
      // With no stop, stops & -stops is 0 and everything ahead is passed.
      uint64_t passed = ahead & ((stops & -stops) - 1);
      count_line_feeds(scan, count_bits(masks.line_feeds & passed));
      if (stops == 0) {
        in.p = std::min(block + kBlockSize, in.end);
        continue;
      }
      in.p = block + std::countr_zero(stops);
      CharClass k = class_of(*in.p);
      if (is_word_start_class(k)) return static_cast<uint8_t>(*in.p++);
      bool brace = k == CharClass::OpenBrace || k == CharClass::CloseBrace;
      if (!brace || (skipping && start_of_word_before(clean_from, in.p))) break;
      scan.brace_depth += k == CharClass::OpenBrace ? 1 : -1;
      ++in.p;
    }
    // Where the skip stopped (or at the span's end) a word may run into it.
    if (skipping) {
      if (const char* first = start_of_word_before(clean_from, in.p)) {
        in.p = first + 1;
        return static_cast<uint8_t>(*first);
      }
    }
    int c = significant_from(scan, context, in, in.next());
    if (c == kEnd) return kEnd;
    if (kCharClasses[c] == CharClass::Digit)
      skip_number(in);
    else if (is_word_start_class(kCharClasses[c]))
      return c;
  }
}

// The first byte at or after p (in the span) that is no identifier
// character, or one past the longest word kept when none comes before.
const char* identifier_end(Cursor& in, const char* p) {
  const char* limit = p + kWordLimit;
  for (;;) {
    const char* block = ScanReader::block_of(p);
    uint64_t ends = ~in.reader.masks_of(block).identifier_chars & bits_from(p - block);
    if (ends != 0) return block + std::countr_zero(ends);
    p = block + kBlockSize;
    if (p >= limit) return p;
  }
}

// The common word: it lies whole in the span after its first letter (just
// read from the span), fits word_buffer and ends at a byte the character
// reader returns as it is. Such a word is taken straight from the buffer,
// together with its terminator. Gives the word's end (its terminator), or
// null for any other word.
const char* plain_word_end(Cursor& in) {
  if (in.p == in.start) return nullptr;
  const char* stop = identifier_end(in, in.p);
  if (stop >= in.end || class_of(*stop) != CharClass::Other || stop - (in.p - 1) > kWordLimit) return nullptr;
  return stop;
}

// The plain word that ends at stop, with its terminator.
void take_plain_word(Scanner& scanner, ScanState& scan, Cursor& in, const char* stop) {
  const char* first = in.p - 1;
  // A short word is copied as a whole block of 16 bytes (the read buffer
  // has them) and cut to its length: one fixed-size move instead of a copy
  // that branches on the length. Its key is left for classify_word.
  size_t length = stop - first;
  WordBuffer& word = scan.word_buffer;
  if (length <= kWordKeyBytes) {
    bulk::copy_padded(reinterpret_cast<char*>(&scanner.word_key), first, length);
    scanner.word_has_key = true;
    std::memcpy(word.chars.data(), first, kWordKeyBytes);
  } else {
    std::memcpy(word.chars.data(), first, length);
  }
  word.length = static_cast<uint8_t>(length);
  scan.terminator = static_cast<uint8_t>(*stop);
  in.p = stop + 1;
  in.sync();
}

// In a single-name search, a plain word ending at stop that is not the
// name is passed over with its terminator, leaving what the search leaves
// after dropping a word; false leaves everything as it was.
bool pass_over_other_word(std::string_view name, ScanState& scan, Cursor& in, const char* stop) {
  const char* first = in.p - 1;
  if (std::string_view(first, stop - first) == name) return false;
  in.p = stop + 1;
  scan.after_define = false;
  scan.terminator = 0;
  return true;
}

// The look-ahead from start, the reading position: whether the last byte
// before the next carriage return (or the end of the file) is ")". Where it
// is not, the answer is kept for every look-ahead from before that line end
// (a name followed by "(" on a long line starts many). A line that goes on
// past the reader's bytes is read on from the file, which then goes back to
// where the reader stopped.
void look_to_line_end(ScanState& scan, const ScanReader& reader, InputFile& file, int64_t start) {
  std::string_view buffered = reader.buffered();
  size_t line_end = buffered.find('\r');
  size_t taken = std::min(line_end, buffered.size());
  int last = taken > 0 ? static_cast<uint8_t>(buffered[taken - 1]) : -1;
  auto read = static_cast<int64_t>(taken);
  if (line_end == std::string_view::npos) {
    const int64_t resume = file.tell();
    for (;;) {
      std::string_view span = file.buffered();
      if (span.empty()) {
        int c = file.read_byte();
        if (c == platform::kEndOfFile || c == '\r') break;
        last = c;
        ++read;
        continue;
      }
      line_end = span.find('\r');
      taken = std::min(line_end, span.size());
      if (taken > 0) last = static_cast<uint8_t>(span[taken - 1]);
      read += static_cast<int64_t>(taken);
      file.skip_buffered(taken);
      if (line_end != std::string_view::npos) break;
    }
    file.seek(resume);
  }
  if (last == ')')
    scan.definition_seen = true;
  else
    scan.lookahead_stop = start + read;
}

}  // namespace

void search_only(Scanner& scanner, std::string_view word) { scanner.reader.mark_name_starts(word); }

void start_source_file(Scanner& scanner, ScanState& scan, std::unique_ptr<platform::InputFile> file) {
  scan.current_file = std::move(file);
  scanner.reader.restart(scan.current_file.get());
  scanner.word_has_key = false;
}

std::string_view next_word(Scanner& scanner, ScanState& scan, const ScanErrorContext& context) {
  scan.word_buffer.clear();
  scanner.word_has_key = false;
  // Once the file has ended (and been closed) every call gives the empty word.
  if (!scan.current_file) return {};
  Cursor in(scanner.reader);
  const std::string_view name = scanner.reader.marked_name();
  int c;
  const char* stop;
  do {
    c = name.empty() ? read_word_start<false>(scan, context, in) : read_word_start<true>(scan, context, in);
    if (c == kEnd) {
      // Each file's count starts at line 1; a header's lines are not counted.
      if (scan.count_in_total) scan.total_lines += scan.current_line - 1;
      scan.current_file.reset();
      return {};
    }
    stop = plain_word_end(in);
  } while (stop && !name.empty() && pass_over_other_word(name, scan, in, stop));

  if (stop) {
    take_plain_word(scanner, scan, in, stop);
    return scan.word_buffer.view();
  }

  // A word broken by a comment, a literal, a brace or a line feed, one that
  // runs to the end of the span, or one too long for word_buffer: read
  // character by character.
  constexpr size_t kLimit = kWordLimit;
  char* word = scan.word_buffer.chars.data();
  size_t length = 0;
  word[length++] = static_cast<char>(c);
  for (;;) {
    // read_word_char: identifier characters pass the character reader
    // unchanged, so they are taken as they come.
    const char* p = in.p;
    for (const char* end = in.end; p < end && is_identifier_class(class_of(*p)); ++p)
      if (length < kLimit) word[length++] = *p;
    in.p = p;
    c = in.next();
    if (c == platform::kEndOfFile || !is_identifier_char(c)) {
      c = significant_from(scan, context, in, c);
      if (c == kEnd || !is_identifier_char(c)) break;
    }
    if (length < kLimit) word[length++] = static_cast<char>(c);
  }
  in.sync();
  scan.terminator = c == kEnd ? kEndTerminator : c;
  scan.word_buffer.length = static_cast<uint8_t>(length);
  return scan.word_buffer.view();
}

bool followed_by_open_paren(Scanner& scanner, ScanState& scan) {
  ScanReader& reader = scanner.reader;
  std::string_view buffered = reader.buffered();
  // Mostly the byte after a blank is buffered and is no blank, so nothing
  // needs reading: the answer then comes without a branch on the
  // terminator. The zeros after the buffered bytes make the first one
  // readable even when none is buffered; a blank followed by a blank or a
  // zero (perhaps no byte at all) is read the long way. Terminator and
  // next byte are tested as one number, so that this is one branch.
  bool blank = scan.terminator == ' ';
  auto next = static_cast<uint8_t>(buffered.data()[0]);
  if ((((scan.terminator << 8) | next) | 0x20) == ((' ' << 8) | ' ')) {
    size_t blanks = buffered.find_first_not_of(' ');
    if (blanks != std::string_view::npos) {
      reader.skip_buffered(blanks);
      return buffered[blanks] == '(';
    }
    int c;
    do c = reader.read_byte();
    while (c == ' ');
    reader.unread_byte();
    return c == '(';
  }
  return (scan.terminator == '(') | (blank & (next == '('));
}

void end_source_file(ScanState& scan) {
  scan.current_line = 1;
  scan.brace_depth = 0;
  scan.definition_seen = false;
  scan.header_file = false;
  scan.count_in_total = true;
  scan.lookahead_stop = -1;
}

void check_definition_line(Scanner& scanner, ScanState& scan) {
  const int64_t start = scanner.reader.position();
  if (start > scan.lookahead_stop) look_to_line_end(scan, scanner.reader, *scan.current_file, start);
}
