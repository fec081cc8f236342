#include "files/command_line_files.h"

#include "files/path_rules.h"
#include "platform/dos_names.h"
#include "platform/machine.h"
#include "screen/text_screen.h"

namespace {

[[noreturn]] void stop_with_message(const std::string& message) {
  blank_span(0, 0, 24, 79, attr::kGreyOnBlack);
  print_centred(10, message, 80, kCurrentAttr);
  move_cursor(0, 0);
  platform::end_program(0);
}

}  // namespace

int collect_from_argument(platform::Dos& dos, SourceFileList& files, const std::string& saved_directory,
                          const std::string& argument) {
  std::string path = platform::read_slashes_as_backslashes(argument);
  if (platform::has_wildcard(path)) {
    // A pattern whose directory is missing adds nothing, like one matching nothing.
    static_cast<void>(expand_pattern(dos, files, saved_directory, path));
    return files.source_count();
  }

  // A Linux list file ends its lines in a bare LF; it reads as CR LF.
  auto list = dos.open_read(path, platform::LineEnds::BareLfAsCrLf);
  if (!list) stop_with_message("Couldn't open " + argument + " to read in source files");

  std::string line;
  for (int c = list->read_byte(); c != platform::kEndOfFile; c = list->read_byte()) {
    if (c != '\r') {
      line += static_cast<char>(c);
      continue;
    }
    list->read_byte();  // the line feed of the CR LF pair
    std::string entry = platform::read_slashes_as_backslashes(line);
    if (platform::has_wildcard(entry)) {
      static_cast<void>(expand_pattern(dos, files, saved_directory, entry));
    } else if (!entry.empty()) {
      if (!dos.can_open_read(entry)) stop_with_message(line + " source file does not exist or could not be opened");
      files.source_names.push_back(make_full_name(dos, saved_directory, entry));
    }
    line.clear();
  }
  return files.source_count();
}
