#include "platform/printer.h"

#include <unistd.h>

namespace platform {

uint8_t Printer::status() const {
  if (target_.empty()) return kPrinterIoError;
  if (target_[0] == '|') return kPrinterNotBusy | kPrinterSelected;
  bool writable = access(target_.c_str(), W_OK) == 0;
  return writable ? kPrinterNotBusy | kPrinterSelected : kPrinterIoError;
}

std::unique_ptr<OutputFile> Printer::open(Translation translation) const {
  if (target_.empty() || target_[0] == '|') return nullptr;
  std::FILE* stream = std::fopen(target_.c_str(), "ab");
  if (!stream) return nullptr;
  return std::make_unique<OutputFile>(stream, translation);
}

}  // namespace platform
