#include "xref/identifier_block.h"

#include <charconv>
#include <cstdlib>
#include <span>
#include <string>

namespace {

const char* kind_suffix(IdentifierKind kind) {
  switch (kind) {
    case IdentifierKind::Function:
      return " : Function";
    case IdentifierKind::Defined:
      return " : #defined";
    case IdentifierKind::Variable:
      break;
  }
  return " : Variable";
}

// Bytes of a block's text gathered before they are written.
constexpr size_t kTextChunk = 4096;

// Each block is put together in one text and written whole, a long one a
// few lines at a time.
class BlockWriter {
 public:
  BlockWriter(platform::OutputFile& out, const RunSettings& settings, const SourceFileList& sources,
              PageCount* page)
      : out_(out),
        settings_(settings),
        sources_(sources),
        page_(page),
        margin_(settings.left_margin, ' '),
        indentation_(settings.left_margin + settings.id_list_indent_level, ' ') {}

  void write_block(const IdentifierEntry& entry, std::span<const Occurrence> occurrences) {
    text_.clear();
    text_ += margin_;
    text_ += entry.name_length ? std::string_view(entry.name, entry.name_length) : std::string_view(entry.name);
    text_ += kind_suffix(entry.kind);
    text_ += '\n';
    if (settings_.include_line_numbers) write_occurrence_lines(occurrences);
    out_.write(text_);
  }

 private:
  void write_occurrence_lines(std::span<const Occurrence> occurrences) {
    column_ = static_cast<int>(indentation_.size());
    text_ += indentation_;
    count_line();
    bool first = true;
    int file_written_last = 0;
    for (size_t k = 0; k < occurrences.size(); ++k) {
      const Occurrence& o = occurrences[k];
      bool another_follows = k + 1 < occurrences.size();
      if (first) file_written_last = o.file;
      if (page_full()) {
        text_ += kFormFeed;
        text_ += indentation_;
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
    text_ += '\n';
    count_line();
    if (page_full()) {
      text_ += kFormFeed;
      page_->line = 1;
    }
  }

  // The text and the blank after it.
  void write_item(std::string_view item) {
    text_ += item;
    text_ += ' ';
    column_ += static_cast<int>(item.size()) + 1;
  }

  // The line number, after ">>" for a definition.
  void write_line_number_item(int32_t line) {
    char digits[16] = ">>";
    char* start = line < 0 ? digits : digits + 2;
    char* end = std::to_chars(digits + 2, digits + sizeof digits, std::abs(static_cast<int64_t>(line))).ptr;
    write_item(std::string_view(start, end));
  }

  void wrap() {
    column_ = static_cast<int>(indentation_.size());
    text_ += '\n';
    if (text_.size() >= kTextChunk) {
      out_.write(text_);
      text_.clear();
    }
    text_ += indentation_;
    count_line();
  }

  void count_line() {
    if (page_) ++page_->line;
  }

  bool page_full() const { return page_ && page_->lines_per_page != 0 && page_->line > page_->lines_per_page; }

  platform::OutputFile& out_;
  const RunSettings& settings_;
  const SourceFileList& sources_;
  PageCount* page_;
  const std::string margin_;
  const std::string indentation_;
  std::string text_;  // the block so far
  int column_ = 0;    // length of the occurrence line so far, indentation included
};

}  // namespace

void write_identifier_blocks(platform::OutputFile& out, const IdentifierTable& table, const RunSettings& settings,
                             const SourceFileList& sources, PageCount* page) {
  BlockWriter writer(out, settings, sources, page);
  for (const IdentifierEntry& entry : listed_entries(table))
    if (entry.name) writer.write_block(entry, occurrences_of(table, entry));
}
