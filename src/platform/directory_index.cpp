/*
 * Resolves DOS names against one directory held in memory. Each upper-cased name maps to its first
 * host name in byte order, and the other spellings wait in twins_; insert and remove keep that
 * rule. The sorted list and the alias map are derived from these two, built by in_byte_order when
 * needed and dropped by names_changed, which has to run on every change.
 */
#include "platform/directory_index.h"

#include <dirent.h>

#include <algorithm>

#include "platform/ascii.h"

namespace platform {

bool DirectoryIndex::read(const std::string& host_dir) {
  first_by_key_.clear();
  twins_.clear();
  names_changed();
  DIR* dir = ::opendir(host_dir.c_str());
  if (!dir) return false;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") insert({std::string(name), entry->d_type});
  }
  ::closedir(dir);
  return true;
}

const IndexedEntry* DirectoryIndex::find(std::string_view component) {
  auto it = first_by_key_.find(upper_ascii(component));
  if (it != first_by_key_.end()) return &it->second;
  // Aliases hold a "~"; most lookups never need them worked out.
  if (component.find('~') == std::string_view::npos) return nullptr;
  // Called for its side effect: it fills by_alias_, whose values are positions in in_byte_order_.
  in_byte_order();
  auto alias = by_alias_.find(upper_ascii(component));
  return alias == by_alias_.end() ? nullptr : &in_byte_order_[alias->second].entry;
}

std::string DirectoryIndex::dos_name(const std::string& host_name) {
  auto it = first_by_key_.find(upper_ascii(host_name));
  // The first of its key, or a name the index does not hold, is answered without building the
  // sorted list.
  if (it == first_by_key_.end() || it->second.name == host_name) return host_name;
  const std::vector<NamedEntry>& entries = in_byte_order();
  auto at = std::lower_bound(entries.begin(), entries.end(), host_name,
                             [](const NamedEntry& e, const std::string& name) { return e.entry.name < name; });
  return at != entries.end() && at->entry.name == host_name ? at->names.name : host_name;
}

const std::vector<NamedEntry>& DirectoryIndex::in_byte_order() {
  if (ordered_) return in_byte_order_;
  std::vector<std::string> names;
  names.reserve(first_by_key_.size() + twins_.size());
  for (const auto& [key, entry] : first_by_key_) in_byte_order_.push_back({entry, {}});
  for (const IndexedEntry& entry : twins_) in_byte_order_.push_back({entry, {}});
  std::sort(in_byte_order_.begin(), in_byte_order_.end(),
            [](const NamedEntry& a, const NamedEntry& b) { return a.entry.name < b.entry.name; });
  // Collected after the sort, so that names[i], dos_names[i] and in_byte_order_[i] all speak of
  // the same entry.
  for (const NamedEntry& e : in_byte_order_) names.push_back(e.entry.name);
  std::vector<EntryNames> dos_names = entry_names(names);
  for (size_t i = 0; i < in_byte_order_.size(); ++i) {
    in_byte_order_[i].names = std::move(dos_names[i]);
    const std::string& alias = in_byte_order_[i].names.short_name;
    if (alias != names[i]) by_alias_.emplace(alias, i);
  }
  ordered_ = true;
  return in_byte_order_;
}

void DirectoryIndex::add(const IndexedEntry& entry) {
  names_changed();
  auto it = first_by_key_.find(upper_ascii(entry.name));
  if (it != first_by_key_.end() && it->second.name == entry.name) {
    it->second.type = entry.type;
    return;
  }
  // Twins are compared by exact spelling, so an entry made again only has its type updated.
  auto twin = std::find_if(twins_.begin(), twins_.end(), [&](const IndexedEntry& e) { return e.name == entry.name; });
  if (twin != twins_.end())
    twin->type = entry.type;
  else
    insert(entry);
}

void DirectoryIndex::remove(const std::string& host_name) {
  auto it = first_by_key_.find(upper_ascii(host_name));
  if (it == first_by_key_.end()) return;
  names_changed();
  if (it->second.name != host_name) {
    std::erase_if(twins_, [&](const IndexedEntry& e) { return e.name == host_name; });
    return;
  }
  // The next twin in byte order answers to the name now.
  auto next = twins_.end();
  // twins_ is unsorted and mixes the twins of all keys, so the whole of it is searched for the
  // smallest name of this key.
  for (auto t = twins_.begin(); t != twins_.end(); ++t)
    if (equal_ignoring_case(t->name, host_name) && (next == twins_.end() || t->name < next->name)) next = t;
  if (next == twins_.end()) {
    first_by_key_.erase(it);
    return;
  }
  // The key stays in the map and only its entry is replaced; the emptied twin is erased
  // afterwards.
  it->second = std::move(*next);
  twins_.erase(next);
}

void DirectoryIndex::insert(const IndexedEntry& entry) {
  // try_emplace leaves an existing entry as it is. With "case.c" held, "CASE.C" sorts earlier ("C"
  // is 0x43, "c" 0x63), so it takes the key and "case.c" moves to twins_.
  auto [it, inserted] = first_by_key_.try_emplace(upper_ascii(entry.name), entry);
  if (inserted) return;
  if (entry.name < it->second.name) {
    twins_.push_back(std::move(it->second));
    it->second = entry;
  } else {
    twins_.push_back(entry);
  }
}

// Also ends the validity of pointers that find returned for an alias, as they point into
// in_byte_order_.
void DirectoryIndex::names_changed() {
  ordered_ = false;
  in_byte_order_.clear();
  by_alias_.clear();
}

}  // namespace platform
