#include "analysis/scan_reader.h"

#include <cstring>

namespace {
// The byte kept for unread_byte and a whole chunk of the file.
constexpr size_t kCapacity = 1 + platform::InputFile::kReadCapacity;
}  // namespace

// Room to move the start to a block boundary, and the block of zeros.
ScanReader::ScanReader() : storage_(std::make_unique_for_overwrite<char[]>(kCapacity + 2 * kBlockSize)) {
  auto address = reinterpret_cast<uintptr_t>(storage_.get());
  buffer_ = storage_.get() + (kBlockSize - address % kBlockSize) % kBlockSize;
  bytes_changed();
}

void ScanReader::mark_name_starts(std::string_view name) {
  marked_ = name;
  masks_block_ = nullptr;
}

uint64_t ScanReader::name_starts_in(const char* block, const BlockMasks& masks) const {
  uint64_t firsts = bulk::bytes_equal(block, marked_[0]);
  if (marked_.size() == 1) return firsts;
  uint64_t hiding = (masks.word_starts & ~masks.identifier_chars) | masks.line_feeds;
  uint64_t seconds = bulk::bytes_equal(block, marked_[1]) | hiding;
  return firsts & ((seconds >> 1) | (uint64_t{1} << 63));
}

void ScanReader::restart(platform::InputFile* file) {
  file_ = file;
  pos_ = end_ = 0;
  buffer_start_ = 0;
  returned_eof_ = false;
  bytes_changed();
}

void ScanReader::bytes_changed() {
  std::memset(buffer_ + end_, 0, kBlockSize);
  masks_block_ = nullptr;
}

int ScanReader::refill_and_read() {
  // Keep the byte just read, for unread_byte.
  size_t keep_from = pos_ > 0 ? pos_ - 1 : 0;
  std::memmove(buffer_, buffer_ + keep_from, end_ - keep_from);
  buffer_start_ += static_cast<int64_t>(keep_from);
  pos_ -= keep_from;
  end_ -= keep_from;
  end_ += file_->read(buffer_ + end_, kCapacity - end_);
  bytes_changed();
  if (pos_ >= end_) {
    returned_eof_ = true;
    return platform::kEndOfFile;
  }
  return static_cast<uint8_t>(buffer_[pos_++]);
}

void ScanReader::unread_byte() {
  if (returned_eof_) {
    returned_eof_ = false;
    return;
  }
  if (pos_ > 0) --pos_;
}
