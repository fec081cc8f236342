// The directory viewer of the entry screen: the entries of a directory page
// by page in two columns under a title with the path, the entry count and
// the free space; F1 lists another directory or pattern, Esc closes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "platform/files.h"

// One display line: a line of the dir listing with the blanks at its
// positions 12, 22 and 31 removed, in lower case (36 characters for an
// entry of the 39-column layout).
using DirectoryEntry = std::string;

// The listing file the command processor writes in the directory listed.
constexpr const char* kListingFileName = "qzt00009.219";

// The entries of a dir listing read through the run-time library's text
// reader (carriage returns and NUL bytes skipped, bytes reduced to 7 bits,
// Ctrl-Z ends it): the four header lines skipped, each line after them cut
// to 39 characters with its blanks at 12, 22 and 31 removed and lower-cased,
// the last line (the summary) dropped, and the entries sorted byte-wise
// except the last, which keeps its place. A line longer than 40 characters
// with its line feed is read whole, its rest dropped.
[[nodiscard]] std::vector<DirectoryEntry> listing_entries(platform::InputFile& listing);

// Runs "dir PATTERN > qzt00009.219" in the current directory and returns
// its entries as listing_entries reads them. The listing file is created new and deleted
// after the read. When it cannot be created (a file of that name is already
// there, or the directory cannot be written), that file is left untouched
// and the same lines are taken from the command processor directly.
[[nodiscard]] std::vector<DirectoryEntry> read_directory_listing(platform::Dos& dos, std::string_view pattern);

// The viewer, from F5 on the entry screen until Esc. Lists saved_directory
// of the current drive with "*.*" first. Returns with the screen below as it
// was, the cursor shown, and the start drive current with saved_directory.
void view_directory(platform::Dos& dos, const std::string& saved_directory);
