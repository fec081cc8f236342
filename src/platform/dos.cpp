#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/ascii.h"
#include "platform/batch_mode.h"
#include "platform/dos_names.h"
#include "platform/signals.h"

namespace platform {
namespace {

// The host path of an entry of the host directory dir, made in place.
void append_host(std::string& dir, const std::string& name) {
  if (dir == "/") dir.clear();
  dir += '/';
  dir += name;
}

std::string join_host(const std::string& root, const std::vector<std::string>& components) {
  std::string out = root;
  for (const std::string& c : components) append_host(out, c);
  return out.empty() ? "/" : out;
}

// The backslash-separated names of a DOS path, empty ones left out; views
// into text.
std::vector<std::string_view> split_components(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\\', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) out.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

bool is_printer_name(std::string_view dos_path) {
  size_t cut = dos_path.find_last_of("\\:");
  std::string_view last = cut == std::string_view::npos ? dos_path : dos_path.substr(cut + 1);
  return equal_ignoring_case(last, "PRN");
}

bool host_stat(const std::string& host, struct stat& st) { return ::stat(host.c_str(), &st) == 0; }

// Whether a host call failed because a name on the way is gone.
bool name_gone(int error) { return error == ENOENT || error == ENOTDIR; }

// 0 when the host path is a regular file this process may read, else why
// not. Only a link or an entry of a kind the directory did not give needs
// a stat.
int readable_regular_file(const std::string& host, unsigned char type) {
  if (type == DT_LNK || type == DT_UNKNOWN) {
    struct stat st;
    if (!host_stat(host, st)) return errno;
    if (!S_ISREG(st.st_mode)) return EINVAL;
  } else if (type != DT_REG) {
    return EINVAL;
  }
  return ::access(host.c_str(), R_OK) == 0 ? 0 : errno;
}

constexpr size_t kOutputBufferBytes = 64 * 1024;

std::unique_ptr<OutputFile> output_on(int fd, Translation translation, const WorkCheck* check) {
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, "wb");
  if (!stream) {
    ::close(fd);
    return nullptr;
  }
  auto file = std::make_unique<OutputFile>(stream, translation);
  // Reports and listings run to tens of megabytes: written 64 KB at a time,
  // they take a fraction of the system calls of the stream's own buffer.
  file->buffer_writes(kOutputBufferBytes);
  file->set_work_check(check);
  return file;
}

// A FIFO opens for writing only once it has a reader: the open is tried
// without blocking until then, running the check between tries, so that a
// stop request is acted on while the run waits.
int open_fifo_for_writing(const std::string& host, const WorkCheck* check) {
  constexpr int kRetryMs = 10;
  for (;;) {
    int fd = ::open(host.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return fd;
    }
    if (errno != ENXIO && errno != EINTR) return -1;
    if (check) (*check)();
    ::poll(nullptr, 0, kRetryMs);
  }
}

// The output for a file name: written under a temporary name in its folder
// and renamed over it when closed complete, so that an unfinished output
// never replaces what the name held. A name that cannot be replaced (a
// read-only file) is not opened; in a folder that takes no new files an
// existing file is written in place.
std::unique_ptr<OutputFile> open_replacing(const std::string& host, Translation translation, const WorkCheck* check) {
  struct stat existing;
  bool exists = ::stat(host.c_str(), &existing) == 0;
  if (exists && ::access(host.c_str(), W_OK) != 0) return nullptr;
  std::string folder = std::filesystem::path(host).parent_path().string();
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temporary =
        folder + "/.quorlin-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      if (!exists) return nullptr;
      return output_on(::open(host.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC), translation, check);
    }
    if (exists) {
      // The file keeps its owner where that is allowed, and its permissions.
      int ignored = ::fchown(fd, existing.st_uid, existing.st_gid);
      (void)ignored;
      ::fchmod(fd, existing.st_mode & 0777);
    }
    hold_temporary_file(temporary);
    auto file = output_on(fd, translation, check);
    if (!file) {
      ::unlink(temporary.c_str());
      release_temporary_file(temporary);
      return nullptr;
    }
    file->replace_on_close(temporary, host, exists);
    return file;
  }
  return nullptr;
}

std::string normalised_root(const std::string& host_dir, const std::string& working_directory) {
  std::error_code error;
  std::filesystem::path path(host_dir);
  if (path.is_relative()) path = std::filesystem::path(working_directory) / path;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  std::string out = (error ? path.lexically_normal() : canonical).string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace

Dos::Dos(const std::map<char, std::string>& drives, const std::string& host_working_directory) {
  for (const auto& [letter, host_dir] : drives)
    if (is_letter(letter) && !host_dir.empty())
      drives_[upper_letter(letter)].host_root = normalised_root(host_dir, host_working_directory);
  if (!drives_.count('C')) drives_['C'].host_root = "/";

  // The start drive is the one whose root holds the working directory most
  // closely; the rest of the path is its current directory.
  std::string cwd = normalised_root(host_working_directory, "/");
  size_t best = 0;
  bool found = false;
  for (auto& [letter, drive] : drives_) {
    const std::string& root = drive.host_root;
    bool inside = root == "/" || cwd == root || cwd.compare(0, root.size() + 1, root + "/") == 0;
    if (!inside || (found && root.size() <= best)) continue;
    found = true;
    best = root.size();
    current_ = letter;
  }
  if (!found) {
    current_ = drives_.begin()->first;
    started_on_a_drive_ = false;
    return;
  }
  std::string rest = cwd.substr(drives_[current_].host_root == "/" ? 0 : best);
  std::string current;
  for (char c : rest) current += c == '/' ? '\\' : c;
  while (!current.empty() && current.front() == '\\') current.erase(0, 1);
  drives_[current_].current = current;
}

std::map<char, std::string> Dos::drives_from_environment() {
  std::map<char, std::string> drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string name = std::string("QUORLIN_DRIVE_") + letter;
    const char* value = std::getenv(name.c_str());
    if (value && *value) drives[letter] = value;
  }
  return drives;
}

Dos Dos::from_environment() {
  std::error_code error;
  std::string cwd = std::filesystem::current_path(error).string();
  return Dos(drives_from_environment(), error ? "/" : cwd);
}

char Dos::current_drive() const { return current_; }

bool Dos::select_drive(char letter) {
  letter = upper_letter(letter);
  if (!drives_.count(letter)) return false;
  current_ = letter;
  return true;
}

std::string Dos::current_directory(char drive) const {
  auto it = drives_.find(drive ? upper_letter(drive) : current_);
  if (it == drives_.end()) return "";
  std::vector<std::string_view> components = split_components(it->second.current);
  return dos_directory(it->second, {components.begin(), components.end()});
}

DirectoryIndex* Dos::index_of(const std::string& host_dir, bool& read_now) const {
  auto it = indexes_.find(host_dir);
  read_now = it == indexes_.end();
  return read_now ? read_index(host_dir) : &it->second;
}

DirectoryIndex* Dos::read_index(const std::string& host_dir) const {
  DirectoryIndex& index = indexes_[host_dir];
  if (index.read(host_dir)) return &index;
  indexes_.erase(host_dir);
  return nullptr;
}

std::optional<IndexedEntry> Dos::entry_in(const std::string& host_dir, std::string_view component) const {
  bool read_now = false;
  DirectoryIndex* index = index_of(host_dir, read_now);
  if (!index) {
    // A directory that may be passed through but not read: only the name
    // as spelled can be found in it.
    struct stat st;
    std::string name(component);
    if (::lstat(join_host(host_dir, {name}).c_str(), &st) != 0) return std::nullopt;
    return IndexedEntry{std::move(name), 0};
  }
  const IndexedEntry* entry = index->find(component);
  if (!entry && !read_now && (index = read_index(host_dir))) entry = index->find(component);
  if (!entry) return std::nullopt;
  return *entry;
}

std::string Dos::dos_name_in(const std::string& host_dir, const std::string& host_name) const {
  // A name without lower-case letters is the first of its case, never a twin.
  if (first_of_its_case(host_name)) return host_name;
  bool read_now = false;
  DirectoryIndex* index = index_of(host_dir, read_now);
  return index ? index->dos_name(host_name) : host_name;
}

DirectoryIndex* Dos::index_holding(const Resolved& r) const {
  if (r.components.empty()) return nullptr;
  std::vector<std::string> above(r.components.begin(), r.components.end() - 1);
  auto it = indexes_.find(join_host(drives_.at(r.drive).host_root, above));
  return it == indexes_.end() ? nullptr : &it->second;
}

void Dos::note_added(const Resolved& r, unsigned char type) const {
  if (DirectoryIndex* index = index_holding(r)) index->add({r.components.back(), type});
}

void Dos::note_removed(const Resolved& r) const {
  if (DirectoryIndex* index = index_holding(r)) index->remove(r.components.back());
}

std::string Dos::dos_directory(const Drive& drive, const std::vector<std::string>& components) const {
  std::string out;
  std::vector<std::string> above;
  for (const std::string& c : components) {
    if (!out.empty()) out += '\\';
    out += dos_name_in(join_host(drive.host_root, above), c);
    above.push_back(c);
  }
  return out;
}

std::optional<Dos::Resolved> Dos::resolve(std::string_view dos_path, bool allow_new) const {
  Resolved r;
  r.drive = current_;
  if (has_drive_letter(dos_path)) {
    r.drive = upper_letter(dos_path[0]);
    dos_path.remove_prefix(2);
  }
  auto drive = drives_.find(r.drive);
  if (drive == drives_.end()) return std::nullopt;
  if (!dos_path.empty() && dos_path.front() == '\\')
    dos_path.remove_prefix(1);
  else
    for (std::string_view c : split_components(drive->second.current)) r.components.emplace_back(c);

  std::vector<std::string_view> given = split_components(dos_path);
  // The host path of the components so far, kept as they are added.
  const std::string& root = drive->second.host_root;
  std::string host = join_host(root, r.components);
  r.exists = true;
  for (size_t i = 0; i < given.size(); ++i) {
    std::string_view component = given[i];
    bool last = i + 1 == given.size();
    if (component == ".") continue;
    if (component == "..") {
      if (r.components.empty()) return std::nullopt;
      r.components.pop_back();
      host = join_host(root, r.components);
      r.type = 0;
      continue;
    }
    // A host separator or NUL inside a name would reach outside the drive.
    if (component.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) return std::nullopt;
    std::optional<IndexedEntry> entry = entry_in(host, component);
    if (!entry) {
      if (!last || !allow_new) return std::nullopt;
      entry = IndexedEntry{std::string(component), 0};
      r.exists = false;
    }
    append_host(host, entry->name);
    r.components.push_back(std::move(entry->name));
    r.type = entry->type;
  }
  r.host = std::move(host);
  return r;
}

bool Dos::on_existing(std::string_view dos_path, const std::function<int(const Resolved&)>& call) const {
  auto r = resolve(dos_path, false);
  if (!r) return false;
  int error = call(*r);
  if (error == 0) return true;
  if (!name_gone(error)) return false;
  std::vector<std::string> way;
  const std::string& root = drives_.at(r->drive).host_root;
  for (const std::string& c : r->components) {
    indexes_.erase(join_host(root, way));
    way.push_back(c);
  }
  r = resolve(dos_path, false);
  return r && call(*r) == 0;
}

int Dos::change_directory(std::string_view path) {
  char letter = has_drive_letter(path) ? upper_letter(path[0]) : current_;
  std::string full = std::string(path);
  if (full.empty() || (has_drive_letter(full) && full.size() == 2)) full += "\\";
  auto r = resolve(full, false);
  struct stat st;
  if (!r || !host_stat(r->host, st) || !S_ISDIR(st.st_mode)) return kDosPathNotFound;
  std::string current;
  for (const std::string& c : r->components) current += (current.empty() ? "" : "\\") + c;
  drives_[letter].current = current;
  return kDosOk;
}

std::optional<std::string> Dos::host_path(std::string_view dos_path) const {
  auto r = resolve(dos_path, true);
  if (!r) return std::nullopt;
  return r->host;
}

bool Dos::file_exists(std::string_view dos_path) const {
  return on_existing(dos_path, [](const Resolved& r) {
    struct stat st;
    if (!host_stat(r.host, st)) return errno;
    return S_ISREG(st.st_mode) ? 0 : EINVAL;
  });
}

bool Dos::link_exists(std::string_view dos_path) const {
  return on_existing(dos_path, [](const Resolved& r) {
    struct stat st;
    if (::lstat(r.host.c_str(), &st) != 0) return errno;
    return S_ISLNK(st.st_mode) ? 0 : EINVAL;
  });
}

bool Dos::can_open_read(std::string_view dos_path) const {
  if (is_printer_name(dos_path)) return false;
  return on_existing(dos_path, [](const Resolved& r) { return readable_regular_file(r.host, r.type); });
}

std::unique_ptr<InputFile> Dos::open_read(std::string_view dos_path, LineEnds line_ends) const {
  if (is_printer_name(dos_path)) return nullptr;
  int fd = -1;
  struct stat st;
  // Non-blocking, so that a FIFO of that name cannot hang the open. Reads
  // of a regular file never wait, so the flag can stay.
  auto open_regular = [&](const Resolved& r) {
    fd = ::open(r.host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return 0;
    ::close(fd);
    fd = -1;
    return EINVAL;
  };
  if (!on_existing(dos_path, open_regular)) return nullptr;
  auto file = std::make_unique<InputFile>(fd, line_ends, st.st_mtime, static_cast<int64_t>(st.st_size));
  file->set_work_check(handed_.check);
  return file;
}

std::unique_ptr<OutputFile> Dos::open_write(std::string_view dos_path, WriteMode mode, Translation translation) const {
  // A batch run's "-" is standard output.
  if (batch_run() && dos_path == kStandardOutputTarget) return open_standard_output(translation);
  if (is_printer_name(dos_path)) return handed_.printer ? handed_.printer->open(translation, handed_.check) : nullptr;
  auto r = resolve(dos_path, true);
  struct stat st;
  bool special = r && r->exists && host_stat(r->host, st) && !S_ISREG(st.st_mode);
  if (!r || (special && S_ISDIR(st.st_mode))) return nullptr;
  if (special && S_ISFIFO(st.st_mode))
    return output_on(open_fifo_for_writing(r->host, handed_.check), translation, handed_.check);
  if (mode == WriteMode::Create && !special) return open_replacing(r->host, translation, handed_.check);
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == WriteMode::Append ? O_APPEND : O_TRUNC);
  int fd = ::open(r->host.c_str(), flags, 0666);
  if (fd >= 0 && !r->exists) note_added(*r, DT_REG);
  return output_on(fd, translation, handed_.check);
}

std::unique_ptr<OutputFile> Dos::create_new(std::string_view dos_path, Translation translation) const {
  if (is_printer_name(dos_path)) return nullptr;
  auto r = resolve(dos_path, true);
  if (!r || r->exists) return nullptr;
  int fd = ::open(r->host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd >= 0) note_added(*r, DT_REG);
  auto file = output_on(fd, translation, handed_.check);
  if (file) hold_temporary_file(r->host);
  return file;
}

void Dos::keep_file(std::string_view dos_path) const {
  if (auto r = resolve(dos_path, false)) release_temporary_file(r->host);
}

bool Dos::rename_file(std::string_view from, std::string_view to) const {
  auto source = resolve(from, false);
  auto target = resolve(to, true);
  if (!source || !target || target->exists) return false;
  // Never replaces a file that appeared in the meantime.
  bool renamed = ::renameat2(AT_FDCWD, source->host.c_str(), AT_FDCWD, target->host.c_str(), RENAME_NOREPLACE) == 0 ||
                 ((errno == EINVAL || errno == ENOSYS) && ::link(source->host.c_str(), target->host.c_str()) == 0 &&
                  ::unlink(source->host.c_str()) == 0);
  if (renamed) {
    note_removed(*source);
    note_added(*target, source->type);
    release_temporary_file(source->host);
  }
  return renamed;
}

bool Dos::delete_file(std::string_view dos_path) const {
  auto r = resolve(dos_path, false);
  struct stat st;
  if (!r || ::lstat(r->host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (::unlink(r->host.c_str()) != 0) return false;
  release_temporary_file(r->host);
  note_removed(*r);
  return true;
}

uint64_t Dos::free_space(char drive) const {
  auto it = drives_.find(drive ? upper_letter(drive) : current_);
  struct statvfs vfs;
  if (it == drives_.end() || ::statvfs(it->second.host_root.c_str(), &vfs) != 0) return 0;
  return static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

int Dos::search(std::string_view pattern, bool hidden_too, bool directories_too, std::vector<FoundEntry>& entries,
                std::string* listed_directory) const {
  entries.clear();
  std::string directory(pattern.substr(0, has_drive_letter(pattern) ? 2 : 0));
  std::string_view rest = pattern.substr(directory.size());
  size_t cut = rest.rfind('\\');
  std::string_view name_pattern = rest;
  if (cut != std::string_view::npos) {
    directory += rest.substr(0, cut == 0 ? 1 : cut);
    name_pattern = rest.substr(cut + 1);
  }
  auto dir = resolve(directory.empty() || directory.back() == ':' ? directory + "." : directory, false);
  struct stat st;
  if (!dir || !host_stat(dir->host, st) || !S_ISDIR(st.st_mode)) return kDosPathNotFound;
  if (listed_directory)
    *listed_directory = std::string(1, dir->drive) + ":\\" + dos_directory(drives_.at(dir->drive), dir->components);

  // A search shows what the directory holds now: it reads it afresh.
  DirectoryIndex* index = read_index(dir->host);
  if (!index) return kDosFileNotFound;
  // A name without wildcards is resolved like any name (aliases too);
  // wildcards match the long names, and case twins by their alias too.
  std::string single;
  bool wildcards = has_wildcard(name_pattern);
  if (!wildcards) {
    const IndexedEntry* found = index->find(name_pattern);
    if (found) single = found->name;
  }
  constexpr size_t kNamesPerCheck = 256;  // a large folder is long work too
  size_t seen = 0;
  for (const NamedEntry& named : index->in_byte_order()) {
    if (handed_.check && ++seen % kNamesPerCheck == 0) (*handed_.check)();
    const std::string& name = named.entry.name;
    const EntryNames& dos_names = named.names;
    bool matches =
        wildcards ? wildcard_match(name_pattern, name) || wildcard_match(name_pattern, dos_names.name) : name == single;
    if (!matches) continue;
    if (!hidden_too && name.front() == '.') continue;
    std::string host = join_host(dir->host, {name});
    if (!host_stat(host, st)) continue;
    bool is_directory = S_ISDIR(st.st_mode);
    if (!S_ISREG(st.st_mode) && !(is_directory && directories_too)) continue;
    FoundEntry entry;
    entry.name = dos_names.name;
    entry.short_name = dos_names.short_name;
    entry.is_directory = is_directory;
    entry.size = is_directory ? 0 : static_cast<uint64_t>(st.st_size);
    entry.modified = st.st_mtime;
    entries.push_back(std::move(entry));
  }
  return entries.empty() ? kDosFileNotFound : kDosOk;
}

int Dos::find_first(std::string_view pattern, SearchMask mask, FindState& state, FoundEntry& entry) const {
  bool all = mask == SearchMask::All;
  state.next = 0;
  int result = search(pattern, all, all, state.matches, nullptr);
  if (result != kDosOk) return result;
  return find_next(state, entry);
}

int Dos::find_next(FindState& state, FoundEntry& entry) const {
  if (state.next >= state.matches.size()) return kDosNoMoreFiles;
  entry = state.matches[state.next++];
  return kDosOk;
}

std::string read_slashes_as_backslashes(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

}  // namespace platform
