// Identifier recognition: for every word the scanner delivers, the "(" test,
// the search mode's filter, the reserved words and the definition-line
// look-ahead; qualifying words go to record_identifier.
#pragma once

#include <array>
#include <string_view>

#include "analysis/identifier_table.h"
#include "analysis/scanner.h"
#include "run/run_settings.h"
#include "run/scan_state.h"

// Never recorded, except in a single-name search: the words of C as an old
// PC compiler knew it, then those C gained since 1989. The two "#" entries
// never match, since a word never holds "#".
constexpr std::array<std::string_view, 53> kReservedWords = {
    "if",
    "else",
    "short",
    "char",
    "do",
    "float",
    "case",
    "#define",
    "for",
    "double",
    "int",
    "end",
    "while",
    "#include",
    "exit",
    "extern",
    "far",
    "continue",
    "struct",
    "goto",
    "asm",
    "auto",
    "long",
    "register",
    "return",
    "break",
    "sizeof",
    "static",
    "const",
    "switch",
    "typedef",
    "union",
    "unsigned",
    "entry",
    "unix",
    "void",
    "volatile",
    "default",
    "enum",
    "FILE",
    "signed",
    "inline",
    "restrict",
    "_Bool",
    "_Complex",
    "_Imaginary",
    "_Alignas",
    "_Alignof",
    "_Atomic",
    "_Generic",
    "_Noreturn",
    "_Static_assert",
    "_Thread_local",
};

// Exact, case-sensitive.
[[nodiscard]] bool is_reserved_word(std::string_view word);

// Before a scan: a single-name search has the scanner pass over the words
// that are plainly not the name (see search_only); the results are
// those of classifying every word.
void narrow_scan_to_search(Scanner& scanner, const RunSettings& settings);

// Handles the word in word_buffer (terminator, followed_by_paren and
// after_define as the scanner and the driver left them) for the settings'
// search, recording it in the table. A word followed by "(" (after blanks
// only) sets followed_by_paren; terminator is 0 afterwards.
void classify_word(Scanner& scanner, ScanState& scan, IdentifierTable& table, const RunSettings& settings);
