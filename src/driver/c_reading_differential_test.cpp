// Whole runs on generated modules, comparing outputs that must agree:
// classic C gives the reports and listings it always gave; a line comment
// gives what the same comment between "/*" and "*/" gives; a string broken
// by a backslash and a line feed moves the line numbers after it, nothing
// else.
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/identifier_table.h"
#include "analysis/occurrence_test_support.h"
#include "driver/program_driver.h"
#include "generated_c_source.h"
#include "listing/listing_pages.h"
#include "test_support.h"

namespace {

using LineComments = GeneratedCStyle::LineComments;
using StringBreaks = GeneratedCStyle::StringBreaks;

struct Module {
  std::string name;
  std::string text;
};

// Eight modules and a header, about 250 KB, generated in the given style
// from the same seeds; two modules outgrow the scanner's read buffer.
std::vector<Module> generated_modules(const GeneratedCStyle& style) {
  std::vector<Module> modules;
  for (int i = 1; i <= 8; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "M%02d.C", i);
    modules.push_back({name, generated_c_source(static_cast<uint64_t>(i), i % 4 == 0 ? 80000 : 12000, style)});
  }
  modules.push_back({"DEFS.H", generated_c_source(100, 3000, style)});
  return modules;
}

const char* const kSearches[] = {"ALL IDENTIFIERS", "FUNCTIONS", "VARIABLES", "#DEFINED VARIABLES", "count"};

struct ListingLayout {
  const char* what;
  int indent_style;
  int supply_line_numbers;
  int structure_outlining;
};
const ListingLayout kLayouts[] = {
    {"style 0, numbered pages", 0, 1, 0}, {"style 1", 1, 0, 0}, {"style 2, outlined", 2, 0, 1}};

// FNV-1a: a digest of an output, to pin it without keeping its bytes.
uint64_t digest(const std::string& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

class CReadingDifferential : public HeadlessTest {
 protected:
  CReadingDifferential() { start_in("C:\\WORK"); }

  void write_modules(const std::vector<Module>& modules, ProgramState& state) {
    for (const Module& m : modules) {
      const std::string path = "C:\\WORK\\" + m.name;
      write_host_file(path, m.text);
      set_host_file_time(path, local_time(2026, 12, 20, 1, 53));
      state.source_files.source_names.push_back(path);
    }
  }

  // The report of a whole scan to a file; inspect sees the table the scan
  // left, sorted.
  std::string report(const std::vector<Module>& modules, const std::string& search_for,
                     const std::function<void(const ProgramState&)>& inspect = {}) {
    ProgramState state;
    state.saved_directory = "\\WORK";
    write_modules(modules, state);
    state.settings.output_target = "C:\\WORK\\XREF.TXT";
    state.settings.search_for = search_for;
    EXPECT_EQ(run_to_exit([&] { scan_source_files(state); }), 0) << screen();
    if (inspect) inspect(state);
    return read_host_file("C:\\WORK\\XREF.TXT");
  }

  std::string listing(const std::vector<Module>& modules, const ListingLayout& layout, int right_margin = 80) {
    ProgramState state;
    write_modules(modules, state);
    state.settings.print_source_listing = true;
    state.settings.output_target = "C:\\WORK\\LIST.TXT";
    state.settings.indent_style = layout.indent_style;
    state.settings.supply_line_numbers = layout.supply_line_numbers;
    state.settings.structure_outlining = layout.structure_outlining;
    state.settings.right_margin = right_margin;
    EXPECT_EQ(run_to_exit([&] {
                state.listing_file = run_source_listing(state.settings, state.source_files, state.preset_extractions);
              }),
              -1)
        << screen();
    return read_host_file("C:\\WORK\\LIST.TXT");
  }
};

struct Frozen {
  std::string what;
  uint64_t digest;
  size_t bytes;
  bool operator==(const Frozen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Frozen& f) {
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%016llxull", static_cast<unsigned long long>(f.digest));
  return out << "{\"" << f.what << "\", " << hex << ", " << f.bytes << "}";
}

// The digests of the outputs of the classic modules as the scan and the
// listing gave them before line comments, line ends inside literals and C's
// own words were read: what the C of 1989 gave must stay byte for byte.
// Classic here means no "//" outside literals and single-line block
// comments, no line feed inside a literal, no name that starts with "_", no
// letter inside a number other than a hexadecimal digit after 0x, none of
// the keywords C gained since. (A deliberate change of these outputs takes
// the digests the failure prints.)
const std::vector<Frozen> kClassicOutputs = {
    {"report, ALL IDENTIFIERS", 0x73dc8195b30f8be0ull, 69675},
    {"report, FUNCTIONS", 0xcef55f61bce4461cull, 18561},
    {"report, VARIABLES", 0x474cc63d5e7b9302ull, 58235},
    {"report, #DEFINED VARIABLES", 0xed416426437cfd9cull, 966},
    {"report, count", 0x4c77729dccdfcbfcull, 1871},
    {"listing, style 0, numbered pages", 0x895cbf7b45b42653ull, 331726},
    {"listing, style 1", 0x6cfc5c8e4a682fc4ull, 275212},
    {"listing, style 2, outlined", 0x4787afc5e73d6745ull, 309649},
};

TEST_F(CReadingDifferential, ClassicCGivesTheReportsAndListingsItAlwaysGave) {
  const std::vector<Module> modules = generated_modules({});
  std::vector<Frozen> got;
  for (const char* search : kSearches) {
    std::string text = report(modules, search);
    got.push_back({std::string("report, ") + search, digest(text), text.size()});
  }
  for (const ListingLayout& layout : kLayouts) {
    std::string text = listing(modules, layout);
    got.push_back({std::string("listing, ") + layout.what, digest(text), text.size()});
  }
  EXPECT_EQ(got, kClassicOutputs);
}

// The leading blanks of every line: the layout the re-indentation chose.
std::vector<size_t> indentations(const std::string& listing) {
  std::vector<size_t> out;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) out.push_back(line.find_first_not_of(' '));
  return out;
}

TEST_F(CReadingDifferential, LineCommentsGiveWhatTheSameBlockCommentsGive) {
  const std::vector<Module> slashes = generated_modules({.line_comments = LineComments::Slashes, .modern_words = true});
  const std::vector<Module> blocks = generated_modules({.line_comments = LineComments::AsBlock, .modern_words = true});
  ASSERT_NE(slashes[0].text.find("// don't"), std::string::npos);
  for (const char* search : kSearches) EXPECT_EQ(report(slashes, search), report(blocks, search)) << search;
  // Unwrapped: the block comments are longer.
  for (const ListingLayout& layout : kLayouts) {
    std::string from_slashes = listing(slashes, layout, 0);
    EXPECT_EQ(indentations(from_slashes), indentations(listing(blocks, layout, 0))) << layout.what;
    EXPECT_NE(from_slashes.find("// don't"), std::string::npos);
  }
}

// Maps each line of a module with broken strings to its line with the
// breaks left out: the lines after each break move up by one.
std::function<int32_t(int32_t)> joined_line(const std::string& continued) {
  std::vector<int32_t> breaks;  // lines that end in a backslash, in order
  int32_t line = 1;
  for (size_t i = 0; i < continued.size(); ++i) {
    if (continued[i] != '\n') continue;
    if (i > 0 && continued[i - 1] == '\\') breaks.push_back(line);
    ++line;
  }
  return [breaks](int32_t l) {
    int32_t moved = 0;
    while (moved < static_cast<int32_t>(breaks.size()) && breaks[moved] < l) ++moved;
    return l - moved;
  };
}

// The sorted table as text, "name kind file:line ...", every line mapped.
// A name met before and after a break was recorded on both lines, which map
// to one: it is kept once, as the table keeps one occurrence per line.
std::string table_text(const ProgramState& state, const std::vector<std::function<int32_t(int32_t)>>& map) {
  std::ostringstream out;
  for (const IdentifierEntry& e : state.table.slots) {
    if (!e.name) continue;
    out << e.name << " " << static_cast<int>(e.kind);
    int32_t previous_file = -1, previous_line = 0;
    for (const Occurrence& o : decoded_occurrences_of(state.table, e)) {
      int32_t line = map[o.file](o.line < 0 ? -o.line : o.line);
      if (o.file == previous_file && line == previous_line) continue;
      out << " " << o.file << ":" << (o.line < 0 ? -line : line);
      previous_file = o.file;
      previous_line = line;
    }
    out << "\n";
  }
  return out.str();
}

// With the line feed after a backslash in a string uncounted, as it was, a
// module read as the same module with its strings joined; now only the line
// numbers after each break move, one for each break before them.
TEST_F(CReadingDifferential, BrokenStringsMoveOnlyTheLinesAfterThem) {
  const std::vector<Module> continued =
      generated_modules({.string_breaks = StringBreaks::Continued, .modern_words = true});
  const std::vector<Module> joined = generated_modules({.string_breaks = StringBreaks::Joined, .modern_words = true});
  std::vector<std::function<int32_t(int32_t)>> to_joined, unchanged;
  for (const Module& m : continued) {
    to_joined.push_back(joined_line(m.text));
    unchanged.push_back([](int32_t l) { return l; });
  }
  ASSERT_NE(to_joined[0](1000), 1000) << "the first module breaks strings";
  for (const char* search : kSearches) {
    std::string from_continued, from_joined;
    report(continued, search, [&](const ProgramState& state) { from_continued = table_text(state, to_joined); });
    report(joined, search, [&](const ProgramState& state) { from_joined = table_text(state, unchanged); });
    EXPECT_EQ(from_continued, from_joined) << search;
  }
}

}  // namespace
