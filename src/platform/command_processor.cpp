// The built-in command processor: the drive change "X:" and "dir PATTERN"
// with its output redirected to a file. Whatever the command line holds,
// it is only ever parsed here; nothing is handed to a host shell.
#include "platform/command_processor.h"

#include <algorithm>

#include "platform/ascii.h"
#include "platform/dos_names.h"
#include "platform/text_format.h"

namespace platform {
namespace {

std::string_view trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string padded(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// Sizes wider than the nine columns of the layout show as the largest that fits.
constexpr uint64_t kLargestShownSize = 999999999;

}  // namespace

std::string dir_date_time(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  return format("%2d-%02d-%02d %3d:%02d%c", local.tm_mon + 1, local.tm_mday, local.tm_year % 100, hour, local.tm_min,
                local.tm_hour < 12 ? 'a' : 'p');
}

std::string dir_line(const FoundEntry& entry) {
  std::string_view short_name = entry.short_name;
  size_t dot = short_name.find('.');
  std::string_view name = short_name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : short_name.substr(dot + 1);
  std::string size = entry.is_directory
                         ? format("%-9s", "<DIR>")
                         : format("%9llu", static_cast<unsigned long long>(std::min(entry.size, kLargestShownSize)));
  return padded(name, 8) + " " + padded(extension, 3) + " " + size + " " + dir_date_time(entry.modified);
}

std::string Dos::dir_output(std::string_view pattern_text) const {
  // A pattern naming a directory lists what it holds.
  std::string pattern(pattern_text);
  if (pattern.empty() || pattern.back() == ':')
    pattern += "*.*";
  else if (!has_wildcard(pattern)) {
    std::vector<FoundEntry> probe;
    if (search(pattern + "\\*.*", true, true, probe) != kDosPathNotFound) pattern += "\\*.*";
  }

  std::vector<FoundEntry> entries;
  std::string directory;
  if (search(pattern, false, true, entries, &directory) == kDosPathNotFound) directory = pattern;
  char drive = has_drive_letter(directory) ? directory[0] : current_drive();
  std::string text =
      "\r\n Volume in drive " + std::string(1, drive) + " has no label\r\n Directory of  " + directory + "\r\n\r\n";
  for (const FoundEntry& entry : entries) text += dir_line(entry) + "\r\n";
  return text + format("%9d File(s) %9llu bytes free\r\n", static_cast<int>(entries.size()),
                       static_cast<unsigned long long>(free_space(drive)));
}

bool Dos::run_command(std::string_view command_line) {
  std::string_view command = trimmed(command_line);
  if (command.size() == 2 && has_drive_letter(command)) return select_drive(command[0]);

  bool is_dir = command.size() >= 3 && equal_ignoring_case(command.substr(0, 3), "dir") &&
                (command.size() == 3 || command[3] == ' ' || command[3] == '\t' || command[3] == '>');
  if (!is_dir) return false;
  command.remove_prefix(3);
  // The output goes to the file after the last ">", so a ">" typed in a
  // pattern stays part of the pattern.
  size_t redirect = command.rfind('>');
  if (redirect == std::string_view::npos) return false;
  std::string_view target = trimmed(command.substr(redirect + 1));
  if (target.empty()) return false;

  // Created before the search, so the listing shows its own file, as on DOS.
  auto out = create_new(target, Translation::Binary);
  if (!out) return false;
  out->write(dir_output(trimmed(command.substr(0, redirect))));
  return true;
}

}  // namespace platform
