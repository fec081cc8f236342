#include "platform/files.h"

namespace platform {

void OutputFile::write(std::string_view bytes) {
  if (!stream_) return;
  if (translation_ == Translation::Binary) {
    std::fwrite(bytes.data(), 1, bytes.size(), stream_);
    return;
  }
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n') continue;
    std::fwrite(bytes.data() + start, 1, i - start, stream_);
    std::fwrite("\r\n", 1, 2, stream_);
    start = i + 1;
  }
  std::fwrite(bytes.data() + start, 1, bytes.size() - start, stream_);
}

void OutputFile::close() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
}

}  // namespace platform
