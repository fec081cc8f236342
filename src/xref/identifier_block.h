// The identifier block: the text of one identifier and the places it
// occurs, written by the report (with page counting) and into the list file
// the screen viewer browses (without).
#pragma once

#include "analysis/identifier_table.h"
#include "platform/files.h"
#include "run/run_settings.h"
#include "run/source_file_list.h"

// Page breaks of the report are this single byte.
constexpr char kFormFeed = '\x0C';

// The report's page line count.
struct PageCount {
  int lines_per_page = 0;  // 0: no page breaks
  int line = 1;            // the number, from 1, of the line now being written on the page
};

// Writes the block of every identifier of the sorted table in its order,
// each line ended as out ends its lines (the report's and the list file's
// are CR LF). Uses left_margin, id_list_indent_level, right_margin
// and include_line_numbers of settings; an occurrence's file is its index
// in sources. With page, advances page->line and breaks pages with form
// feeds; with null, writes neither.
void write_identifier_blocks(platform::OutputFile& out, const IdentifierTable& table, const RunSettings& settings,
                             const SourceFileList& sources, PageCount* page);
