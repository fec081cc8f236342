// The entries of one host directory indexed by upper-cased name, so that a
// DOS name is resolved without asking the host. Several host names can
// share one upper-cased name (case twins): the first of them in byte order
// answers to it, each later one only to its alias, as entry_names gives it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos_names.h"

namespace platform {

// A host entry: its name and the kind the directory reports for it (a
// dirent d_type: DT_REG, DT_DIR, DT_LNK, DT_UNKNOWN when the file system
// does not say).
struct IndexedEntry {
  std::string name;
  unsigned char type = 0;
};

// An entry with the names entry_names gives it.
struct NamedEntry {
  IndexedEntry entry;
  EntryNames names;
};

class DirectoryIndex {
 public:
  // Reads the entries of a host directory ("." and ".." left out); false
  // when it cannot be read (the index is then empty).
  bool read(const std::string& host_dir);

  // The entry a DOS name component stands for: the first in byte order of
  // the names equal to it ignoring case, else the one whose alias it is.
  // Null when there is none. Valid until the index changes.
  const IndexedEntry* find(std::string_view component);
  // The DOS name of a host entry: its alias for a case twin, else the
  // host name itself.
  std::string dos_name(const std::string& host_name);
  // Every entry in byte order of the host names, with its DOS names.
  const std::vector<NamedEntry>& in_byte_order();

  // What the program itself did to the directory: an entry made (or made
  // again), an entry removed.
  void add(const IndexedEntry& entry);
  void remove(const std::string& host_name);

 private:
  // Adds an entry the index does not hold.
  void insert(const IndexedEntry& entry);
  void names_changed();

  std::unordered_map<std::string, IndexedEntry> first_by_key_;  // by upper-cased name
  std::vector<IndexedEntry> twins_;                             // the later entries of a key
  // Worked out when first asked for: the entries in byte order and the
  // aliases that are no host name, by alias.
  bool ordered_ = false;
  std::vector<NamedEntry> in_byte_order_;
  std::unordered_map<std::string, size_t> by_alias_;
};

}  // namespace platform
