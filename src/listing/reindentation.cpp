#include "listing/reindentation.h"

#include "listing/line_writer.h"
#include "listing/structure_outlining.h"
#include "platform/ascii.h"

namespace {

constexpr int kEndOfLine = -1;

// The longest control keyword has 6 characters: a word is kept up to one
// more, enough to tell it from every keyword.
constexpr size_t kWordRoom = 7;

bool is_word_character(int c) { return platform::is_identifier_character(c); }

// A character the scan yields as a word of its own, with nothing to skip
// or count: one that is no word character and none of the scan's marks.
bool is_lone_character(char c) {
  switch (c) {
    case '\r':
    case '\n':
    case '#':
    case '"':
    case '\'':
    case '/':
    case '{':
    case '}': return false;
    default: return !is_word_character(static_cast<unsigned char>(c));
  }
}

// The line being scanned; the scan reads it at listing.scan_position.
struct ScannedLine {
  const char* text;
  size_t size;
};

// The scan has reached the end of the line: it stays there.
int end_scan(ListingState& listing, const ScannedLine& line, size_t at, size_t& position) {
  position = at;
  listing.scan_position = line.size;
  return kEndOfLine;
}

// The next character of the keyword scan, at scan_position, which moves
// past it; position receives its index in line (or where the scan ended).
// Strings, character constants and comments are skipped, braces counted
// and passed over; "#" and "//" end the line's scan.
int next_scan_character(ListingState& listing, const ScannedLine& line, size_t& position) {
  const char* const text = line.text;
  const size_t size = line.size;
  size_t p = listing.scan_position;
  while (p < size) {
    const size_t at = p;
    const char c = text[p++];
    switch (c) {
      case '\r':
      case '\n':
      case '#': return end_scan(listing, line, at, position);
      case '"':
      case '\'':
        while (p < size && text[p] != c) {
          if (text[p] == '\r' || text[p] == '\n') return end_scan(listing, line, p, position);
          if (text[p] == '\\') ++p;
          ++p;
        }
        if (p >= size) return end_scan(listing, line, size, position);
        ++p;
        break;
      case '/':
        // A line comment runs to the end of the line.
        if (p < size && text[p] == '/') return end_scan(listing, line, at, position);
        if (p < size && text[p] == '*') {
          const std::string_view rest(text, size);
          size_t close = rest.find("*/", p + 1);
          size_t line_end = rest.find_first_of("\r\n", p + 1);
          if (close == std::string_view::npos || close > line_end) return end_scan(listing, line, line_end, position);
          p = close + 2;
          break;
        }
        listing.scan_position = p;
        position = at;
        return c;
      case '{':
        ++listing.nesting_level;
        // The block takes the place of the single statement.
        if (listing.pending_body) {
          listing.pending_body = false;
          --listing.nesting_level;
        }
        break;
      case '}': --listing.nesting_level; break;
      default:
        listing.scan_position = p;
        position = at;
        return static_cast<unsigned char>(c);
    }
  }
  return end_scan(listing, line, size, position);
}

// The next word of the scan: a run of letters, digits and "_", the
// character after it used up; any other character is a word by itself, so
// a keyword is found whatever stands before it. Its first kWordRoom
// characters go to word; returns its length (0 at the end of the line).
// ended_at receives the index of the character that ended the word.
size_t next_word(ListingState& listing, const ScannedLine& line, char (&word)[kWordRoom], size_t& ended_at) {
  int c = next_scan_character(listing, line, ended_at);
  if (c == kEndOfLine) return 0;
  word[0] = static_cast<char>(c);
  if (!is_word_character(c)) {
    ended_at = listing.scan_position;
    return 1;
  }
  size_t length = 1;
  for (;;) {
    // The word characters that follow at once are yielded as they stand.
    size_t p = listing.scan_position;
    for (; p < line.size && is_word_character(static_cast<unsigned char>(line.text[p])); ++p, ++length) {
      if (length < kWordRoom) word[length] = line.text[p];
    }
    listing.scan_position = p;
    c = next_scan_character(listing, line, ended_at);
    if (c == kEndOfLine || !is_word_character(c)) return length;
    if (length < kWordRoom) word[length] = static_cast<char>(c);
    ++length;
  }
}

bool starts_pending_body(std::string_view word) {
  for (std::string_view keyword : kControlKeywords) {
    if (word.size() == keyword.size() && word[0] == keyword[0] && word == keyword) return keyword != "do";
  }
  return false;
}

// The indentation before the text, counted in column: none in style 0;
// nesting_level x listing_indent_level blanks in styles 1 and 2 (none at
// level 0 or below), or the outline's rules when outlining is on.
void write_line_indentation(ListingState& listing, const RunSettings& settings) {
  if (settings.indent_style == 0) return;
  if (settings.structure_outlining) {
    write_outline_indentation(listing, settings);
    return;
  }
  if (listing.nesting_level <= 0) return;
  int blanks = listing.nesting_level * settings.listing_indent_level;
  listing.output.write(std::string(blanks, ' '));
  listing.column += blanks;
}

void write_if_written(ListingState& listing, const RunSettings& settings) {
  if (!line_is_written(listing, settings)) return;
  write_line_indentation(listing, settings);
  write_line_text(listing, settings);
}

// Only the indentation of styles 1 and 2 and the outline show the nesting
// state: style 0 without outlines needs no scan of its lines.
bool nesting_is_shown(const RunSettings& settings) {
  return settings.indent_style != 0 || settings.structure_outlining;
}

}  // namespace

void brace_line_step(ListingState& listing, const RunSettings& settings) {
  if (listing.pending_body) {
    --listing.nesting_level;
    listing.pending_body = false;
  }
  const bool opening = listing.line[0] == '{';
  if (settings.indent_style == 1) {
    if (!opening) --listing.nesting_level;
    write_if_written(listing, settings);
    if (opening) ++listing.nesting_level;
  } else {
    if (opening) ++listing.nesting_level;
    write_if_written(listing, settings);
    if (!opening) --listing.nesting_level;
  }
}

void plain_line_step(ListingState& listing, const RunSettings& settings) {
  write_if_written(listing, settings);
  if (!nesting_is_shown(settings)) return;
  if (listing.pending_body) --listing.nesting_level;
  listing.pending_body = false;
  scan_line_keywords(listing);
}

void scan_line_keywords(ListingState& listing) {
  const ScannedLine line{listing.line.data(), listing.line.size()};
  listing.scan_position = 0;
  for (;;) {
    // Lone characters are words that are no keyword.
    while (listing.scan_position < line.size && is_lone_character(line.text[listing.scan_position]))
      ++listing.scan_position;
    char word[kWordRoom];
    size_t ended_at = 0;
    const size_t length = next_word(listing, line, word, ended_at);
    if (length == 0) return;
    if (length <= kWordRoom && starts_pending_body(std::string_view(word, length)) && !listing.pending_body &&
        !controlled_statement_on_line(listing.line, ended_at)) {
      listing.pending_body = true;
      ++listing.nesting_level;
    }
  }
}

bool controlled_statement_on_line(const std::string& line, size_t position) {
  int depth = 0;
  for (size_t i = position; i < line.size() && line[i] != '\n'; ++i) {
    if (line[i] == '(') {
      ++depth;
    } else if (line[i] == ')' && --depth == 0) {
      size_t next = line.find_first_not_of(" \t", i + 1);
      char after = next == std::string::npos ? '\n' : line[next];
      return after != '\r' && after != '\n' && after != '/';
    }
  }
  return false;
}
