#include "files/path_rules.h"

#include "platform/ascii.h"
#include "platform/dos_names.h"

namespace {

// drive, a colon, the directory, a backslash unless the directory is the
// root, and the name.
std::string qualified(char drive, const std::string& directory, std::string_view name) {
  std::string out = std::string(1, drive) + ":" + directory;
  if (directory != "\\") out += '\\';
  out += name;
  return out;
}

}  // namespace

int find_char(char c, std::string_view text) {
  size_t at = text.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

void split_path(const platform::Dos& dos, std::string_view path, char& drive, std::string& directory,
                std::string& name) {
  drive = dos.current_drive();
  const bool drive_given = platform::has_drive_prefix(path);
  std::string from_current;
  if (drive_given) {
    drive = path[0];
    path.remove_prefix(2);
  } else if (path.empty() || path.front() != '\\') {
    // Relative to the current directory, as DOS itself reads it.
    std::string current = dos.current_directory();
    from_current = (current.empty() ? "" : "\\" + current) + "\\" + std::string(path);
    path = from_current;
  }
  if (path.empty() || path.front() != '\\') {
    directory = "\\";
    name = std::string(path);
    return;
  }
  size_t last = path.rfind('\\');
  directory = last == 0 ? "\\" : std::string(path.substr(0, last));
  name = std::string(path.substr(last + 1));
}

std::string make_full_name(const platform::Dos& dos, const std::string& saved_directory, std::string_view entry) {
  if (!platform::has_drive_prefix(entry) && (entry.empty() || entry.front() != '\\'))
    return std::string(1, dos.current_drive()) + ":" + saved_directory + "\\" + std::string(entry);
  char drive;
  std::string directory, name;
  split_path(dos, entry, drive, directory, name);
  return qualified(drive, directory, name);
}

void change_drive(platform::Dos& dos, char letter) {
  // An unmapped drive leaves the current drive as it was, which the callers
  // look at.
  static_cast<void>(dos.run_command(std::string(1, letter) + ":"));
}

std::optional<int> expand_pattern(platform::Dos& dos, SourceFileList& files, const std::string& saved_directory,
                                  std::string_view pattern) {
  char start_drive = dos.current_drive();
  bool located = platform::has_drive_prefix(pattern) || find_char('\\', pattern) >= 0;
  char drive = start_drive;
  std::string directory, name_pattern(pattern);
  if (located) {
    split_path(dos, pattern, drive, directory, name_pattern);
    // After a drive, a directory without a leading backslash is taken from
    // the root, and the names found are stored with it (C:SRC\*.C gives
    // C:\SRC\A.C).
    size_t last = name_pattern.rfind('\\');
    if (last != std::string::npos) {
      directory = (directory == "\\" ? "" : directory) + "\\" + name_pattern.substr(0, last);
      name_pattern.erase(0, last + 1);
    }
    change_drive(dos, drive);
    // An unmapped drive leaves the drive unchanged: its names would be
    // found on the wrong drive.
    if (dos.current_drive() != platform::upper_letter(drive) || dos.change_directory(directory) != platform::kDosOk) {
      change_drive(dos, start_drive);
      return std::nullopt;
    }
  }

  int added = 0;
  platform::FindState search;
  platform::FoundEntry entry;
  auto& names = files.source_names;
  for (int result = dos.find_first(name_pattern, platform::SearchMask::All, search, entry); result == platform::kDosOk;
       result = dos.find_next(search, entry)) {
    // A directory cannot be read as a source file.
    if (entry.is_directory) continue;
    if (located)
      names.push_back(qualified(drive, directory, entry.name));
    else
      names.push_back(std::string(1, start_drive) + ":" + saved_directory + "\\" + entry.name);
    ++added;
  }

  change_drive(dos, start_drive);
  // The start directory was current when the run began; should it have
  // gone since, the drive stays where the search left it.
  static_cast<void>(dos.change_directory(saved_directory));
  return added;
}
