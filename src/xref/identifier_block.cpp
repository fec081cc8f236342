#include "xref/identifier_block.h"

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
    out_.write(margin_);
    out_.write(entry.name);
    out_.write(kind_suffix(entry.kind));
    out_.write("\n");
    if (!settings_.include_line_numbers) return;
    column_ = static_cast<int>(indentation_.size());
    out_.write(indentation_);
    count_line();
    bool first = true;
    int file_written_last = 0;
    for (size_t k = 0; k < occurrences.size(); ++k) {
      const Occurrence* o = &occurrences[k];
      bool another_follows = k + 1 < occurrences.size();
      if (first) file_written_last = o->file;
      if (page_full()) {
        out_.put(kFormFeed);
        out_.write(indentation_);
        page_->line = 1;
      }
      if (o->file != file_written_last || first) {
        std::string item = sources_.source_names[o->file] + " ";
        if (static_cast<int>(item.size()) + column_ > settings_.right_margin - 5 && another_follows) wrap();
        write_item(item);
        if (column_ > settings_.right_margin - 7 && another_follows) wrap();
        first = false;
      }
      file_written_last = o->file;
      write_item(line_number_item(o->line));
      if (column_ > settings_.right_margin - 7 && another_follows) wrap();
    }
    out_.write("\n");
    count_line();
    if (page_full()) {
      out_.put(kFormFeed);
      page_->line = 1;
    }
  }

 private:
  static std::string line_number_item(int32_t line) {
    if (line < 0) return ">>" + std::to_string(-static_cast<int64_t>(line)) + " ";
    return std::to_string(line) + " ";
  }

  void write_item(const std::string& item) {
    out_.write(item);
    column_ += static_cast<int>(item.size());
  }

  void wrap() {
    column_ = static_cast<int>(indentation_.size());
    out_.write("\n");
    out_.write(indentation_);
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
  int column_ = 0;  // length of the occurrence line so far, indentation included
};

}  // namespace

void write_identifier_blocks(platform::OutputFile& out, const IdentifierTable& table, const RunSettings& settings,
                             const SourceFileList& sources, PageCount* page) {
  BlockWriter writer(out, settings, sources, page);
  for (const IdentifierEntry& entry : listed_entries(table))
    if (entry.name) writer.write_block(entry, occurrences_of(table, entry));
}
