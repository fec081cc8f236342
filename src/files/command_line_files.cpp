/*
 * Turns the one command-line argument into source names. An argument with a wildcard is expanded
 * directly; any other is opened as a list file and read byte by byte, each line being expanded as
 * a pattern or tested and stored as a name. New names go after those already held, and the first
 * file that cannot be opened ends the program.
 */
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

// A pattern whose directory is missing adds nothing, like one matching nothing.
void add_pattern_names(platform::Dos& dos, SourceFileList& files, const std::string& saved_directory,
                       std::string_view pattern, std::vector<size_t>* found_by_pattern) {
  // The new names begin at the old size: with two names held and two more found, places 2 and 3
  // are recorded.
  size_t first = files.source_names.size();
  static_cast<void>(expand_pattern(dos, files, saved_directory, pattern));
  if (!found_by_pattern) return;
  for (size_t i = first; i < files.source_names.size(); ++i) found_by_pattern->push_back(i);
}

}  // namespace

int collect_from_argument(platform::Dos& dos, SourceFileList& files, const std::string& saved_directory,
                          const std::string& argument, std::vector<size_t>* found_by_pattern) {
  std::string path = platform::read_slashes_as_backslashes(argument);
  if (platform::has_wildcard(path)) {
    add_pattern_names(dos, files, saved_directory, path, found_by_pattern);
    return files.source_count();
  }

  // A Linux list file ends its lines in a bare LF; it reads as CR LF.
  auto list = dos.open_read(path, platform::LineEnds::BareLfAsCrLf);
  if (!list) stop_with_message("Couldn't open " + argument + " to read in source files");

  std::string line;
  // Only a carriage return completes a line, so text after the last one is not stored.
  for (int c = list->read_byte(); c != platform::kEndOfFile; c = list->read_byte()) {
    if (c != '\r') {
      line += static_cast<char>(c);
      continue;
    }
    list->read_byte();  // the line feed of the CR LF pair
    std::string entry = platform::read_slashes_as_backslashes(line);
    if (platform::has_wildcard(entry)) {
      add_pattern_names(dos, files, saved_directory, entry, found_by_pattern);
    } else if (!entry.empty()) {
      // The message shows line, not entry, so slashes appear as the list has them.
      if (!dos.can_open_read(entry)) stop_with_message(line + " source file does not exist or could not be opened");
      files.source_names.push_back(make_full_name(dos, saved_directory, entry));
    }
    line.clear();
  }
  return files.source_count();
}
