#include "xref/identifier_block.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace {

const char* kind_suffix(IdentifierKind kind) {
  switch (kind) {
    case IdentifierKind::Function: return " : Function";
    case IdentifierKind::Defined: return " : #defined";
    case IdentifierKind::Variable: break;
  }
  return " : Variable";
}

// Bytes of text gathered before they are written; a line-number item
// takes at most kItemBytes.
constexpr size_t kTextChunk = 16384;
constexpr size_t kItemBytes = 16;

// The blocks' text is gathered in a buffer, each line ended as the output
// file ends its lines, and written a buffer at a time as it is.
class BlockWriter {
 public:
  BlockWriter(platform::OutputFile& out, const RunSettings& settings, const SourceFileList& sources, PageCount* page)
      : out_(out),
        settings_(settings),
        sources_(sources),
        page_(page),
        line_end_(out.line_end()),
        margin_(settings.left_margin, ' '),
        indentation_(settings.left_margin + settings.id_list_indent_level, ' ') {}
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  void write_block(const IdentifierEntry& entry, std::span<const Occurrence> occurrences) {
    append(margin_);
    append(name_of(entry));
    append(kind_suffix(entry.kind));
    append(line_end_);
    if (settings_.include_line_numbers) write_occurrence_lines(occurrences);
  }

  // Writes what is gathered; called once more after the last block.
  void flush() {
    out_.write_untranslated(std::string_view(text_.data(), static_cast<size_t>(end_ - text_.data())));
    end_ = text_.data();
  }

 private:
  void write_occurrence_lines(std::span<const Occurrence> occurrences) {
    column_ = static_cast<int>(indentation_.size());
    append(indentation_);
    count_line();
    bool first = true;
    int file_written_last = 0;
    for (size_t k = 0; k < occurrences.size(); ++k) {
      const Occurrence& o = occurrences[k];
      bool another_follows = k + 1 < occurrences.size();
      if (first) file_written_last = o.file;
      if (page_full()) {
        append(kFormFeed);
        append(indentation_);
        page_->line = 1;
      }
      if (o.file != file_written_last || first) {
        const std::string& name = sources_.source_names[o.file];
        if (static_cast<int>(name.size()) + 1 + column_ > settings_.right_margin - 5 && another_follows) wrap();
        write_item(name);
        if (column_ > settings_.right_margin - 7 && another_follows) wrap();
        first = false;
      }
      file_written_last = o.file;
      write_line_number_item(o.line);
      if (column_ > settings_.right_margin - 7 && another_follows) wrap();
    }
    append(line_end_);
    count_line();
    if (page_full()) {
      append(kFormFeed);
      page_->line = 1;
    }
  }

  // The text and the blank after it.
  void write_item(std::string_view item) {
    append(item);
    append(' ');
    column_ += static_cast<int>(item.size()) + 1;
  }

  // The line number, after ">>" for a definition, and the blank after it,
  // made in place.
  void write_line_number_item(int32_t line) {
    if (room() < kItemBytes) flush();
    char* start = end_;
    if (line < 0) {
      *end_++ = '>';
      *end_++ = '>';
    }
    // In 32 bits unsigned, where the digits are made fastest; -INT32_MIN fits.
    uint32_t number = line < 0 ? 0u - static_cast<uint32_t>(line) : static_cast<uint32_t>(line);
    end_ = std::to_chars(end_, end_ + kItemBytes - 3, number).ptr;
    *end_++ = ' ';
    column_ += static_cast<int>(end_ - start);
  }

  void wrap() {
    column_ = static_cast<int>(indentation_.size());
    append(line_end_);
    append(indentation_);
    count_line();
  }

  size_t room() const { return static_cast<size_t>(text_.data() + kTextChunk - end_); }

  void append(char c) {
    if (room() == 0) flush();
    *end_++ = c;
  }

  // A text longer than the buffer is written at once (it holds no line end).
  void append(std::string_view text) {
    if (room() < text.size()) {
      flush();
      if (text.size() > kTextChunk) return out_.write_untranslated(text);
    }
    std::memcpy(end_, text.data(), text.size());
    end_ += text.size();
  }

  void count_line() {
    if (page_) ++page_->line;
  }

  bool page_full() const { return page_ && page_->lines_per_page != 0 && page_->line > page_->lines_per_page; }

  platform::OutputFile& out_;
  const RunSettings& settings_;
  const SourceFileList& sources_;
  PageCount* page_;
  const std::string_view line_end_;
  const std::string margin_;
  const std::string indentation_;
  std::array<char, kTextChunk> text_;  // gathered up to end_
  char* end_ = text_.data();
  int column_ = 0;  // length of the occurrence line so far, indentation included
};

}  // namespace

void write_identifier_blocks(platform::OutputFile& out, const IdentifierTable& table, const RunSettings& settings,
                             const SourceFileList& sources, PageCount* page) {
  BlockWriter writer(out, settings, sources, page);
  // The names lie in the order they came, not in the sorted one: each is
  // fetched some entries before its block is written.
  constexpr size_t kNameFetchAhead = 8;
  std::span<const IdentifierEntry> entries = listed_entries(table);
  for (size_t k = 0; k < entries.size(); ++k) {
    if (k + kNameFetchAhead < entries.size()) __builtin_prefetch(entries[k + kNameFetchAhead].name);
    if (entries[k].name) writer.write_block(entries[k], occurrences_of(table, entries[k]));
  }
  writer.flush();
}
