#include "listing/reindentation.h"

#include "listing/listing_pages.h"
#include "listing/structure_outlining.h"

namespace {

constexpr int kEndOfLine = -1;

bool is_word_character(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The scan has reached the end of the line: it stays there.
int end_scan(ListingState& listing, size_t at, size_t& position) {
  position = at;
  listing.scan_position = listing.line.size();
  return kEndOfLine;
}

// The next character of the keyword scan, at scan_position, which moves
// past it; position receives its index in line (or where the scan ended).
// Strings, character constants and comments are skipped, braces counted
// and passed over; "#" and "//" end the line's scan.
int next_scan_character(ListingState& listing, size_t& position) {
  const std::string& line = listing.line;
  size_t& p = listing.scan_position;
  while (p < line.size()) {
    const size_t at = p;
    const char c = line[p++];
    switch (c) {
      case '\r':
      case '\n':
      case '#': return end_scan(listing, at, position);
      case '"':
      case '\'':
        while (p < line.size() && line[p] != c) {
          if (line[p] == '\r' || line[p] == '\n') return end_scan(listing, p, position);
          if (line[p] == '\\') ++p;
          ++p;
        }
        if (p >= line.size()) return end_scan(listing, line.size(), position);
        ++p;
        break;
      case '/':
        // A line comment runs to the end of the line.
        if (p < line.size() && line[p] == '/') return end_scan(listing, at, position);
        if (p < line.size() && line[p] == '*') {
          size_t close = line.find("*/", p + 1);
          size_t line_end = line.find_first_of("\r\n", p + 1);
          if (close == std::string::npos || close > line_end) return end_scan(listing, line_end, position);
          p = close + 2;
          break;
        }
        position = at;
        return c;
      case '{':
        ++listing.nesting_level;
        // The block takes the place of the single statement.
        if (listing.pending_body != 0) {
          listing.pending_body = 0;
          --listing.nesting_level;
        }
        break;
      case '}': --listing.nesting_level; break;
      default: position = at; return static_cast<unsigned char>(c);
    }
  }
  return end_scan(listing, line.size(), position);
}

// The next word of the scan: a run of letters, digits and "_", the
// character after it used up; any other character is a word by itself, so
// a keyword is found whatever stands before it. ended_at receives the index
// of the character that ended the word.
std::string next_word(ListingState& listing, size_t& ended_at) {
  int c = next_scan_character(listing, ended_at);
  if (c == kEndOfLine) return {};
  std::string word(1, static_cast<char>(c));
  if (!is_word_character(c)) {
    ended_at = listing.scan_position;
    return word;
  }
  for (;;) {
    c = next_scan_character(listing, ended_at);
    if (c == kEndOfLine || !is_word_character(c)) return word;
    word += static_cast<char>(c);
  }
}

bool starts_pending_body(const std::string& word) {
  for (std::string_view keyword : kControlKeywords) {
    if (keyword != "do" && word == keyword) return true;
  }
  return false;
}

void write_if_written(ListingState& listing, const RunSettings& settings) {
  if (line_is_written(listing, settings)) print_listing_line(listing, settings);
}

// Only the indentation of styles 1 and 2 and the outline show the nesting
// state: style 0 without outlines needs no scan of its lines.
bool nesting_is_shown(const RunSettings& settings) {
  return settings.indent_style != 0 || settings.structure_outlining != 0;
}

}  // namespace

void brace_line_step(ListingState& listing, const RunSettings& settings) {
  if (listing.pending_body != 0) {
    --listing.nesting_level;
    listing.pending_body = 0;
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
  if (listing.pending_body != 0) --listing.nesting_level;
  listing.pending_body = 0;
  scan_line_keywords(listing);
}

void scan_line_keywords(ListingState& listing) {
  listing.scan_position = 0;
  for (;;) {
    size_t ended_at = 0;
    std::string word = next_word(listing, ended_at);
    if (word.empty()) return;
    if (starts_pending_body(word) && listing.pending_body == 0 &&
        !controlled_statement_on_line(listing.line, ended_at)) {
      listing.pending_body = 1;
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

void write_line_indentation(ListingState& listing, const RunSettings& settings) {
  if (settings.indent_style == 0) return;
  if (settings.structure_outlining != 0) {
    write_outline_indentation(listing, settings);
    return;
  }
  if (listing.nesting_level <= 0) return;
  int blanks = listing.nesting_level * settings.listing_indent_level;
  listing.output.write(std::string(blanks, ' '));
  listing.column += blanks;
}
