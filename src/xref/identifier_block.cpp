#include "xref/identifier_block.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char* kind_suffix(IdentifierKind kind) {
  switch (kind) {
    case IdentifierKind::Function: return " : Function";
    case IdentifierKind::Defined: return " : #defined";
    case IdentifierKind::Variable: break;
  }
  return " : Variable";
}

// Text is gathered and written in pieces, each ending where the output
// reaches a multiple of the piece's size, enough for the output file to
// write them as they are. A report that reaches kLongReport bytes goes on
// in pieces of kLongPiece, which the host writes to a file with less work a
// byte (a third less than pieces of 48 KB, and a fifth less again when they
// begin and end on a multiple of their size, as the host's cache then takes
// each in one block), while a short report, as a list for the screen, keeps
// to the small buffer. The longest a line-number item takes: ">>", ten
// digits and the blank.
constexpr size_t kShortPiece = platform::OutputFile::kDirectWriteBytes;
constexpr size_t kLongReport = size_t{1} << 20;
constexpr size_t kLongPiece = 256 * 1024;
constexpr size_t kNumberItemBytes = 13;

// The item of each line number below kTabledNumbers, nearly every one: its
// digits and the blank after them from the lowest byte on, and their count
// in the highest byte, so that an item is one copy of 8 bytes.
constexpr uint32_t kTabledNumbers = 10000;
constexpr std::array<uint64_t, kTabledNumbers> kNumberItems = [] {
  std::array<uint64_t, kTabledNumbers> items{};
  for (uint32_t number = 0; number < kTabledNumbers; ++number) {
    uint64_t item = ' ';
    int bytes = 1;
    for (uint32_t rest = number;; rest /= 10) {
      item = item << 8 | static_cast<uint64_t>('0' + rest % 10);
      ++bytes;
      if (rest < 10) break;
    }
    items[number] = item | static_cast<uint64_t>(bytes) << 56;
  }
  return items;
}();
static_assert(std::endian::native == std::endian::little, "an item's first digit is its lowest byte in memory");

// The decimal digits of number and a blank at out, which has room for 13
// bytes; returns their end.
char* write_number_item(char* out, uint32_t number) {
  if (number >= kTabledNumbers) {
    out = std::to_chars(out, out + 10, number).ptr;
    *out++ = ' ';
    return out;
  }
  const uint64_t item = kNumberItems[number];
  std::memcpy(out, &item, sizeof item);
  return out + (item >> 56);
}

// Texts the occurrence lines repeat, each with room after it so that it
// can be copied kCopyStep bytes at a time: a copy of a few fixed-size moves
// instead of a call that works out its length.
constexpr size_t kCopyStep = 16;

// Copies n bytes from `from`, which has them rounded up to whole steps, to
// out, which has room for them; returns the end of the n bytes.
char* copy_in_steps(char* out, const char* from, size_t n) {
  for (size_t i = 0; i < n; i += kCopyStep) std::memcpy(out + i, from + i, kCopyStep);
  return out + n;
}

class PaddedTexts {
 public:
  // The index of the text added.
  size_t add(std::string_view text) {
    starts_.push_back(bytes_.size());
    lengths_.push_back(text.size());
    bytes_.append(text);
    bytes_.append(kCopyStep - text.size() % kCopyStep, ' ');
    return starts_.size() - 1;
  }
  size_t size() const { return lengths_.size(); }
  size_t length(size_t i) const { return lengths_[i]; }
  std::string_view view(size_t i) const { return std::string_view(bytes_).substr(starts_[i], lengths_[i]); }
  size_t longest() const { return lengths_.empty() ? 0 : *std::max_element(lengths_.begin(), lengths_.end()); }
  // Text i with its padding; it stays in place once every text is added.
  const char* padded(size_t i) const { return bytes_.data() + starts_[i]; }
  // Copies text i to out, which has length(i) + kCopyStep bytes of room.
  char* copy(size_t i, char* out) const { return copy_in_steps(out, padded(i), lengths_[i]); }

 private:
  std::string bytes_;
  std::vector<size_t> starts_;
  std::vector<size_t> lengths_;
};

// The blocks' text is gathered in a buffer, each line ended as the output
// file ends its lines, and written a buffer at a time as it is.
class BlockWriter {
 public:
  BlockWriter(platform::OutputFile& out, const IdentifierTable& table, const RunSettings& settings,
              const SourceFileList& sources, PageCount* page)
      : out_(out), settings_(settings), page_(page), line_end_(out.line_end()) {
    const std::string indentation(settings.left_margin + settings.id_list_indent_level, ' ');
    indentation_ = texts_.add(indentation);
    new_line_ = texts_.add(std::string(line_end_) + indentation);
    new_page_ = texts_.add(kFormFeed + indentation);
    margin_text_ = texts_.add(std::string(settings.left_margin, ' '));
    for (IdentifierKind kind : {IdentifierKind::Function, IdentifierKind::Variable, IdentifierKind::Defined})
      kind_line_ends_[static_cast<size_t>(kind)] = texts_.add(kind_suffix(kind) + std::string(line_end_));
    // Then the name of each file and the blank after it, in file order.
    const size_t first_file_name = texts_.size();
    for (const std::string& name : sources.source_names) texts_.add(name + ' ');
    const std::vector<FilePlaces>& files = table.file_places;
    for (size_t f = 0; f < files.size(); ++f) {
      const size_t name = first_file_name + static_cast<size_t>(files[f].file);
      placed_files_.push_back({f + 1 < files.size() ? files[f + 1].before : UINT32_MAX, files[f].before, files[f].file,
                               static_cast<uint32_t>(texts_.length(name)), texts_.padded(name)});
    }
    // At most a new page, three new lines, a file's name and a line number
    // for one occurrence, each copied in whole steps.
    occurrence_room_ =
        texts_.length(new_page_) + 3 * texts_.length(new_line_) + texts_.longest() + kNumberItemBytes + 5 * kCopyStep;
    // The margin, a name the table copied and its kind.
    size_t longest_kind = 0;
    for (size_t text : kind_line_ends_) longest_kind = std::max(longest_kind, texts_.length(text));
    name_line_room_ = texts_.length(margin_text_) + UINT8_MAX + longest_kind + 3 * kCopyStep;
    // Past a piece's end, room for the rest of the name line or the
    // occurrence that passed it.
    slack_ = 2 * std::max(occurrence_room_, name_line_room_);
    text_.resize(piece_ + slack_);
    end_ = text_.data();
    start_piece();
  }
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  void write_block(const IdentifierTable& table, const IdentifierEntry& entry) {
    write_name_line(entry);
    if (settings_.include_line_numbers) write_occurrence_lines(table, occurrences_of(table, entry));
  }

  // Writes everything gathered; called once more after the last block.
  void flush() {
    write_out(static_cast<size_t>(end_ - text_.data()));
    end_ = text_.data();
    start_piece();
  }

 private:
  // The file of an occurrence is named before its line numbers when it is
  // not the file of the one before. A line is wrapped where the next item
  // would reach past the right margin, unless no occurrence follows. The
  // page is full once its line count passes the lines per page; the break
  // comes before the next item. The positions, counts and the place in the
  // buffer are kept in locals, which the writes through the buffer cannot
  // change.
  void write_occurrence_lines(const IdentifierTable& table, std::span<const OccurrenceCode> occurrences) {
    const int name_limit = settings_.right_margin - 5;
    const int item_limit = settings_.right_margin - 7;
    const int indentation_size = static_cast<int>(texts_.length(indentation_));
    // With no pages, or 0 lines a page, no line count fills one.
    const int lines_per_page = page_ && page_->lines_per_page != 0 ? page_->lines_per_page : INT_MAX;
    const int counted = page_ ? 1 : 0;
    int line = page_ ? page_->line : 0;
    auto page_full = [&] { return line > lines_per_page; };
    int column = indentation_size;
    if (end_ >= piece_end_) write_piece();
    char* out = texts_.copy(indentation_, end_);
    line += counted;
    auto wrap = [&] {
      column = indentation_size;
      out = texts_.copy(new_line_, out);
      line += counted;
    };
    // The occurrences' places ascend: the file that holds them is looked for
    // only when one lies past the file of the one before.
    uint32_t file_end = 0;
    const PlacedFile* file = nullptr;
    int last_file = -1;
    for (size_t k = 0; k < occurrences.size(); ++k) {
      const uint32_t place = occurrences[k] & ~kDefinitionCode;
      if (place > file_end) {
        size_t f = file_near_place(table, place);
        while (place > placed_files_[f].end) ++f;
        file = &placed_files_[f];
        file_end = file->end;
      }
      const bool another_follows = k + 1 < occurrences.size();
      if (out >= piece_end_) {
        end_ = out;
        write_piece();
        out = end_;
      }
      if (page_full()) {
        out = texts_.copy(new_page_, out);
        line = 1;
      }
      if (file->file != last_file) {
        const auto name_length = static_cast<int>(file->name_length);
        if (name_length + column > name_limit && another_follows) wrap();
        out = copy_in_steps(out, file->name, file->name_length);
        column += name_length;
        if (column > item_limit && another_follows) wrap();
        last_file = file->file;
      }
      char* item = out;
      if (occurrences[k] & kDefinitionCode) {
        *out++ = '>';
        *out++ = '>';
      }
      out = write_number_item(out, place - file->before);
      column += static_cast<int>(out - item);
      if (column > item_limit && another_follows) wrap();
    }
    end_ = out;
    append(line_end_);
    line += counted;
    if (page_full()) {
      append(kFormFeed);
      line = 1;
    }
    if (page_) page_->line = line;
  }

  // The margin, the name and its kind. A name the table copied can be read
  // in whole steps; any other is appended as it is.
  void write_name_line(const IdentifierEntry& entry) {
    const size_t kind_line_end = kind_line_ends_[static_cast<size_t>(entry.kind)];
    if (entry.name_length == 0) {
      append(texts_.view(margin_text_));
      append(name_of(entry));
      append(texts_.view(kind_line_end));
      return;
    }
    if (end_ >= piece_end_) write_piece();
    char* out = texts_.copy(margin_text_, end_);
    out = copy_in_steps(out, entry.name, entry.name_length);
    end_ = texts_.copy(kind_line_end, out);
  }

  size_t room(const char* at) const { return static_cast<size_t>(text_.data() + text_.size() - at); }

  // The current piece ends where the output reaches the next multiple of
  // the piece's size; short of it, the buffer has the slack's room.
  void start_piece() { piece_end_ = text_.data() + (piece_ - out_.bytes_written() % piece_); }

  // Writes the piece once the text has reached its end, and keeps what lies
  // past it for the next one. Kept out of the loops that call it, which run
  // once an occurrence.
  [[gnu::noinline]] void write_piece() {
    const auto piece = static_cast<size_t>(piece_end_ - text_.data());
    const auto past = static_cast<size_t>(end_ - piece_end_);
    write_out(piece);
    if (out_.bytes_written() >= kLongReport && piece_ < kLongPiece) {
      piece_ = kLongPiece;
      text_.resize(piece_ + slack_);
    }
    std::memmove(text_.data(), text_.data() + piece, past);
    end_ = text_.data() + past;
    start_piece();
  }

  void write_out(size_t bytes) { out_.write_untranslated(std::string_view(text_.data(), bytes)); }

  void append(char c) {
    if (room(end_) == 0) flush();
    *end_++ = c;
  }

  // A text longer than the buffer is written at once (it holds no line end).
  void append(std::string_view text) {
    if (room(end_) < text.size()) {
      flush();
      if (text.size() > text_.size()) return out_.write_untranslated(text);
    }
    std::memcpy(end_, text.data(), text.size());
    end_ += text.size();
  }

  platform::OutputFile& out_;
  const RunSettings& settings_;
  PageCount* page_;
  const std::string_view line_end_;
  PaddedTexts texts_;
  size_t indentation_ = 0;  // the texts of the indentation, a new line and a new page
  size_t new_line_ = 0;
  size_t new_page_ = 0;
  size_t margin_text_ = 0;
  std::array<size_t, 3> kind_line_ends_{};  // by IdentifierKind
  // The recorded files in the order of their places: where the places of
  // each end (where the next one's begin) and begin, its index in the
  // SourceFileList and its name's text. An occurrence's file and its name
  // are read from one record.
  struct PlacedFile {
    uint32_t end;
    uint32_t before;
    int32_t file;
    uint32_t name_length;
    const char* name;
  };
  std::vector<PlacedFile> placed_files_;
  size_t occurrence_room_ = 0;
  size_t name_line_room_ = 0;
  size_t slack_ = 0;
  size_t piece_ = kShortPiece;
  std::vector<char> text_;  // gathered up to end_
  char* end_ = nullptr;
  char* piece_end_ = nullptr;
};

}  // namespace

void write_identifier_blocks(platform::OutputFile& out, const IdentifierTable& table, const RunSettings& settings,
                             const SourceFileList& sources, PageCount* page) {
  BlockWriter writer(out, table, settings, sources, page);
  // The names lie in the order they came, not in the sorted one: each is
  // fetched some entries before its block is written.
  constexpr size_t kNameFetchAhead = 8;
  std::span<const IdentifierEntry> entries = listed_entries(table);
  for (size_t k = 0; k < entries.size(); ++k) {
    if (k + kNameFetchAhead < entries.size()) __builtin_prefetch(entries[k + kNameFetchAhead].name);
    if (entries[k].name) writer.write_block(table, entries[k]);
  }
  writer.flush();
}
