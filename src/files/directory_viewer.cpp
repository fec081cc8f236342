#include "files/directory_viewer.h"

#include <algorithm>

#include "files/path_rules.h"
#include "platform/ascii.h"
#include "platform/dos_names.h"
#include "platform/text_format.h"
#include "screen/line_editor.h"
#include "screen/text_screen.h"
#include "screen/window_kit.h"

namespace {

constexpr int kHeaderLines = 4;
constexpr size_t kLineRead = 40;                   // an entry line of the dir layout and its line feed
constexpr size_t kEntryLength = 39;                // what is kept of it
constexpr size_t kRemovedBlanks[] = {31, 22, 12};  // highest first, so each counts in the line as read

constexpr int kFirstEntryRow = 4;
constexpr int kColumnRows = 18;
constexpr int kFirstColumn = 1;
constexpr int kSecondColumn = 40;
constexpr int kDirectoryLength = 64;
constexpr int kPatternLength = 80;
constexpr const char* kArrowPrompt = "---\x10 ";

// The run-time library's text reader over the bytes of a listing: carriage
// returns and NUL bytes are skipped, every byte is reduced to 7 bits, and
// Ctrl-Z ends the text.
class ListingReader {
 public:
  explicit ListingReader(std::string_view bytes) : bytes_(bytes) {}

  // A line up to and including its line feed, of which the first 40
  // characters are kept; false at the end with nothing read. A longer line
  // is read whole, so that its rest is not taken for the next line (a long
  // "Directory of" path, a free-space count wider than nine digits).
  bool read_line(std::string& line) {
    line.clear();
    bool any = false;
    for (int c = get(); c != platform::kEndOfFile; c = get()) {
      any = true;
      if (line.size() < kLineRead) line += static_cast<char>(c);
      if (c == '\n') break;
    }
    return any;
  }

 private:
  int get() {
    while (next_ < bytes_.size()) {
      int c = static_cast<unsigned char>(bytes_[next_++]) & 0x7F;
      if (c == 0x1A) {
        next_ = bytes_.size();
        break;
      }
      if (c != '\r' && c != 0) return c;
    }
    return platform::kEndOfFile;
  }

  std::string_view bytes_;
  size_t next_ = 0;
};

std::string all_bytes(platform::InputFile& file) {
  std::string bytes;
  for (int c = file.read_byte(); c != platform::kEndOfFile; c = file.read_byte()) bytes += static_cast<char>(c);
  return bytes;
}

// The lines after the dir header.
std::vector<std::string> listing_lines(std::string_view listing) {
  ListingReader reader(listing);
  std::string line;
  for (int i = 0; i < kHeaderLines; ++i) reader.read_line(line);
  std::vector<std::string> lines;
  while (reader.read_line(line)) lines.push_back(line);
  return lines;
}

// The listing through the listing file. False, with the file left
// untouched, when the command could not create it.
bool listing_through_file(platform::Dos& dos, std::string_view pattern, std::string& listing) {
  if (!dos.run_command("dir " + std::string(pattern) + " > " + kListingFileName)) return false;
  if (auto file = dos.open_read(kListingFileName, platform::LineEnds::Raw)) listing = all_bytes(*file);
  // One that cannot be deleted stays behind; its text has been read.
  static_cast<void>(dos.delete_file(kListingFileName));
  return true;
}

DirectoryEntry entry_of(std::string line) {
  line.resize(std::min(line.size(), kEntryLength));
  for (size_t position : kRemovedBlanks) {
    if (position < line.size()) line.erase(position, 1);
  }
  platform::lower_case(line);
  return line;
}

// The entries of the listing lines: the last (the summary) dropped, the
// rest sorted except the last entry, which keeps its place.
std::vector<DirectoryEntry> tidied(const std::vector<std::string>& lines) {
  std::vector<DirectoryEntry> entries;
  entries.reserve(lines.size());
  for (const std::string& line : lines) entries.push_back(entry_of(line));
  if (!entries.empty()) entries.pop_back();
  if (entries.size() > 1) std::sort(entries.begin(), entries.end() - 1);
  return entries;
}

// No diskette drives here: drive A or B holds a diskette when it is mapped
// to a host directory.
bool diskette_drive_ready(const platform::Dos& dos, char letter) {
  return dos.host_path(std::string(1, letter) + ":\\").has_value();
}

TextWindow viewer_window(int row, int column, int height, int width) {
  TextWindow w;
  define_popup_window(w, row, column, height, width);
  return w;
}

struct Paging {
  size_t next = 0;                  // index of the next entry to show
  size_t remaining = 0;             // entries not yet shown
  size_t page = 0;                  // 0 for the first page
  std::vector<size_t> page_counts;  // entries shown on each page; grows with the pages
};

struct Viewer {
  Viewer(platform::Dos& d, const std::string& saved) : dos(d), saved_directory(saved) {}

  platform::Dos& dos;
  const std::string& saved_directory;
  std::vector<DirectoryEntry> entries;
  std::string title_path;
  uint64_t free_space = 0;
  char start_drive = 'C';
  Paging paging;
  bool no_files = false;
  bool directory_missing = false;
  bool drive_not_ready = false;
  TextWindow main_window;

  bool error_shown() const { return no_files || directory_missing || drive_not_ready; }
};

ScreenAttr clear_attribute() { return screen_colour(); }

void start_paging(Viewer& v) {
  v.paging = Paging{};
  v.paging.remaining = v.entries.size();
}

void show_column(Viewer& v, int column, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    print_at(kFirstEntryRow + static_cast<int>(i), column, v.entries[v.paging.next++], kCurrentAttr);
  }
  v.paging.remaining -= count;
  v.paging.page_counts[v.paging.page] += count;
}

void redraw_bottom_border() { draw_hline(23, 5, 75, glyph::kDoubleLines.horizontal, attr::kRedOnBlue); }

void show_page(Viewer& v) {
  std::string counts = platform::format("   %d file(s)  %llu bytes free", static_cast<int>(v.entries.size()),
                                        static_cast<unsigned long long>(v.free_space));
  // A shorter title after F1 must not leave the end of the longer one.
  clear_region(1, 1, 1, 78, clear_attribute());
  window_print_at(0, 1, "Directory of  " + v.title_path + counts, v.main_window);

  Paging& p = v.paging;
  if (p.page_counts.size() <= p.page) p.page_counts.resize(p.page + 1, 0);
  size_t first = std::min<size_t>(p.remaining, kColumnRows);
  show_column(v, kFirstColumn, first);
  if (p.remaining > 0) show_column(v, kSecondColumn, std::min<size_t>(p.remaining, kColumnRows));

  redraw_bottom_border();
  const char* key_line = " PGUP:PREVIOUS PAGE  ESC:FINISHED  F1:CHANGE DIRECTORY ";
  if (p.remaining > 0 && p.page == 0) key_line = " PGDN:MORE  ESC:FINISHED  F1:CHANGE DIRECTORY ";
  if (p.remaining > 0 && p.page > 0) key_line = " PGDN:MORE  PGUP:PREVIOUS PAGE  ESC:FINISHED  F1:CHANGE DIRECTORY ";
  print_centred(23, key_line, 80, attr::kDarkGreyOnCyan);
}

void clear_entries() { clear_region(4, 1, 22, 78, clear_attribute()); }

void previous_page(Viewer& v) {
  Paging& p = v.paging;
  if (p.page == 1) {
    start_paging(v);
    return;
  }
  size_t back = p.page_counts[p.page - 1] + p.page_counts[p.page];
  p.next -= back;
  p.remaining += back;
  p.page_counts[p.page] = 0;
  --p.page;
  p.page_counts[p.page] = 0;
}

void change_back(const Viewer& v) {
  change_drive(v.dos, v.start_drive);
  // As after a pattern: a start directory gone since leaves the drive where it is.
  static_cast<void>(v.dos.change_directory(v.saved_directory));
}

// The steps of the F1 dialogue after the directory text is typed; sets an
// error flag, or the new listing, title path and free space.
void list_chosen_directory(Viewer& v, TextWindow& dialogue, const std::string& typed) {
  std::string directory = platform::read_slashes_as_backslashes(typed);
  char drive = v.dos.current_drive();
  if (platform::has_drive_prefix(directory)) {
    drive = directory[0];
    directory.erase(0, 2);
  }
  if (directory.empty()) directory = "\\";

  if (platform::upper_letter(drive) != v.start_drive) {
    char letter = platform::upper_letter(drive);
    if ((letter == 'A' || letter == 'B') && !diskette_drive_ready(v.dos, letter)) {
      v.drive_not_ready = true;
      return;
    }
    change_drive(v.dos, drive);
    // A drive that is not there leaves the start drive current; its
    // directory would be listed under the other drive's name.
    if (v.dos.current_drive() != letter) {
      v.drive_not_ready = true;
      return;
    }
  }
  if (v.dos.change_directory(directory) == platform::kDosPathNotFound) {
    v.directory_missing = true;
    change_back(v);
    return;
  }

  window_print_at(1, 1, "Do one of the following:", dialogue);
  window_print_at(3, 1, "-- Enter a wild card pattern;", dialogue);
  window_print_at(4, 1, "-- Press <RETURN> to search for all files or", dialogue);
  window_print_at(5, 1, "-- Press <F1> to search for all '.c' files", dialogue);
  window_print_at(6, 1, kArrowPrompt, dialogue);
  move_cursor(14, 18);

  wait_for_key();
  KeyCode key = peek_key();
  std::string pattern;
  if (key == key::kEnter || key == key::kF1) {
    pattern = key == key::kEnter ? "*.*" : "*.c";
    window_print_at(6, 6, pattern, dialogue);
    read_key();
  } else {
    int length = 0;
    edit_field(pattern, length, 14, 18, kPatternLength, WhenFull::Stay, attr::kLightBlueOnGrey);
    pattern = platform::read_slashes_as_backslashes(pattern);
  }

  hide_cursor();
  platform::FindState search;
  platform::FoundEntry found;
  if (v.dos.find_first(pattern, platform::SearchMask::Normal, search, found) != platform::kDosOk) {
    v.no_files = true;
    change_back(v);
    return;
  }
  v.free_space = v.dos.free_space();
  v.entries = read_directory_listing(v.dos, pattern);
  change_back(v);

  v.title_path = std::string(1, drive) + ":" + directory + (directory.size() > 1 ? "\\" : "") + pattern;
  platform::upper_case(v.title_path);
}

void change_listed_directory(Viewer& v) {
  read_key();
  TextWindow dialogue = viewer_window(7, 10, 10, 60);
  open_window(dialogue);
  window_print_at(1, 1, "Enter a new directory name below: ", dialogue);
  window_print_at(3, 1, kArrowPrompt, dialogue);
  show_cursor();
  std::string typed;
  int length = 0;
  edit_field(typed, length, 11, 18, kDirectoryLength, WhenFull::Stay, attr::kLightBlueOnGrey);
  clear_window(dialogue);
  list_chosen_directory(v, dialogue, typed);
  close_window(dialogue);
}

const char* error_message(const Viewer& v) {
  if (v.no_files) return "*** NO FILES FOUND ***";
  if (v.directory_missing) return "*** SUBDIRECTORY DOES NOT EXIST ***";
  return "*** DISK DRIVE IS NOT READY ***";
}

void on_change_key(Viewer& v) {
  if (v.error_shown()) {
    v.no_files = v.directory_missing = v.drive_not_ready = false;
    clear_region(10, 5, 10, 70, clear_attribute());
  }
  v.entries.clear();
  change_listed_directory(v);
  start_paging(v);
  clear_region(2, 1, 22, 78, clear_attribute());
  if (!v.error_shown()) {
    show_page(v);
    return;
  }
  print_centred(10, error_message(v), 78, kCurrentAttr);
  redraw_bottom_border();
  print_centred(23, " ESC:FINISHED  F1:CHANGE DIRECTORY ", 80, kCurrentAttr);
}

}  // namespace

std::vector<DirectoryEntry> listing_entries(platform::InputFile& listing) {
  return tidied(listing_lines(all_bytes(listing)));
}

std::vector<DirectoryEntry> read_directory_listing(platform::Dos& dos, std::string_view pattern) {
  std::string listing;
  // The same text as the command writes, read the same way.
  if (!listing_through_file(dos, pattern, listing)) listing = dos.dir_output(pattern);
  return tidied(listing_lines(listing));
}

void view_directory(platform::Dos& dos, const std::string& saved_directory) {
  Viewer v{dos, saved_directory};
  v.free_space = dos.free_space();
  v.start_drive = dos.current_drive();
  v.title_path = std::string(1, v.start_drive) + ":" + saved_directory + "\\*.*";

  v.main_window = viewer_window(0, 0, 24, 80);
  TextWindow working = viewer_window(9, 26, 7, 25);
  open_window(working);
  window_print_at(2, kCentred, "*** WORKING ***", working);
  v.entries = read_directory_listing(dos, "*.*");
  close_window(working);
  open_window(v.main_window);
  hide_cursor();
  start_paging(v);
  show_page(v);

  for (;;) {
    wait_for_key();
    KeyCode key = peek_key();
    if (key == key::kEsc) {
      read_key();
      close_window(v.main_window);
      show_cursor();
      return;
    }
    if (key == key::kPgDn && v.paging.remaining > 0 && !v.error_shown()) {
      read_key();
      clear_entries();
      ++v.paging.page;
      show_page(v);
    } else if (key == key::kPgUp && v.paging.page > 0 && !v.error_shown()) {
      read_key();
      clear_entries();
      previous_page(v);
      show_page(v);
    } else if (key == key::kF1) {
      on_change_key(v);
    } else {
      read_key();
    }
  }
}
