#include "analysis/identifier_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/memory_error_screen.h"
#include "analysis/name_corpus_test_support.h"
#include "analysis/occurrence_test_support.h"
#include "driver/program_driver.h"
#include "driver/program_state.h"
#include "test_heap.h"
#include "test_support.h"

namespace {

// The occurrences the scan has recorded for the name with this ordinal, as
// (file, line) pairs in recording order.
std::vector<std::pair<int, int>> recorded_places(const IdentifierTable& table, uint32_t ordinal) {
  std::vector<std::pair<int, int>> out;
  size_t file = 0;
  int line = 0;
  size_t far = 0;
  for (uint64_t r = 0; r < table.recorded_count; ++r) {
    if (file + 1 < table.recorded_files.size() && table.recorded_files[file + 1].first_record <= r) {
      ++file;
      line = 0;
    }
    Record record = table.recorded_blocks[r / kRecordBlock][r % kRecordBlock];
    uint32_t recorded_ordinal = record & kRecordOrdinals;
    if (step_of(record) == kFarStep) {
      recorded_ordinal = table.far_records[far].ordinal;
      line = table.far_records[far++].line;
    } else {
      line += static_cast<int>(step_of(record));
    }
    if (recorded_ordinal == ordinal)
      out.emplace_back(table.recorded_files[file].file, record & kDefinitionMark ? -line : line);
  }
  return out;
}

class IdentifierTableTest : public HeadlessTest {
 protected:
  ProgramState state;

  IdentifierTableTest() {
    state.scan.file_index = 0;
    state.scan.current_line = 1;
  }

  // Records word at the given place with the scan flags a word would have.
  void record(const std::string& word, uint32_t line, int file = 0, bool followed_by_paren = false,
              bool after_define = false) {
    state.scan.current_line = line;
    state.scan.file_index = file;
    state.scan.followed_by_paren = followed_by_paren;
    state.scan.after_define = after_define;
    record_identifier(state.table, state.scan, state.settings, word);
  }

  // A grown table's words wait to be recorded; the scan records them at
  // each file's end.
  void end_file() { record_pending_words(state.table, state.scan, state.settings); }

  const IdentifierEntry& entry(const std::string& name) {
    end_file();
    const IdentifierEntry* found = find_identifier(state.table, name);
    EXPECT_NE(found, nullptr) << name << " is not recorded";
    return found ? *found : state.table.slots[0];
  }

  // Sorts the table; then every name's occurrences as (file, line) pairs.
  std::map<std::string, std::vector<std::pair<int, int>>> sorted_places() {
    sort_identifier_table(state.table, false, pc().check);
    std::map<std::string, std::vector<std::pair<int, int>>> out;
    for (const IdentifierEntry& e : listed_entries(state.table))
      if (e.name)
        for (const Occurrence& o : decoded_occurrences_of(state.table, e)) out[e.name].emplace_back(o.file, o.line);
    return out;
  }

  // The occurrences of a name as (file, line) pairs, as recorded so far.
  std::vector<std::pair<int, int>> places(const std::string& name) {
    return recorded_places(state.table, entry(name).ordinal);
  }

  // Puts a name straight into a slot, as an earlier recording would have.
  void occupy(int slot, const std::string& name) {
    auto copy = std::make_unique<char[]>(name.size() + 1);
    std::copy(name.begin(), name.end(), copy.get());
    copy[name.size()] = '\0';
    state.table.slots[slot].name = copy.get();
    state.table.slots[slot].ordinal = state.table.identifiers++;
    state.table.names.push_back(std::move(copy));
  }

  // Fills every slot of name's probes with other names, so that recording
  // name grows the table.
  void occupy_every_probe_of(const std::string& name) {
    int home = hash_name(name);
    for (int i = 0; i < kProbeLimit; ++i) occupy((home + i * i) % kTableSlots, "n" + std::to_string(i));
  }

  // Grows the table by recording "main" on line 1 with every one of its
  // probes taken; whether the table grew.
  bool grow_through_main() {
    occupy_every_probe_of("main");
    record("main", 1);
    return state.table.grown;
  }

  std::vector<std::string> used_names() {
    std::vector<std::string> out;
    for (const IdentifierEntry& e : state.table.slots)
      if (e.name) out.emplace_back(e.name);
    return out;
  }
};

using Places = std::vector<std::pair<int, int>>;

TEST(HashName, KnownHomeSlots) {
  struct Case {
    const char* name;
    int slot;
  } cases[] = {{"a", 97}, {"ab", 1277}, {"main", 413}, {"MAX", 3610}};
  for (const Case& c : cases) EXPECT_EQ(hash_name(c.name), c.slot) << c.name;
}

TEST(HashName, SameAsTheSumFromTheLastCharacter) {
  std::mt19937 random(3);
  for (int round = 0; round < 20000; ++round) {
    std::string name(1 + random() % (round % 10 ? 20 : 300), ' ');
    for (char& c : name) c = static_cast<char>(random() % 256);
    uint16_t h = 0;
    for (auto c = name.rbegin(); c != name.rend(); ++c) h = static_cast<uint16_t>(h * 257 + static_cast<uint8_t>(*c));
    int value = static_cast<int16_t>(h);
    EXPECT_EQ(hash_name(name), (value < 0 ? -value : value) % kTableSlots) << round;
  }
}

// A random name of at most 16 characters, none of them zero.
std::string random_short_name(std::mt19937& random, size_t min_length) {
  std::string name(min_length + random() % (17 - min_length), ' ');
  for (char& c : name) c = static_cast<char>(1 + random() % 255);
  return name;
}

TEST(HashName, WordKeyHashesAsTheName) {
  std::mt19937 random(5);
  for (int round = 0; round < 20000; ++round) {
    std::string name = random_short_name(random, 0);
    ASSERT_EQ(hash_word_key(key_of(name)), hash_name(name)) << round;
  }
}

// The grown table finds a word whether it comes with its key or not: both
// forms of the wide hash agree, and names that differ in one byte differ.
TEST(HashName, WideHashOfTheWordKeyIsThatOfTheName) {
  std::mt19937 random(6);
  for (int round = 0; round < 20000; ++round) {
    std::string name = random_short_name(random, 1);
    size_t length = name.size();
    ASSERT_EQ(wide_hash_word_key(key_of(name), length), wide_hash(name)) << round;
    std::string other = name;
    other[random() % length] ^= static_cast<char>(1 + random() % 255);
    EXPECT_NE(wide_hash(other), wide_hash(name)) << round;
  }
  EXPECT_NE(wide_hash("abcdefgh"), wide_hash(std::string_view("abcdefgh\0", 9))) << "the length counts";
  // Longer names, whose last bytes are read with the word before them:
  // every byte counts, the last ones too.
  for (size_t length = 17; length <= 41; ++length) {
    std::string name(length, 'a');
    for (char& c : name) c = static_cast<char>('a' + random() % 26);
    for (size_t at : {size_t{0}, length / 2, length - 2, length - 1}) {
      std::string other = name;
      other[at] ^= 1;
      EXPECT_NE(wide_hash(other), wide_hash(name)) << length << " " << at;
    }
  }
}

TEST(HashName, MostNegativeSumReadsAsPositive) {
  // Read from the last character: 127 * 257 + 129 = 0x8000, -32768 as signed.
  const std::string name{static_cast<char>(129), static_cast<char>(127)};
  EXPECT_EQ(hash_name(name), 32768 % kTableSlots);
}

TEST_F(IdentifierTableTest, FindSlotProbesQuadratically) {
  int home = hash_name("main");
  EXPECT_EQ(find_slot(state.table, "main"), home);
  occupy(home, "other");
  EXPECT_EQ(find_slot(state.table, "main"), home + 1);
  occupy(home + 1, "other2");
  EXPECT_EQ(find_slot(state.table, "main"), home + 4);
  occupy(home + 4, "main");
  EXPECT_EQ(find_slot(state.table, "main"), home + 4) << "a slot holding the name is its slot";
  EXPECT_EQ(find_slot(state.table, "mai"), hash_name("mai"));
}

// A new name whose 2000 probes all meet other names grows the table, though
// other slots are still free: every name moves to the grown table and the
// scan goes on.
TEST_F(IdentifierTableTest, FullProbeSequenceGrowsTheTableThoughOthersAreFree) {
  occupy_every_probe_of("main");
  EXPECT_EQ(find_slot(state.table, "main"), -1);
  EXPECT_LT(static_cast<int>(used_names().size()), kTableSlots);
  record("main", 1);
  record("n7", 2);
  record("main", 3);
  EXPECT_TRUE(state.table.grown);
  EXPECT_TRUE(used_names().empty()) << "the slots are left empty";
  EXPECT_EQ(state.table.identifiers, static_cast<uint32_t>(kProbeLimit + 1));
  EXPECT_EQ(places("main"), (Places{{0, 1}, {0, 3}}));
  EXPECT_EQ(places("n7"), (Places{{0, 2}}));
  EXPECT_NE(find_identifier(state.table, "n1999"), nullptr);
  EXPECT_EQ(find_identifier(state.table, "n2000"), nullptr);
}

// A grown table records its words a run at a time: every word still gets
// the kind, the occurrences and the definition marks of its own place, as
// the fixed table gives them for the same words, whether a run ends at the
// file's end or with its last word, and whatever runs a name's words fall in.
// With lines_apart 12, names come again on a line (after a definition there
// or before one) and on the same line of the next file.
class GrownTableTest : public IdentifierTableTest, public testing::WithParamInterface<uint32_t> {};

TEST_P(GrownTableTest, RecordsEachWordAtItsOwnPlace) {
  const uint32_t words_a_line = GetParam();
  struct Word {
    const char* name;
    uint32_t line;
    bool paren, define, definition;
  };
  std::vector<Word> words;
  // The long names share their first 24 bytes, or all but their last.
  const char* names[] = {"alpha",
                         "beta",
                         "gamma",
                         "a_very_long_name_past_sixteen_bytes",
                         "a_very_long_name_past_sixteen_bits",
                         "a_very_long_name_past_si",
                         "a_very_long_name_past_s",
                         "d"};
  for (uint32_t i = 0; i < 4 * kPendingWords + 5; ++i)
    words.push_back({names[(i * 5) % 8], 1 + i / words_a_line, i % 4 == 1, i % 9 == 2, i % 5 == 3});
  auto record_all = [&](bool grown) {
    clear_identifier_table(state.table);
    state.scan.identifier_count = 0;
    state.settings.include_line_numbers = true;
    if (grown) {
      EXPECT_TRUE(grow_through_main());
    }
    for (size_t i = 0; i < words.size(); ++i) {
      const Word& w = words[i];
      state.scan.brace_depth = w.definition ? 0 : 1;
      state.scan.definition_seen = true;
      record(w.name, w.line, static_cast<int>(i / 20), w.paren || w.definition, w.define);
      if (i == 20) end_file();
    }
    std::ostringstream out;
    for (const char* name : names) {
      const IdentifierEntry& e = entry(name);
      out << name << " " << static_cast<int>(e.kind);
      for (auto [file, line] : places(name)) out << " " << file << ":" << line;
      out << "\n";
    }
    return out.str();
  };
  std::string fixed = record_all(false);
  EXPECT_NE(fixed.find(":-"), std::string::npos) << "some definitions";
  EXPECT_EQ(record_all(true), fixed);
}

INSTANTIATE_TEST_SUITE_P(WordsALine, GrownTableTest, testing::Values(3u, 12u));

// The grown table numbers the places of the whole run in 32 bits; before
// the numbers would pass that, they start again and no name keeps a last
// place that a word to come could match.
TEST_F(IdentifierTableTest, GrownTableNumbersPlacesPastThirtyTwoBits) {
  ASSERT_TRUE(grow_through_main());
  record("old", 11, 0);
  end_file();
  state.table.last_numbered_place = UINT32_MAX - 3;
  record("old", 11, 1);
  record("old", 11, 1);
  record("old", 11, 2);
  EXPECT_EQ(places("old"), (Places{{0, 11}, {1, 11}, {2, 11}}));
}

// Long names that share their first 24 bytes are told apart by the whole
// name wherever they lie in the index: every one, met on two lines, keeps
// one entry with both of its lines, also when the slot before it in its
// pair (or the name's own slot) holds another of them.
TEST_F(IdentifierTableTest, GrownTableKeepsOneEntryForEachLongNameOfACommonPrefix) {
  ASSERT_TRUE(grow_through_main());
  const uint32_t before = state.table.identifiers;
  constexpr int kNames = 3000;
  auto name = [](int i) { return "a_prefix_of_twenty_four_bytes_" + std::to_string(i); };
  for (int line : {2, 3})
    for (int i = 0; i < kNames; ++i) record(name(i), line);
  end_file();
  EXPECT_EQ(state.table.identifiers, before + kNames);
  for (int i = 0; i < kNames; ++i) ASSERT_EQ(places(name(i)), (Places{{0, 2}, {0, 3}})) << name(i);
}

// The grown index is built again, twice its size, each time it would pass
// three quarters full: 40,000 names, met on two lines, pass its first two
// sizes, and each keeps one entry (a name lost by the index would take a
// second one) with both of its lines (looked at in a sample: a name's
// places are found by reading every record).
TEST_F(IdentifierTableTest, GrownIndexBuiltAgainFindsEveryName) {
  ASSERT_TRUE(grow_through_main());
  const size_t first_size = state.table.grown_index.size();
  const uint32_t before = state.table.identifiers;
  constexpr int kNames = 40000;
  auto name = [](int i) { return "v" + std::to_string(i); };
  for (int line : {2, 3})
    for (int i = 0; i < kNames; ++i) record(name(i), line);
  end_file();
  EXPECT_GE(state.table.grown_index.size(), 4 * first_size);
  EXPECT_EQ(state.table.identifiers, before + kNames);
  for (int i = 0; i < kNames; i += 397) ASSERT_EQ(places(name(i)), (Places{{0, 2}, {0, 3}})) << name(i);
}

// Words given with their keys, as next_word leaves them, end in the same
// slots with the same occurrences as words given plainly: names that begin
// alike, that differ in their last character, and that share home slots.
TEST_F(IdentifierTableTest, KeyedWordsAreRecordedAsPlainOnes) {
  std::vector<std::string> names = {
      "a", "ab", "abc", "abd", "b", "ba", "abcdefghijklmnop", "abcdefghijklmnoq", "abcdefghijklmno", "x1", "x_1", "X1"};
  for (int i = 0; names.size() < 60; ++i) {
    std::string n = "n" + std::to_string(i);
    if (hash_name(n) % 7 == hash_name("a") % 7) names.push_back(n);  // crowds a few home slots
  }
  // "aq" has its home just before that of "bq" (they differ by 1 in the
  // first character only); with that home taken, its probe meets "bq".
  std::string before_aq;
  for (int i = 0; hash_name(before_aq) != hash_name("aq"); ++i) before_aq = "h" + std::to_string(i);
  ASSERT_EQ(hash_name("bq"), hash_name("aq") + 1);
  std::vector<std::string> first = {before_aq, "bq", "aq"};
  names.insert(names.end(), first.begin(), first.end());
  ProgramState keyed_state;
  std::mt19937 random(9);
  for (int i = 0; i < 3000; ++i) {
    const std::string& word = i < 3 ? first[i] : names[random() % names.size()];
    uint32_t line = 1 + i / 5;
    record(word, line);
    keyed_state.scan.current_line = line;
    keyed_state.scan.file_index = state.scan.file_index;
    record_identifier(keyed_state.table, keyed_state.scan, keyed_state.settings, word, key_of(word));
  }
  for (int slot = 0; slot < kTableSlots; ++slot) {
    const IdentifierEntry& plain = state.table.slots[slot];
    const IdentifierEntry& other = keyed_state.table.slots[slot];
    ASSERT_EQ(plain.name == nullptr, other.name == nullptr) << slot;
    if (!plain.name) continue;
    EXPECT_STREQ(plain.name, other.name) << slot;
    EXPECT_EQ(recorded_places(state.table, plain.ordinal), recorded_places(keyed_state.table, other.ordinal))
        << plain.name;
  }
  EXPECT_EQ(state.scan.identifier_count, static_cast<int>(names.size()));
}

TEST_F(IdentifierTableTest, OneOccurrencePerLineAndFileInRecordingOrder) {
  record("n", 3);
  record("n", 3);
  record("n", 4);
  record("n", 4, 1);
  record("n", 9, 1);
  EXPECT_EQ(places("n"), (Places{{0, 3}, {0, 4}, {1, 4}, {1, 9}}));
  EXPECT_EQ(state.scan.identifier_count, 1);
}

TEST_F(IdentifierTableTest, DefinitionMarkAndSecondUseOnItsLine) {
  state.scan.definition_seen = true;
  record("f", 7, 0, 1);  // f( outside braces after the definition line: marked
  record("f", 7, 0, 1);  // the marked record never matches: a second one
  record("f", 7, 0, 0);  // a plain use on the same line
  record("f", 7, 0, 0);  // ... only once
  state.scan.brace_depth = 1;
  record("f", 8, 0, 1);  // inside braces: not marked
  EXPECT_EQ(places("f"), (Places{{0, -7}, {0, -7}, {0, 7}, {0, 8}}));
}

TEST_F(IdentifierTableTest, SameLineTestGivesTheListWalksResult) {
  // Uses in file and line order, some marked: the occurrences must be those
  // of walking the whole list for a record of the same line and file.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 16) % n;
  };
  std::vector<std::pair<int, int>> expected;
  int file = 0;
  uint32_t line = 1;
  state.scan.definition_seen = true;
  for (int use = 0; use < 3000; ++use) {
    switch (next(4)) {
      case 0: ++line; break;
      case 1:
        if (next(8) == 0) {
          ++file;
          line = 1;
        }
        break;
      default: break;
    }
    int paren = static_cast<int>(next(2));
    state.scan.brace_depth = static_cast<int>(next(2));
    int stored = paren == 1 && state.scan.brace_depth == 0 ? -static_cast<int>(line) : static_cast<int>(line);
    bool found = false;
    for (const auto& [f, l] : expected) found = found || (f == file && l == static_cast<int>(line));
    if (!found) expected.emplace_back(file, stored);
    record("w", line, file, paren);
  }
  EXPECT_EQ(places("w"), expected);
}

TEST_F(IdentifierTableTest, NoMarkWithoutEveryCondition) {
  struct Case {
    int brace_depth;
    bool definition_seen, followed_by_paren, header_file;
  } cases[] = {{1, true, true, false},
               {0, false, true, false},
               {0, true, false, false},
               {0, true, true, true},
               {-1, true, true, false}};
  uint32_t line = 1;
  for (const Case& c : cases) {
    state.scan.brace_depth = c.brace_depth;
    state.scan.definition_seen = c.definition_seen;
    state.scan.header_file = c.header_file;
    record("g", line, 0, c.followed_by_paren);
    EXPECT_GT(entry("g").last_line, 0) << "line " << line;
    ++line;
  }
}

TEST_F(IdentifierTableTest, KindRules) {
  record("x", 1);                  // a plain use first
  record("x", 2, 0, false, true);  // then #define x 2
  EXPECT_EQ(entry("x").kind, IdentifierKind::Defined);
  record("f", 3, 0, true);  // f( first
  record("f", 4);           // then f alone
  EXPECT_EQ(entry("f").kind, IdentifierKind::Function);
  record("SQ", 5, 0, true, true);  // #define SQ(x)
  EXPECT_EQ(entry("SQ").kind, IdentifierKind::Function);
  EXPECT_TRUE(state.scan.after_define) << "a Function keeps after_define";
  record("MAX", 6, 0, false, true);  // #define MAX 10
  EXPECT_EQ(entry("MAX").kind, IdentifierKind::Defined);
  EXPECT_FALSE(state.scan.after_define) << "used for the new Defined name";
  record("v", 7);
  EXPECT_EQ(entry("v").kind, IdentifierKind::Variable);
  record("f", 8, 0, false, true);  // a later #define f turns a Function Defined
  EXPECT_EQ(entry("f").kind, IdentifierKind::Defined);
}

TEST_F(IdentifierTableTest, CaseMakesDifferentIdentifiers) {
  record("Foo", 1);
  record("foo", 2);
  EXPECT_EQ(places("Foo"), (Places{{0, 1}}));
  EXPECT_EQ(places("foo"), (Places{{0, 2}}));
  EXPECT_EQ(state.scan.identifier_count, 2);
}

TEST_F(IdentifierTableTest, WithoutLineNumbersOnlyNamesAreKept) {
  state.settings.include_line_numbers = false;
  record("a", 1);
  record("a", 2);
  EXPECT_EQ(entry("a").occurrence_count, 0u);
  EXPECT_TRUE(state.table.recorded_blocks.empty());
}

TEST_F(IdentifierTableTest, LineNumbersPastSixteenBitsKeepTheirMark) {
  state.scan.definition_seen = true;
  record("big", 70000, 0, 1);
  record("big", 70001);
  EXPECT_EQ(places("big"), (Places{{0, -70000}, {0, 70001}}));
}

TEST_F(IdentifierTableTest, ClearEmptiesEverySlot) {
  record("a", 1);
  record("b", 1);
  clear_identifier_table(state.table);
  EXPECT_TRUE(used_names().empty());
  EXPECT_TRUE(state.table.names.empty());
  EXPECT_TRUE(state.table.recorded_blocks.empty());
  EXPECT_EQ(state.table.identifiers, 0u);
  // The next run's records start from nothing, the same file included.
  record("a", 2);
  ASSERT_EQ(state.table.recorded_files.size(), 1u);
  EXPECT_EQ(places("a"), (Places{{0, 2}}));
}

TEST_F(IdentifierTableTest, SortPutsEmptySlotsFirstAndNamesAtTheTop) {
  record("gamma", 1);
  record("alpha", 2);
  record("Beta", 3);
  sort_identifier_table(state.table, 0, pc().check);
  for (int slot = 0; slot < 3998; ++slot) ASSERT_EQ(state.table.slots[slot].name, nullptr) << slot;
  EXPECT_STREQ(state.table.slots[3998].name, "alpha");
  EXPECT_STREQ(state.table.slots[3999].name, "Beta");
  EXPECT_STREQ(state.table.slots[4000].name, "gamma");
  std::vector<Occurrence> alpha = decoded_occurrences_of(state.table, state.table.slots[3998]);
  ASSERT_EQ(alpha.size(), 1u) << "occurrences travel with their name";
  EXPECT_EQ(alpha[0].line, 2);
}

TEST_F(IdentifierTableTest, SortOrders) {
  struct Case {
    std::vector<std::string> names;
    int case_sensitive;
    std::vector<std::string> sorted;
  } cases[] = {
      {{"gamma", "Beta", "alpha"}, 0, {"alpha", "Beta", "gamma"}},
      {{"gamma", "Beta", "alpha"}, 1, {"Beta", "alpha", "gamma"}},
      {{"cccccc", "ZZZZZZ"}, 1, {"ZZZZZZ", "cccccc"}},
      {{"cccccc", "ZZZZZZ"}, 0, {"cccccc", "ZZZZZZ"}},
      // The underscore: after all letters upper-cased, between capitals and
      // small letters as they are; digits before letters.
      {{"x_", "xz", "xA", "x1"}, 0, {"x1", "xA", "xz", "x_"}},
      {{"x_", "xz", "xA", "x1"}, 1, {"x1", "xA", "x_", "xz"}},
      {{"abc", "ab", "a"}, 1, {"a", "ab", "abc"}},
  };
  for (const Case& c : cases) {
    clear_identifier_table(state.table);
    uint32_t line = 1;
    for (const std::string& name : c.names) record(name, line++);
    sort_identifier_table(state.table, c.case_sensitive, pc().check);
    EXPECT_EQ(used_names(), c.sorted) << c.names[0] << " sensitive " << c.case_sensitive;
  }
}

TEST_F(IdentifierTableTest, SortRunsTheCheckEverySoManySteps) {
  record("b", 1);
  record("a", 2);
  int checks = 0;
  pc().check.set_action([&] { ++checks; });
  sort_identifier_table(state.table, 0, pc().check);
  // Each of the 12 passes compares at least once per slot past its gap.
  EXPECT_GE(checks, 12 * (kTableSlots / 2) / kSortStepsPerCheck);
  EXPECT_LE(checks, 200);
}

// The Shell sort over every slot, one step after another, on the slots'
// original names: what the sort must leave, ties between names equal
// ignoring case included.
std::vector<const char*> plain_shell_sort(const IdentifierTable& table, int case_sensitive_sort) {
  std::vector<const char*> names;
  for (const IdentifierEntry& e : table.slots) names.push_back(e.name);
  auto compare = [&](int a, int b) {
    if (!names[a]) return -1;
    if (!names[b]) return 1;
    return compare_names(names[a], names[b], case_sensitive_sort);
  };
  for (int gap = kTableSlots / 2; gap > 0; gap /= 2)
    for (int i = gap; i < kTableSlots; ++i)
      for (int j = i - gap; j >= 0 && compare(j, j + gap) >= 0; j -= gap) std::swap(names[j], names[j + gap]);
  return names;
}

TEST_F(IdentifierTableTest, ShellSortTakesTheStepsOfTheFullProcedure) {
  std::mt19937 random(7);
  for (int used : {0, 1, 3, 40, 1000, 4001}) {
    for (int case_sensitive : {0, 1}) {
      clear_identifier_table(state.table);
      std::vector<int> slots(kTableSlots);
      std::iota(slots.begin(), slots.end(), 0);
      std::shuffle(slots.begin(), slots.end(), random);
      // Few distinct spellings, so that many names are equal ignoring case.
      for (int k = 0; k < used; ++k) {
        std::string name = "n" + std::to_string(random() % 50);
        for (char& c : name)
          if (random() % 2) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        occupy(slots[k], name);
      }
      std::vector<const char*> expected = plain_shell_sort(state.table, case_sensitive);
      sort_identifier_table(state.table, case_sensitive, pc().check);
      for (int slot = 0; slot < kTableSlots; ++slot)
        ASSERT_EQ(state.table.slots[slot].name, expected[slot]) << used << " names, slot " << slot;
    }
  }
}

TEST_F(IdentifierTableTest, CompareEntries) {
  occupy(0, "abc");
  occupy(1, "ABC");
  occupy(2, "abd");
  EXPECT_EQ(compare_entries(state.table, 10, 11, 0), -1) << "an empty first slot is always negative";
  EXPECT_EQ(compare_entries(state.table, 10, 0, 0), -1);
  EXPECT_EQ(compare_entries(state.table, 0, 10, 0), 1);
  EXPECT_EQ(compare_entries(state.table, 0, 1, 0), 0);
  EXPECT_GT(compare_entries(state.table, 0, 1, 1), 0);
  EXPECT_LT(compare_entries(state.table, 1, 2, 0), 0);
}

TEST_F(IdentifierTableTest, FailedNameCopyShowsMemoryError) {
  EXPECT_EQ(run_to_exit([&] {
              fail_allocation_after(0);
              record("name", 1);
            }),
            0);
  fail_allocation_after(-1);
  EXPECT_EQ(row(10), "     The available memory in your system has been exhausted.  Since");
}

TEST_F(IdentifierTableTest, FailedOccurrenceBlockShowsMemoryError) {
  for (uint32_t line = 1; line <= kRecordBlock; ++line) record("n", line);
  EXPECT_EQ(run_to_exit([&] {
              fail_allocation_after(0);
              record("n", kRecordBlock + 1);
            }),
            0);
  fail_allocation_after(-1);
  EXPECT_EQ(row(10), "     The available memory in your system has been exhausted.  Since");
}

// A file is found from its places in steps of 64: files that end just
// before, on and just after a step's first place, and files of one line.
TEST_F(IdentifierTableTest, EveryPlaceFindsItsFileAcrossTheSteps) {
  const std::vector<int> last_lines = {63, 1, 1, 64, 62, 1, 128};
  std::map<std::string, Places> expected;
  for (int file = 0; file < static_cast<int>(last_lines.size()); ++file) {
    const int last = last_lines[static_cast<size_t>(file)];
    record("a", 1, file);
    expected["a"].emplace_back(file, 1);
    if (last > 1) {
      record("a", static_cast<uint32_t>(last), file);
      expected["a"].emplace_back(file, last);
    }
    record("b", static_cast<uint32_t>(last), file);
    expected["b"].emplace_back(file, last);
  }
  EXPECT_EQ(sorted_places(), expected);
}

// After the sort an occurrence is coded by its place, numbered over all
// files; a run's places end below 2^31, past which it counts as out of
// memory rather than be reported wrong.
TEST_F(IdentifierTableTest, PlacesOfEveryFileFitTheCodes) {
  const auto half = static_cast<uint32_t>(1) << 30;
  record("n", half, 0);
  record("n", half - 1, 1);
  sort_identifier_table(state.table, false, pc().check);
  std::vector<Occurrence> kept = decoded_occurrences_of(state.table, state.table.slots[kTableSlots - 1]);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(std::pair(kept[1].file, kept[1].line), std::pair(1, static_cast<int>(half - 1)));

  clear_identifier_table(state.table);
  record("n", half, 0);
  record("n", half, 1);
  EXPECT_THROW(sort_identifier_table(state.table, false, pc().check), std::bad_alloc);
}

TEST_F(IdentifierTableTest, MemoryErrorScreenPerSearchMode) {
  const std::vector<std::string> all = {
      "The available memory in your system has been exhausted.  Since",
      "you specified a search for all identifiers with line numbers, you",
      "may wish to try again but limit your search to just function or",
      "variable identifiers.  You may also try requesting no line numbers",
      "as they take up significants amount of memory to store.",
  };
  const std::vector<std::string> functions = {
      "The available memory in your system has been exhausted.  Since",
      "you specified a search for function identifiers only, you may wish",
      "to try again without line numbers as they take up significants",
      "amounts of memory to store.",
      "",
  };
  const std::vector<std::string> variables = {
      "The available memory in your system has been exhausted.  Since",
      "you specified a search for variable identifiers only, you may wish",
      "to try again without line numbers as they take up significants",
      "amounts of memory to store.",
      "",
  };
  struct Case {
    SearchMode mode;
    const std::vector<std::string>& lines;
  } cases[] = {{SearchMode::AllIdentifiers, all},
               {SearchMode::Functions, functions},
               {SearchMode::Variables, variables},
               {SearchMode::DefinedNames, variables},
               {SearchMode::SingleName, variables}};
  for (const Case& c : cases) {
    hide_cursor();
    move_cursor(20, 20);
    EXPECT_EQ(run_to_exit([&] { show_memory_error(c.mode); }), 0);
    const std::string title = "   ***** M E M O R Y  E R R O R *****   ";
    int column = 40 - static_cast<int>(title.size()) / 2;
    EXPECT_EQ(text_at(5, column, static_cast<int>(title.size())), title);
    EXPECT_EQ(text_at(4, column - 2, 1), "╔");
    for (int i = 0; i < 5; ++i) {
      std::string expected = c.lines[i].empty() ? "" : "     " + c.lines[i];
      EXPECT_EQ(row(10 + i), expected) << "row " << 10 + i << " mode " << static_cast<int>(c.mode);
    }
    EXPECT_EQ(attr(0, 0), 0x17);
    EXPECT_TRUE(pc().video.cursor_visible());
    EXPECT_EQ(pc().video.cursor_row(), 0);
    EXPECT_EQ(pc().video.cursor_column(), 0);
  }
}

// Whole scans of a generated corpus to a report file, ALL IDENTIFIERS with
// line numbers.
class WholeScanTest : public HeadlessTest {
 protected:
  ProgramState state;

  WholeScanTest() {
    start_in("C:\\WORK");
    state.saved_directory = "\\WORK";
    state.settings.output_target = "C:\\WORK\\XREF.TXT";
  }

  std::string report_of(const std::vector<NameCorpusFile>& files) {
    for (const NameCorpusFile& f : files) {
      write_host_file("C:\\WORK\\" + f.name, f.text);
      state.source_files.source_names.push_back("C:\\WORK\\" + f.name);
    }
    EXPECT_EQ(run_to_exit([&] { scan_source_files(state); }), 0);
    EXPECT_NE(row(10).find("*** FINISHED ***"), std::string::npos) << screen();
    return read_host_file("C:\\WORK\\XREF.TXT");
  }

  static std::string fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "testdata" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// About 3,900 names fit the 4001 slots: the report is byte for byte the one
// the fixed table has always given (the fixture), Shell sort ties included.
TEST_F(WholeScanTest, TableThatFitsGivesTheFixedTablesReport) {
  std::string report = report_of(make_name_corpus(make_corpus_names(3900), 30));
  EXPECT_EQ(state.scan.identifier_count, 3900);
  std::string expected = fixture("fixed_table_report.txt");
  ASSERT_FALSE(expected.empty());
  EXPECT_TRUE(report == expected) << "the report differs from the fixture";
}

// The 16-bit sum hash_name takes its home slot from.
uint16_t sum_hash(const std::string& name) {
  uint16_t h = 0;
  for (auto c = name.rbegin(); c != name.rend(); ++c) h = static_cast<uint16_t>(h * 257 + static_cast<uint8_t>(*c));
  return h;
}

// Where each word of the corpus stands outside its comments: (file index,
// line) in file and line order, once per line.
std::map<std::string, Places> word_places(const std::vector<NameCorpusFile>& files) {
  std::map<std::string, Places> out;
  for (size_t f = 0; f < files.size(); ++f) {
    std::istringstream lines(files[f].text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      for (size_t open; (open = line.find("/*")) != std::string::npos;)
        line.erase(open, line.find("*/", open) + 2 - open);
      if (line.starts_with("#include")) continue;
      for (size_t i = 0; i < line.size();) {
        if (!std::isalpha(static_cast<unsigned char>(line[i]))) {
          ++i;
          continue;
        }
        size_t end = i;
        while (end < line.size() && std::isalnum(static_cast<unsigned char>(line[end]))) ++end;
        Places& places = out[line.substr(i, end - i)];
        std::pair<int, int> place(static_cast<int>(f), number);
        if (places.empty() || places.back() != place) places.push_back(place);
        i = end;
      }
    }
  }
  return out;
}

// The report's blocks: each name with the (file index, line) pairs of its
// occurrence lines, the definition mark dropped.
std::vector<std::pair<std::string, Places>> report_blocks(const std::string& report,
                                                          const std::vector<std::string>& sources) {
  std::vector<std::pair<std::string, Places>> out;
  std::istringstream lines(report);
  std::string line;
  for (int skip = 0; skip < 4 && std::getline(lines, line); ++skip) {
  }
  int file = -1;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '\f') line.erase(0, 1);
    if (line.empty()) continue;
    if (line[0] != ' ') {
      out.emplace_back(line.substr(0, line.find(" : ")), Places{});
      continue;
    }
    std::istringstream items(line);
    for (std::string item; items >> item;) {
      auto source = std::find(sources.begin(), sources.end(), item);
      if (source != sources.end()) {
        file = static_cast<int>(source - sources.begin());
        continue;
      }
      if (item.starts_with(">>")) item.erase(0, 2);
      out.back().second.emplace_back(file, std::stoi(item));
    }
  }
  return out;
}

// Past 4001 names, with names that differ only in case and names whose
// 16-bit hashes collide, the table grows: every name gets its block with
// the places where it stands, in the order of the sort (a-z read as A-Z,
// names equal so in the order of their bytes).
TEST_F(WholeScanTest, TableThatGrowsReportsEveryNameInSortOrder) {
  std::vector<std::string> names = make_many_corpus_names(12000);
  std::vector<NameCorpusFile> files = make_name_corpus(names, 40);
  std::map<std::string, Places> expected_places = word_places(files);
  std::string report = report_of(files);
  EXPECT_TRUE(state.table.grown);

  std::map<uint16_t, int> sums;
  for (const std::string& name : names) ++sums[sum_hash(name)];
  int colliding = 0;
  for (const auto& [sum, count] : sums) colliding += count > 1 ? count : 0;
  EXPECT_GT(colliding, 1000) << "names whose 16-bit hashes collide";

  std::vector<std::string> sorted;
  sorted.reserve(expected_places.size());
  for (const auto& [name, places] : expected_places) sorted.push_back(name);
  auto key = [](const std::string& name) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::pair(upper, name);
  };
  std::sort(sorted.begin(), sorted.end(), [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
  sorted.erase(std::remove_if(sorted.begin(), sorted.end(),
                              [](const std::string& w) {
                                return w == "int" || w == "char" || w == "static" || w == "extern" || w == "if" ||
                                       w == "return" || w == "define";
                              }),
               sorted.end());
  ASSERT_GT(sorted.size(), 12000u - 100);

  std::vector<std::pair<std::string, Places>> blocks = report_blocks(report, state.source_files.source_names);
  ASSERT_EQ(blocks.size(), sorted.size());
  EXPECT_EQ(state.scan.identifier_count, static_cast<int>(sorted.size()));
  for (size_t i = 0; i < blocks.size(); ++i) {
    ASSERT_EQ(blocks[i].first, sorted[i]) << "block " << i;
    for (auto& [file, line] : blocks[i].second) line = std::abs(line);
    EXPECT_EQ(blocks[i].second, expected_places[sorted[i]]) << sorted[i];
  }
}

// Each record keeps its file and line through the sort, where a file's
// records end within a block, at a block's end, or run on over blocks, and
// where the lines between records are none, a few, or too many for the step
// kept in a record (kFarStep and more).
TEST_F(IdentifierTableTest, OccurrencesKeepTheirFilesAndLinesAcrossRecordingBlocks) {
  std::vector<int> file_lengths = {kRecordBlock - 3, 3, 5, 2 * kRecordBlock + 1, 1, 7};
  const int far = static_cast<int>(kFarStep);
  const std::array<int, 6> steps = {1, 0, far - 1, far, far + 1, 3000};
  state.scan.definition_seen = true;
  std::map<std::string, Places> expected;
  for (int file = 0; file < static_cast<int>(file_lengths.size()); ++file) {
    int line = 0;
    for (int k = 0; k < file_lengths[static_cast<size_t>(file)]; ++k) {
      // A step of 0 puts the other name on the same line.
      line += steps[static_cast<size_t>(k) % steps.size()];
      std::string name = k % 2 ? "b" : "a";
      bool definition = k % 5 == 0;
      record(name, static_cast<uint32_t>(line), file, definition);
      expected[name].emplace_back(file, definition ? -line : line);
    }
  }
  EXPECT_EQ(sorted_places(), expected);
  EXPECT_TRUE(state.table.far_records.empty());
}

// Ordinals past the bits of a record make far records too: names recorded
// after as many others as the bits hold keep their files and lines among
// the near records of the names before them.
TEST_F(IdentifierTableTest, OrdinalsPastTheRecordBitsKeepTheirPlaces) {
  // As if that many names had come before; the four are first met in the
  // order w, z, y, x, which takes the ordinals 2^24 - 2 to 2^24 + 1.
  state.table.identifiers = kRecordOrdinals - 1;
  const std::array<std::string, 4> names = {"w", "x", "y", "z"};
  std::map<std::string, Places> expected;
  for (int k = 0; k < 40; ++k) {
    int file = k / 20;
    int line = 1 + (k % 20) * 3;
    const std::string& name = names[static_cast<size_t>(k * 7 % 4)];
    record(name, static_cast<uint32_t>(line), file);
    expected[name].emplace_back(file, line);
  }
  EXPECT_EQ(entry("z").ordinal, kRecordOrdinals);
  EXPECT_EQ(entry("y").ordinal, kRecordOrdinals + 1);
  EXPECT_EQ(state.table.far_records.size(), expected["y"].size() + expected["x"].size());
  EXPECT_EQ(places("x"), expected["x"]);
  EXPECT_EQ(sorted_places(), expected);
}

// After the sort the report reads the occurrences from the first to the
// last: each name's run follows the run of the name before it, and the
// records of the scan are released.
TEST_F(WholeScanTest, OccurrencesLieInOneRunPerNameInReportOrder) {
  report_of(make_name_corpus(make_many_corpus_names(6000), 20));
  ASSERT_TRUE(state.table.grown);
  uint32_t next = 0;
  for (const IdentifierEntry& e : listed_entries(state.table)) {
    ASSERT_NE(e.name, nullptr);
    EXPECT_EQ(e.first_occurrence, next) << e.name;
    EXPECT_GT(e.occurrence_count, 0u) << e.name;
    next += e.occurrence_count;
  }
  EXPECT_LT(next, kSegmentCodes);
  EXPECT_EQ(state.table.occurrences.starts.size(), 1u);
  EXPECT_TRUE(state.table.recorded_blocks.empty());
}

// A run that does not fit in what is left of a segment starts the next
// one; a run longer than a segment gets whole segments of its own, and the
// runs after it go on in what is left of its last one.
TEST_F(IdentifierTableTest, OccurrenceRunsNeverCrossASegmentOfOthers) {
  struct Run {
    const char* name;
    uint32_t count;
    uint32_t first;
  };
  const std::vector<Run> runs = {{"a", kSegmentCodes - 1, 0},
                                 {"b", 2, kSegmentCodes},
                                 {"c", kSegmentCodes + 5, 2 * kSegmentCodes},
                                 {"d", 3, 3 * kSegmentCodes + 5},
                                 {"e", kSegmentCodes - 5, 4 * kSegmentCodes}};
  for (size_t r = 0; r < runs.size(); ++r)
    for (uint32_t line = 1; line <= runs[r].count; ++line) record(runs[r].name, line, static_cast<int>(r));
  std::map<std::string, Places> places = sorted_places();
  for (size_t r = 0; r < runs.size(); ++r) {
    const IdentifierEntry& e = listed_entries(state.table)[kTableSlots - runs.size() + r];
    ASSERT_STREQ(e.name, runs[r].name);
    EXPECT_EQ(e.first_occurrence, runs[r].first) << e.name;
    const Places& got = places[e.name];
    ASSERT_EQ(got.size(), runs[r].count) << e.name;
    for (uint32_t k = 0; k < runs[r].count; k += 4099)
      EXPECT_EQ(got[k], std::make_pair(static_cast<int>(r), static_cast<int>(k + 1))) << e.name;
    EXPECT_EQ(got.back(), std::make_pair(static_cast<int>(r), static_cast<int>(runs[r].count))) << e.name;
  }
  // a, b, the two of c (d in its last one) and e: four blocks for five segments.
  EXPECT_EQ(state.table.occurrences.starts.size(), 5u);
  EXPECT_EQ(state.table.occurrences.blocks.size(), 4u);
}

// In a grown table names that compare equal come out in the order of their
// bytes whatever order they were recorded in; the case-sensitive sort takes
// the bytes alone.
TEST_F(IdentifierTableTest, GrownTableSortsNamesEqualIgnoringCaseByTheirBytes) {
  ASSERT_TRUE(grow_through_main());
  for (const char* name : {"foo", "FOO", "fOo", "Foo", "food", "FOOBAR", "fo"}) record(name, 2);
  end_file();
  sort_identifier_table(state.table, 0, pc().check);
  std::vector<std::string> listed;
  for (const IdentifierEntry& e : listed_entries(state.table)) {
    if (!e.name || (e.name[0] != 'f' && e.name[0] != 'F')) continue;
    listed.emplace_back(e.name);
    EXPECT_EQ(decoded_occurrences_of(state.table, e)[0].line, 2) << "occurrences travel with their name";
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"fo", "FOO", "Foo", "fOo", "foo", "FOOBAR", "food"}));
  sort_identifier_table(state.table, 1, pc().check);
  EXPECT_STREQ(listed_entries(state.table)[0].name, "FOO");
}

// Names that begin alike for 8, 16, 24 bytes or more, of every length
// around those widths, with their case twins: the grown table's sort gives
// the order of the names themselves in both kinds of sort.
TEST_F(IdentifierTableTest, GrownTableSortsNamesThatBeginAlikeByTheWholeName) {
  ASSERT_TRUE(grow_through_main());
  std::mt19937 random(3);
  const std::string letters = "aAzZ_9qQ`{@[";  // and the bytes beside a-z and A-Z
  std::vector<std::string> names;
  for (size_t length = 1; length <= 34; ++length) {
    for (int k = 0; k < 12; ++k) {
      std::string name(length, 'q');
      name[0] = k % 2 ? 'Q' : 'q';
      for (size_t i = length > 3 ? length - 3 : 1; i < length; ++i) name[i] = letters[random() % letters.size()];
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (const std::string& name : names) record(name, 2);
  end_file();

  auto listed_q_names = [&] {
    std::vector<std::string> listed;
    for (const IdentifierEntry& e : listed_entries(state.table))
      if (e.name && (e.name[0] == 'q' || e.name[0] == 'Q')) listed.emplace_back(e.name);
    return listed;
  };
  sort_identifier_table(state.table, true, pc().check);
  EXPECT_EQ(listed_q_names(), names) << "by bytes";

  auto upper = [](std::string name) {
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
  };
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    return std::pair(upper(a), a) < std::pair(upper(b), b);
  });
  sort_identifier_table(state.table, false, pc().check);
  EXPECT_EQ(listed_q_names(), names) << "a-z read as A-Z, then by bytes";
}

}  // namespace
