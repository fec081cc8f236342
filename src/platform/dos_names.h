// DOS name rules applied to host names: drives, the 8.3 test, short
// aliases NAME~N.EXT, and wildcard matching.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True when the path starts with a drive DOS can name: a letter and a colon.
bool has_drive_letter(std::string_view path);
// True when the path's second character is a colon, whatever the first: how
// the file-name rules split off the drive of a name a person typed.
bool has_drive_prefix(std::string_view path);

// True when the host name is already a DOS name: one to eight allowed
// characters, optionally a dot and one to three more.
bool fits_8_3(std::string_view name);

// How one host entry of a directory is named in DOS.
struct EntryNames {
  // The name the directory search gives: the host name, or for a case twin
  // (an entry whose upper-cased name an entry earlier in byte order has
  // too) its alias, the only name it answers to.
  std::string name;
  // The 8.3 form: the host name when it fits and is no case twin, else
  // its alias NAME~N.EXT.
  std::string short_name;
};

// The names of each host entry of one directory, in the same order. An
// alias is the first allowed characters of the name upper-cased, the first
// three of the extension and ~N, N counting from 1 in byte order of the
// names sharing that stem and extension, skipping numbers whose alias is
// already a name of the directory. The rule depends only on the set of
// names, so an index by upper-cased name finds the plain name as the first
// of its key in byte order.
std::vector<EntryNames> entry_names(const std::vector<std::string>& names);

// True when the name holds no lower-case letter: of the host names equal
// to it ignoring case, it is the first in byte order.
bool first_of_its_case(std::string_view name);

// DOS wildcard matching, case-insensitive, on the whole name: "*" any run
// of characters, "?" one character. A pattern ending in ".*" also matches
// names without a dot ("*.*" matches every name), one ending in "." matches
// names without an extension.
bool wildcard_match(std::string_view pattern, std::string_view name);

// True when the text holds "*" or "?" anywhere, drive and directory included.
bool has_wildcard(std::string_view text);

}  // namespace platform
