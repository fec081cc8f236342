// DOS on the host: drives mapped to host directories, a current directory
// per drive, case-insensitive names with 8.3 aliases, wildcard directory
// search, files, the built-in command processor and the printer device.
// Paths use "\" as the separator; callers turn a person's "/" into "\" with
// read_slashes_as_backslashes where a person names files.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/directory_index.h"
#include "platform/dos_names.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/work_check.h"

namespace platform {

// DOS error codes the system looks at.
constexpr int kDosOk = 0;
constexpr int kDosFileNotFound = 2;
constexpr int kDosPathNotFound = 3;
constexpr int kDosNoMoreFiles = 18;

// Attribute masks of find first.
enum class SearchMask {
  Normal,  // regular files that are not hidden (host names starting with ".")
  All,     // also hidden files and subdirectories; the host has no system files
};
// Neither mask gives FIFOs, sockets or devices: they are not DOS files.

// A file or directory found by a directory search.
struct FoundEntry {
  std::string name;        // the host's (long) name; for a case twin its alias
  std::string short_name;  // the 8.3 form: the name itself, or its NAME~N.EXT alias
  bool is_directory = false;
  uint64_t size = 0;
  std::time_t modified = 0;  // host modification time
};

// A search started by find_first; find_next walks it.
struct FindState {
  std::vector<FoundEntry> matches;
  size_t next = 0;
};

class Dos {
 public:
  // Drives from QUORLIN_DRIVE_<letter> settings (letter -> host directory);
  // C: is "/" unless mapped. The start drive and its current directory come
  // from the host working directory.
  Dos(const std::map<char, std::string>& drives, const std::string& host_working_directory);

  // Reads the QUORLIN_DRIVE_* variables of the host environment.
  static std::map<char, std::string> drives_from_environment();
  // The DOS of the host: drives from the environment, the start drive and
  // directory from the host working directory.
  static Dos from_environment();

  // False when the host working directory lies on no drive; the DOS then
  // starts in the root of the first drive.
  bool started_on_a_drive() const { return started_on_a_drive_; }

  // The check handed to every file opened here, for its reads and writes,
  // and the printer that PRN names. A copy of a DOS does not take them
  // over: each machine hands its own.
  void set_work_check(const WorkCheck* check) { handed_.check = check; }
  void set_printer(const Printer* printer) { handed_.printer = printer; }

  char current_drive() const;                    // upper-case letter
  [[nodiscard]] bool select_drive(char letter);  // false for an unmapped drive
  // The current directory of a drive (0 = the current drive) without drive
  // and without leading backslash, "" in the root.
  std::string current_directory(char drive = 0) const;
  // kDosOk, or kDosPathNotFound when the directory does not exist.
  [[nodiscard]] int change_directory(std::string_view path);

  // The host path for a DOS path, resolving each component case-insensitively
  // (the first host name in byte order that matches) and through 8.3
  // aliases. For a path whose last component does not exist
  // yet, the last component is kept as spelled. Empty when a directory on
  // the way does not exist or the drive is not mapped.
  [[nodiscard]] std::optional<std::string> host_path(std::string_view dos_path) const;

  // Find first / find next. find_first returns kDosOk with the first entry
  // in state, kDosFileNotFound when nothing matches, kDosPathNotFound when
  // the directory does not exist; find_next kDosNoMoreFiles at the end.
  // Directory order is the byte order of the host names. Wildcards match
  // the long names, and a case twin by its alias too; a name without
  // wildcards is resolved like any name. "." and ".." are never returned.
  [[nodiscard]] int find_first(std::string_view pattern, SearchMask mask, FindState& state, FoundEntry& entry) const;
  [[nodiscard]] int find_next(FindState& state, FoundEntry& entry) const;

  [[nodiscard]] bool file_exists(std::string_view dos_path) const;  // a regular file of that name, hidden or not
  // A symbolic link of that name, whether or not it leads anywhere (the
  // directory search does not see one that leads nowhere).
  [[nodiscard]] bool link_exists(std::string_view dos_path) const;

  // Files. Null when the file cannot be opened. Only regular files open
  // for reading; the file keeps the modification time of the file opened.
  // A last component "PRN" names the printer: writes go to it (null when no
  // printer is attached or none was handed), reads fail. A file created for writing replaces
  // its name only when it is closed without a failure (until then it has a
  // hidden temporary name in the same folder); a FIFO, a device and an
  // append are written directly, and the open of a FIFO waits for its
  // reader running the work check.
  [[nodiscard]] std::unique_ptr<InputFile> open_read(std::string_view dos_path, LineEnds line_ends) const;
  [[nodiscard]] std::unique_ptr<OutputFile> open_write(std::string_view dos_path, WriteMode mode,
                                                       Translation translation) const;
  // Creates a new file, never through an existing file or a link, held as
  // temporary: removed on every way out of the program (stop signals
  // included) unless it is deleted, renamed or kept before.
  [[nodiscard]] std::unique_ptr<OutputFile> create_new(std::string_view dos_path, Translation translation) const;
  // A file made by create_new stays after the program.
  void keep_file(std::string_view dos_path) const;
  // Fails rather than replace an existing file.
  [[nodiscard]] bool rename_file(std::string_view from, std::string_view to) const;
  [[nodiscard]] bool delete_file(std::string_view dos_path) const;  // files only
  [[nodiscard]] uint64_t free_space(char drive = 0) const;          // bytes; 0 for an unmapped drive
  // Whether open_read would open the file: a regular file of that name
  // this process may read. One host call where the directory gives the
  // entry's kind.
  [[nodiscard]] bool can_open_read(std::string_view dos_path) const;

  // The built-in command processor: "X:" and "dir PATTERN > FILE" (also
  // "dir PATTERN >FILE"; the file is the text after the last ">", created
  // new, never through an existing file or link). Never starts a host shell
  // or program. False when the command is not one of the two (it then does
  // nothing) or its output file could not be created.
  [[nodiscard]] bool run_command(std::string_view command_line);
  // The text "dir PATTERN" writes: four header lines (an empty line, the
  // volume, "Directory of" and an empty line), a line per entry (files
  // that are not hidden and subdirectories, in directory order), then the
  // summary line "%9d File(s) %9llu bytes free", each ended by CR LF. A
  // pattern naming a directory, or a drive alone, lists what it holds.
  [[nodiscard]] std::string dir_output(std::string_view pattern) const;

 private:
  struct Drive {
    std::string host_root;
    std::string current;  // without leading backslash
  };
  // A DOS path resolved on the host: its drive, the host names of its
  // components below the drive's root, the host path, and the kind the
  // directory gives for the last entry (a dirent d_type; 0, DT_UNKNOWN,
  // when not known).
  struct Resolved {
    char drive = 0;
    std::vector<std::string> components;
    std::string host;
    bool exists = false;
    unsigned char type = 0;
  };
  // Empty when the drive is not mapped or a directory on the way does not
  // exist. With allow_new, a last component that does not exist is kept
  // as spelled (exists is then false).
  std::optional<Resolved> resolve(std::string_view dos_path, bool allow_new) const;
  // Runs a host call on an existing DOS name; the call gives 0 when it
  // succeeded, else the errno it failed with. When a name the indexes gave
  // is gone from the host, the directories on the way are read again and
  // the call made once more. False when it failed.
  bool on_existing(std::string_view dos_path, const std::function<int(const Resolved&)>& call) const;
  // The matches of a search pattern; a DOS error code.
  int search(std::string_view pattern, bool hidden_too, bool directories_too, std::vector<FoundEntry>& entries,
             std::string* listed_directory = nullptr) const;

  // The entry of host_dir a DOS name component stands for (see
  // DirectoryIndex::find). A name missing from an index read before this
  // lookup is looked up again in the directory read afresh.
  std::optional<IndexedEntry> entry_in(const std::string& host_dir, std::string_view component) const;
  // The DOS name of an entry of host_dir (an alias for a case twin).
  std::string dos_name_in(const std::string& host_dir, const std::string& host_name) const;
  // The DOS form, without drive and leading backslash, of host components
  // below a drive's root.
  std::string dos_directory(const Drive& drive, const std::vector<std::string>& components) const;

  // The index of a host directory, read when it is not kept; read_now
  // tells whether it was read by this call. Null when it cannot be read.
  DirectoryIndex* index_of(const std::string& host_dir, bool& read_now) const;
  DirectoryIndex* read_index(const std::string& host_dir) const;  // afresh
  // The kept index of the directory holding a resolved name, if any.
  DirectoryIndex* index_holding(const Resolved& r) const;
  // Keeps the index of the directory holding a resolved name up to date
  // with what the program did to it.
  void note_added(const Resolved& r, unsigned char type) const;
  void note_removed(const Resolved& r) const;

  std::map<char, Drive> drives_;
  char current_ = 'C';
  bool started_on_a_drive_ = true;
  // Each directory is read once a run, when a name is first looked up in
  // it; names are then resolved without asking the host. An index is read
  // again when a name is not in it or the host no longer has a name it
  // gave, and kept up to date where the program changes the directory.
  mutable std::unordered_map<std::string, DirectoryIndex> indexes_;  // by host directory

  struct Handed {
    Handed() = default;
    Handed(const Handed&) {}
    // Nothing is copied, so assigning a Dos to itself is harmless too.
    Handed& operator=(const Handed&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
    const WorkCheck* check = nullptr;
    const Printer* printer = nullptr;
  };
  Handed handed_;
};

// A person's "/" read as "\".
std::string read_slashes_as_backslashes(std::string_view text);

}  // namespace platform
