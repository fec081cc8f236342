// The path rules shared by the command-line file list and the entry screen:
// the pattern expansion into the source file list, the path split and the
// stored, drive-qualified names (C:\SRC\MAIN.C).
// Paths use "\"; a person's "/" is read as "\" before they get here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos.h"
#include "run/source_file_list.h"

// Index of the first c in text, or -1.
int find_char(char c, std::string_view text);

// Splits a path into its drive (the current drive's letter when none is
// given), its directory ("\" alone for the root, else "\SRC\SUB") and its
// name. Without a drive, a path without a leading backslash is relative to
// the current directory: SRC\MAIN.C in \WORK gives directory "\WORK\SRC"
// and name "MAIN.C". After a drive it is taken from the root: C:SRC\MAIN.C
// gives directory "\" and name "SRC\MAIN.C".
void split_path(const platform::Dos& dos, std::string_view path, char& drive, std::string& directory,
                std::string& name);

// The stored name of one file name as typed: with neither drive nor
// leading backslash, the current drive, saved_directory and the entry
// (C:\WORK\MAIN.C, C:\WORK\SRC\MAIN.C); otherwise drive, directory and
// name from split_path. Case is kept.
[[nodiscard]] std::string make_full_name(const platform::Dos& dos, const std::string& saved_directory,
                                         std::string_view entry);

// Adds every file matching the pattern to the source file list, in the
// order of the directory search; subdirectories that match are left out.
// Returns the number added, or nothing when the pattern's drive or
// directory cannot be made current (nothing added then). Afterwards the
// drive current before the call is current again, with saved_directory as
// its directory.
[[nodiscard]] std::optional<int> expand_pattern(platform::Dos& dos, SourceFileList& files,
                                                const std::string& saved_directory, std::string_view pattern);

// Makes the drive current through the command processor's drive command.
void change_drive(platform::Dos& dos, char letter);
