/*
 * Exercises DOS name resolution, current directories, searches, file output, listings and printing
 * against real files in host folders. The DosTest cases set files up through the host helpers,
 * reach them through dos() under other spellings, and compare what DOS reports with what the host
 * holds. dos_read and found turn a whole read or search into one string, so a failure can be
 * compared like a result. The DosNames cases call the name functions directly, without files. Many
 * expected values rest on byte order, where upper-case letters come before lower-case ones: it
 * decides which name stays and which gets an alias.
 */
#include "platform/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

#include "platform/ascii.h"
#include "platform/command_processor.h"
#include "platform/dos_names.h"
#include "platform/signals.h"
#include "test_support.h"

using platform::Dos;
using platform::FindState;
using platform::FoundEntry;
using platform::kDosFileNotFound;
using platform::kDosNoMoreFiles;
using platform::kDosOk;
using platform::kDosPathNotFound;
using platform::LineEnds;
using platform::SearchMask;
using platform::Translation;
using platform::WriteMode;

class DosTest : public HeadlessTest {
 protected:
  Dos& dos() { return pc().dos; }

  // The whole file as read through DOS, or "<none>" when it cannot be opened.
  std::string dos_read(std::string_view dos_path) {
    auto in = dos().open_read(dos_path, LineEnds::Raw);
    if (!in) return "<none>";
    std::string out;
    // The byte stays an int until it has been compared with the end mark; narrowed first, a data
    // byte could be mistaken for it.
    for (int c = in->read_byte(); c != platform::kEndOfFile; c = in->read_byte()) out += static_cast<char>(c);
    return out;
  }

  // The names find first / find next give, in order, or the error code.
  std::string found(std::string_view pattern, SearchMask mask) {
    FindState state;
    FoundEntry entry;
    int result = dos().find_first(pattern, mask, state, entry);
    if (result != kDosOk) return "error " + std::to_string(result);
    std::string names;
    do names += (names.empty() ? "" : " ") + entry.name;
    while (dos().find_next(state, entry) == kDosOk);
    // A search that has run out must keep saying so when it is asked again.
    EXPECT_EQ(dos().find_next(state, entry), kDosNoMoreFiles);
    return names;
  }

  // Sets a host file's modification time to a local date and time.
  void set_time(std::string_view dos_path, int year, int month, int day, int hour, int minute) {
    set_host_file_time(dos_path, local_time(year, month, day, hour, minute));
  }
};

TEST_F(DosTest, StartDriveAndDirectoryComeFromTheWorkingDirectory) {
  start_in("C:\\WORK\\SRC");
  EXPECT_EQ(dos().current_drive(), 'C');
  EXPECT_EQ(dos().current_directory(), "WORK\\SRC");
  start_in("D:\\");
  EXPECT_EQ(dos().current_drive(), 'D');
  EXPECT_EQ(dos().current_directory(), "");
  // A drive the working directory does not lie on starts at its root, and its letter may be given
  // in lower case.
  EXPECT_EQ(dos().current_directory('c'), "");
}

TEST_F(DosTest, TheDriveHoldingTheWorkingDirectoryMostCloselyIsTheStartDrive) {
  // D: maps a folder inside the tree that C: maps.
  make_host_directory("C:\\inner\\deep");
  // Both drives hold the working directory. D: is the closer one, so the directory counts from
  // D:'s folder and is "deep", not "inner\deep".
  Dos nested({{'C', host_file_path("C:\\")}, {'D', host_file_path("C:\\inner")}}, host_file_path("C:\\inner\\deep"));
  EXPECT_EQ(nested.current_drive(), 'D');
  EXPECT_EQ(nested.current_directory(), "deep");

  Dos unmapped_c({}, "/usr/share");  // C: is the host root
  EXPECT_EQ(unmapped_c.current_drive(), 'C');
  EXPECT_EQ(unmapped_c.current_directory(), "usr\\share");

  // The host root lies outside the only mapped folder, so the start falls back to the root of C:.
  Dos outside({{'C', host_file_path("C:\\inner")}}, "/");
  EXPECT_EQ(outside.current_drive(), 'C');
  EXPECT_EQ(outside.current_directory(), "");
}

TEST_F(DosTest, DrivesFromTheEnvironment) {
  setenv("QUORLIN_DRIVE_D", "/tmp", 1);
  // An empty value maps no drive.
  setenv("QUORLIN_DRIVE_Q", "", 1);
  auto drives = Dos::drives_from_environment();
  // Unset before the checks, so that later tests in the same process do not see these drives.
  unsetenv("QUORLIN_DRIVE_D");
  unsetenv("QUORLIN_DRIVE_Q");
  EXPECT_EQ(drives['D'], "/tmp");
  // Asked with count, because operator[] would add the missing key and hide the answer.
  EXPECT_FALSE(drives.count('Q'));
}

TEST_F(DosTest, EachDriveKeepsItsOwnCurrentDirectory) {
  start_in("C:\\WORK");
  make_host_directory("D:\\Src\\Sub");
  // Changing the directory of another drive leaves the current drive alone; only select_drive
  // moves it.
  EXPECT_EQ(dos().change_directory("D:\\SRC\\SUB"), kDosOk);
  EXPECT_EQ(dos().current_drive(), 'C');
  EXPECT_EQ(dos().current_directory(), "WORK");
  EXPECT_EQ(dos().current_directory('D'), "Src\\Sub");  // the host's spelling

  ASSERT_TRUE(dos().select_drive('d'));
  EXPECT_EQ(dos().change_directory(".."), kDosOk);
  EXPECT_EQ(dos().current_directory(), "Src");
  // A refused drive must leave the earlier choice, D:, in force.
  EXPECT_FALSE(dos().select_drive('Q'));
  EXPECT_EQ(dos().current_drive(), 'D');
}

TEST_F(DosTest, ChangeDirectory) {
  start_in("C:\\WORK");
  make_host_directory("C:\\Work2\\Inner");
  write_host_file("C:\\WORK\\a.c", "x");
  // The cases run in order on one Dos, so each starts where the one before ended. The first three
  // fail and must leave "WORK" in place; "work2" is relative and works because the case before it
  // went to the root.
  struct Case {
    const char* path;
    int result;
    const char* current;  // afterwards
  } cases[] = {
      {"\\NOSUCH", kDosPathNotFound, "WORK"},
      {"a.c", kDosPathNotFound, "WORK"},   // a file is not a directory
      {"\\..", kDosPathNotFound, "WORK"},  // nothing above the root
      {"\\work2\\inner", kDosOk, "Work2\\Inner"},
      {"", kDosOk, ""},  // an empty saved_directory means the root
      {"\\WORK", kDosOk, "WORK"},
      {"\\", kDosOk, ""},
      {"work2", kDosOk, "Work2"},
      {".\\INNER\\..\\.", kDosOk, "Work2"},
      {"Z:\\", kDosPathNotFound, "Work2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos().change_directory(c.path), c.result) << c.path;
    EXPECT_EQ(dos().current_directory(), c.current) << c.path;
  }
}

TEST_F(DosTest, NamesMeanTheFirstHostNameInByteOrderThatMatchesIgnoringCase) {
  write_host_file("C:\\Main.c", "mixed");
  write_host_file("C:\\main.c", "lower");
  write_host_file("C:\\MAIN.C", "upper");
  write_host_file("C:\\Src\\Util.C", "util");
  // "MAIN.C" comes first in byte order; the others answer to their aliases.
  for (const char* name : {"C:\\main.c", "C:\\Main.c", "C:\\mAIN.c", "C:\\MAIN.C"}) EXPECT_EQ(dos_read(name), "upper");
  // By byte order the host names run MAIN.C, Main.c, main.c. The first keeps its name, the second
  // gets MAIN~1.C and the third MAIN~2.C.
  EXPECT_EQ(dos_read("C:\\MAIN~1.C"), "mixed");
  EXPECT_EQ(dos_read("C:\\main~2.c"), "lower");
  EXPECT_EQ(dos_read("C:\\SRC\\UTIL.C"), "util");
  EXPECT_EQ(dos_read("src\\util.c"), "util");  // relative to the current directory
  EXPECT_EQ(dos_read("C:\\SRC\\NONE.C"), "<none>");
  EXPECT_EQ(dos_read("C:\\NOSUCH\\UTIL.C"), "<none>");
  EXPECT_EQ(dos_read("C:\\SRC"), "<none>");  // a directory is not read as a file
}

TEST_F(DosTest, UpperCasedStoredNameOpensTheLowerCaseHostFile) {
  start_in("C:\\work");
  write_host_file("C:\\work\\main.c", "int x;\n");
  // Both the folder and the file are lower case on the host, so each part of the path has to be
  // matched ignoring case.
  auto in = dos().open_read("C:\\WORK\\MAIN.C", LineEnds::BareLfAsCrLf);
  ASSERT_TRUE(in);
  std::string line;
  ASSERT_TRUE(in->read_line(line));
  EXPECT_EQ(line, "int x;");
}

TEST_F(DosTest, NamesCreatedOrRemovedAfterALookupAreSeen) {
  write_host_file("C:\\D\\one.c", "one");
  EXPECT_EQ(dos_read("C:\\D\\ONE.C"), "one");
  write_host_file("C:\\D\\two.c", "two");
  EXPECT_EQ(dos_read("C:\\D\\TWO.C"), "two");
  // The first read may have left the folder's names in memory. After a rename on the host the old
  // name has to fail and the new one to work, without any call that tells Dos about it.
  std::filesystem::rename(host_file_path("C:\\D\\one.c"), host_file_path("C:\\D\\uno.c"));
  EXPECT_EQ(dos_read("C:\\D\\ONE.C"), "<none>");
  EXPECT_EQ(dos_read("C:\\D\\UNO.C"), "one");
}

TEST_F(DosTest, NamesTheProgramMakesOrRemovesAreSeenAtOnce) {
  start_in("C:\\WORK");
  write_host_file("C:\\WORK\\main.c", "main");
  write_host_file("C:\\WORK\\old.c", "old");
  EXPECT_EQ(dos_read("MAIN.C"), "main");  // the folder is read now
  auto write_new = [&](std::string_view name) {
    auto out = dos().create_new(name, Translation::Binary);
    // Each file holds the name it was created under, so a later read shows which creation it came
    // from.
    if (out) out->write(name);
    return out != nullptr;
  };
  EXPECT_TRUE(write_new("New.c"));
  EXPECT_EQ(dos_read("NEW.C"), "New.c");
  // "New.c" is the same DOS name, so an exclusive create has to refuse it although the host would
  // allow both spellings.
  EXPECT_FALSE(write_new("NEW.C"));

  // A name the program moved or removed is free for a new file at once.
  EXPECT_TRUE(dos().rename_file("OLD.C", "renamed.c"));
  EXPECT_TRUE(write_new("OLD.C"));
  EXPECT_TRUE(dos().delete_file("MAIN.C"));
  EXPECT_TRUE(write_new("main.c"));
  EXPECT_EQ(dos_read("OLD.C"), "OLD.C");
  EXPECT_EQ(dos_read("RENAMED.C"), "old");
  EXPECT_EQ(dos_read("MAIN.C"), "main.c");
  // Byte order puts the names that start with an upper-case letter first. The spellings are those
  // given at creation or rename, not those used for lookups.
  EXPECT_EQ(found("*.c", SearchMask::Normal), "New.c OLD.C main.c renamed.c");
}

TEST_F(DosTest, NamesMadeBehindTheProgramsBackAfterAMissAreFound) {
  start_in("C:\\WORK");
  write_host_file("C:\\WORK\\first.c", "first");
  EXPECT_EQ(dos_read("FIRST.C"), "first");
  // Two misses come first, one for a file and one for a whole folder, so that a remembered miss
  // would make the reads below fail.
  EXPECT_EQ(dos_read("LATE.C"), "<none>");
  EXPECT_FALSE(dos().can_open_read("SUB\\DEEP.C"));
  write_host_file("C:\\WORK\\late.c", "late");
  write_host_file("C:\\WORK\\sub\\deep.c", "deep");
  EXPECT_EQ(dos_read("LATE.C"), "late");
  EXPECT_TRUE(dos().can_open_read("SUB\\DEEP.C"));
  // A name the folder read gave but the host no longer has.
  std::filesystem::remove(host_file_path("C:\\WORK\\late.c"));
  // Only the case of the name changes, so a remembered "first.c" would no longer open on a
  // case-sensitive host. The lookup has to find the new spelling.
  std::filesystem::rename(host_file_path("C:\\WORK\\first.c"), host_file_path("C:\\WORK\\FIRST.C"));
  EXPECT_FALSE(dos().can_open_read("LATE.C"));
  EXPECT_FALSE(dos().file_exists("LATE.C"));
  EXPECT_EQ(dos_read("first.c"), "first");
}

TEST_F(DosTest, DeepPathsOfLowerCaseAndLongNamesResolveAndFollowChangesOnTheWay) {
  std::string host = "C:\\src\\drivers\\network_devices\\ethernet\\intel\\e1000\\common";
  write_host_file(host + "\\hw_interface.c", "hw");
  // Only "network_devices" is given by its alias here; the long file name is written out in upper
  // case. The next read does the opposite, so long names and aliases can be mixed within one path.
  std::string dos_name = "C:\\SRC\\DRIVERS\\NETWOR~1\\ETHERNET\\INTEL\\E1000\\COMMON\\HW_INTERFACE.C";
  EXPECT_EQ(dos_read(dos_name), "hw");
  EXPECT_EQ(dos_read("c:\\src\\drivers\\network_devices\\ethernet\\intel\\e1000\\common\\hw_int~1.c"), "hw");
  EXPECT_TRUE(dos().can_open_read(dos_name));
  EXPECT_EQ(dos().change_directory("\\SRC\\DRIVERS\\NETWORK_DEVICES\\ETHERNET"), kDosOk);
  // The directory is reported in the host's spelling, although it was entered in upper case.
  EXPECT_EQ(dos().current_directory(), "src\\drivers\\network_devices\\ethernet");
  EXPECT_EQ(dos_read("INTEL\\E1000\\COMMON\\HW_INTERFACE.C"), "hw");

  // A folder on the way renamed behind the program's back.
  std::filesystem::rename(host_file_path("C:\\src\\drivers\\network_devices\\ethernet\\intel"),
                          host_file_path("C:\\src\\drivers\\network_devices\\ethernet\\amd"));
  // The rename happened in the middle of a path that had been resolved before, so every folder on
  // the way has to be checked again, not just the last one.
  EXPECT_EQ(dos_read("INTEL\\E1000\\COMMON\\HW_INTERFACE.C"), "<none>");
  EXPECT_EQ(dos_read("AMD\\E1000\\COMMON\\HW_INTERFACE.C"), "hw");
}

TEST_F(DosTest, TheOpenTestTakesOnlyFilesThatOpenForReading) {
  start_in("C:\\WORK");
  write_host_file("C:\\WORK\\plain.c", "");
  write_host_file("C:\\WORK\\Case.c", "");
  write_host_file("C:\\WORK\\case.c", "");
  make_host_directory("C:\\WORK\\folder");
  // A plain open of a FIFO for reading blocks until a writer comes, so both calls below have to
  // turn it down without waiting.
  ASSERT_EQ(mkfifo(host_file_path("C:\\WORK\\fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink("plain.c", host_file_path("C:\\WORK\\link.c").c_str()), 0);
  // The link itself exists but leads nowhere, so finding its name in the folder is not enough to
  // call it readable.
  ASSERT_EQ(symlink("nowhere.c", host_file_path("C:\\WORK\\dangling.c").c_str()), 0);
  struct Case {
    const char* name;
    bool opens;
  } cases[] = {
      {"PLAIN.C", true},     {"C:\\WORK\\plain.c", true}, {"CASE~1.C", true}, {"LINK.C", true},
      {"DANGLING.C", false}, {"FOLDER", false},           {"FIFO", false},    {"NONE.C", false},
      {"PRN", false},        {"FOLDER\\X.C", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos().can_open_read(c.name), c.opens) << c.name;
    // can_open_read has to agree with what open_read then really does, for names that open and
    // names that do not.
    EXPECT_EQ(dos_read(c.name) != "<none>", c.opens) << c.name;
  }
}

namespace {
std::vector<std::string> short_names(const std::vector<std::string>& names) {
  std::vector<std::string> shorts;
  for (const platform::EntryNames& entry : platform::entry_names(names)) shorts.push_back(entry.short_name);
  return shorts;
}
}  // namespace

// Names that fit, such as "readme", keep their spelling. "a.tar.gz" splits at its last dot and
// loses the inner one, giving ATAR~1.GZ. The dot of ".profile" starts the name, so there is no
// extension. "abc.defg" needs an alias for its four-letter extension alone, and "+++.c" has no
// allowed character left in its stem, so "_" stands in.
TEST(DosNames, ShortNames) {
  std::vector<std::string> names = {"longfilename.c", "LONGFI~1.C",   "longfile_two.c", "a.tar.gz",
                                    "readme",         ".profile",     "x+y.c",          "my file.c",
                                    "main.c",         "verylongname", "abc.defg",       "+++.c"};
  // In byte order "longfile_two.c" comes before "longfilename.c"; ~1 is taken.
  std::vector<std::string> expected = {"LONGFI~3.C", "LONGFI~1.C", "LONGFI~2.C", "ATAR~1.GZ", "readme",    "PROFIL~1",
                                       "XY~1.C",     "MYFILE~1.C", "main.c",     "VERYLO~1",  "ABC~1.DEF", "_~1.C"};
  EXPECT_EQ(short_names(names), expected);
}

TEST(DosNames, CaseTwinsAfterTheFirstAnswerToAnAliasOfTheLongNameSeries) {
  // Given out of order. In byte order: CASE.C CASE~2.C Case.c LongerName.c
  // "case .c" case.c longername.c; the aliases are numbered in that order.
  std::vector<std::string> names = {"case.c",       "Case.c",       "CASE.C",  "case .c",
                                    "LongerName.c", "longername.c", "CASE~2.C"};
  struct Expected {
    const char* name;
    const char* short_name;
  };
  // CASE~2.C is a real name, so the series for CASE and C runs 1, 3, 4. "case .c" loses its space
  // and joins that series, but it is no twin: it keeps its host name for searches and has the
  // alias only as its short name. The twins show their alias in both fields.
  const Expected expected[] = {
      {"CASE~4.C", "CASE~4.C"},       {"CASE~1.C", "CASE~1.C"},     {"CASE.C", "CASE.C"},     {"case .c", "CASE~3.C"},
      {"LongerName.c", "LONGER~1.C"}, {"LONGER~2.C", "LONGER~2.C"}, {"CASE~2.C", "CASE~2.C"},
  };
  std::vector<platform::EntryNames> entries = platform::entry_names(names);
  ASSERT_EQ(entries.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(entries[i].name, expected[i].name) << names[i];
    EXPECT_EQ(entries[i].short_name, expected[i].short_name) << names[i];
  }
}

TEST(DosNames, AliasNumbersPastNineShortenTheStem) {
  std::vector<std::string> names;
  names.reserve(10);
  for (int i = 0; i < 10; ++i) names.push_back("samestem" + std::to_string(i) + ".c");
  auto shorts = short_names(names);
  EXPECT_EQ(shorts[0], "SAMEST~1.C");
  // The tenth name has a tail of three characters, which leaves five of the eight for the stem.
  EXPECT_EQ(shorts[9], "SAMES~10.C");
}

TEST(DosNames, LettersAndDrives) {
  EXPECT_EQ(platform::upper_letter('q'), 'Q');
  // Only the letters a to z change; a byte above 127 stays as it is, whatever letter a code page
  // would show for it.
  for (char kept : {'Q', '1', '~', '\xE9'}) EXPECT_EQ(platform::upper_letter(kept), kept);
  for (const char* path : {"C:", "d:\\x", "z:a.c"}) EXPECT_TRUE(platform::has_drive_letter(path)) << path;
  // "1:" and "::" have their colon in second place but no letter before it. They fail here and
  // pass the looser prefix test below.
  for (const char* path : {"", "C", "1:", "::", "\\C:", "ab:"}) EXPECT_FALSE(platform::has_drive_letter(path)) << path;
  // The file-name rules take any character before the colon as the drive.
  for (const char* path : {"C:", "1:", "::", "?:x"}) EXPECT_TRUE(platform::has_drive_prefix(path)) << path;
  for (const char* path : {"", "C", "\\C:", "ab:"}) EXPECT_FALSE(platform::has_drive_prefix(path)) << path;
}

TEST(DosNames, WildcardMatching) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.c", "main.c", true},    {"*.C", "main.c", true}, {"*.c", "main.cpp", false}, {"*.*", "Makefile", true},
      {"*.*", "a.b.c", true},     {"*", "a.b", true},      {"b???.*", "bxyz.h", true}, {"b???.*", "bxyz", true},
      {"b???.*", "bxy.h", false}, {"?.c", "ab.c", false},  {"a*b*c", "axxbyyc", true}, {"a*b*c", "axxbyy", false},
      {"*.", "README", true},     {"*.", "a.c", false},    {"main.c", "MAIN.C", true}, {"*c", "*bc", true},
      {"a*", "a*", true},         {"*", "*", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::wildcard_match(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST_F(DosTest, AliasesAreAcceptedWhereverANameIsResolved) {
  write_host_file("C:\\Program Files\\longfilename.c", "long");
  write_host_file("C:\\Program Files\\longfile_two.c", "two");
  // In byte order "longfile_two.c" comes first and answers to ~1.
  EXPECT_EQ(dos_read("C:\\PROGRA~1\\LONGFI~1.C"), "two");
  EXPECT_EQ(dos_read("C:\\progra~1\\longfi~2.c"), "long");
  EXPECT_EQ(dos().change_directory("\\PROGRA~1"), kDosOk);
  // Entering a folder by its alias still reports the long host name.
  EXPECT_EQ(dos().current_directory(), "Program Files");
  EXPECT_TRUE(dos().file_exists("LONGFI~2.C"));

  FindState state;
  FoundEntry entry;
  ASSERT_EQ(dos().find_first("LONGFI~2.C", SearchMask::Normal, state, entry), kDosOk);
  EXPECT_EQ(entry.name, "longfilename.c");  // search gives the long name
  EXPECT_EQ(entry.short_name, "LONGFI~2.C");
}

TEST_F(DosTest, CaseTwinsAreEachReachableUnderOneName) {
  start_in("C:\\WORK");
  write_host_file("C:\\WORK\\Case.c", "first");
  write_host_file("C:\\WORK\\case.c", "second");
  EXPECT_EQ(found("*.c", SearchMask::Normal), "Case.c CASE~1.C");  // in byte order of the host names
  EXPECT_EQ(found("case?c", SearchMask::All), "Case.c CASE~1.C");
  // The pattern is tried against the name a twin answers to, here its alias, so the first file
  // does not match.
  EXPECT_EQ(found("case~*", SearchMask::Normal), "CASE~1.C");
  EXPECT_EQ(found("CASE~1.C", SearchMask::Normal), "CASE~1.C");
  // The host has a file spelled exactly "case.c", yet that name means the first of the twins, and
  // the search gives just that one.
  EXPECT_EQ(found("case.c", SearchMask::Normal), "Case.c");
  EXPECT_EQ(dos_read("C:\\WORK\\CASE.C"), "first");
  EXPECT_EQ(dos_read("case.c"), "first");
  EXPECT_EQ(dos_read("C:\\WORK\\CASE~1.C"), "second");
  EXPECT_TRUE(dos().file_exists("case~1.c"));

  std::string listing = dos().dir_output("*.c");
  // The listing splits each short name into columns, with eight places for the name and three for
  // the extension. The first twin keeps its host spelling and the second shows its alias.
  EXPECT_NE(listing.find("\r\nCase     c  "), std::string::npos) << listing;
  EXPECT_NE(listing.find("\r\nCASE~1   C  "), std::string::npos) << listing;
  EXPECT_NE(listing.find("        2 File(s) "), std::string::npos) << listing;
}

TEST_F(DosTest, CaseTwinDirectoriesShowTheirOwnNames) {
  // "Src" comes before "src" in byte order, so it keeps the name and "src" answers to SRC~1.
  make_host_directory("C:\\Src");
  write_host_file("C:\\src\\later.c", "later");
  EXPECT_EQ(dos().change_directory("\\SRC~1"), kDosOk);
  // The host name "src" would lead back to the other folder, so the alias is what has to be shown
  // and stored.
  EXPECT_EQ(dos().current_directory(), "SRC~1");
  EXPECT_EQ(dos_read("later.c"), "later");
  EXPECT_NE(dos().dir_output("*.*").find(" Directory of  C:\\SRC~1\r\n"), std::string::npos);
  EXPECT_EQ(dos().change_directory("\\src"), kDosOk);
  EXPECT_EQ(dos().current_directory(), "Src");
  // The file lies in the twin folder only, which proves that "\src" led to the other one.
  EXPECT_EQ(dos_read("later.c"), "<none>");
}

TEST_F(DosTest, FindFirstAndNextWithTheTwoMasks) {
  start_in("C:\\WORK");
  write_host_file("C:\\WORK\\a.c", "");
  write_host_file("C:\\WORK\\B.C", "");
  write_host_file("C:\\WORK\\.hidden.c", "");
  write_host_file("C:\\WORK\\notes", "");
  // A folder whose name matches "*.c" tells the masks apart: Normal leaves it out, All gives it.
  make_host_directory("C:\\WORK\\sub.c");
  ASSERT_EQ(mkfifo(host_file_path("C:\\WORK\\pipe.c").c_str(), 0600), 0);
  // The FIFO and the dangling link match "*.c" too, yet neither mask may give them.
  ASSERT_EQ(symlink("nowhere", host_file_path("C:\\WORK\\dangling.c").c_str()), 0);

  EXPECT_EQ(found("*.c", SearchMask::Normal), "B.C a.c");
  EXPECT_EQ(found("*.C", SearchMask::All), ".hidden.c B.C a.c sub.c");
  EXPECT_EQ(found("*.*", SearchMask::Normal), "B.C a.c notes");
  EXPECT_EQ(found("C:\\WORK\\?.C", SearchMask::Normal), "B.C a.c");
  // The name is there, but it is a folder, so under the Normal mask the search finds no file. A
  // missing folder gives a different code, as the searches below show.
  EXPECT_EQ(found("\\WORK\\SUB.C", SearchMask::Normal), "error " + std::to_string(kDosFileNotFound));
  EXPECT_EQ(found("\\WORK\\SUB.C", SearchMask::All), "sub.c");
  EXPECT_EQ(found("*.h", SearchMask::All), "error " + std::to_string(kDosFileNotFound));
  EXPECT_EQ(found("\\NODIR\\*.C", SearchMask::All), "error " + std::to_string(kDosPathNotFound));
  // Wildcards work in the last part of a path only; "WO*" is not expanded to WORK.
  EXPECT_EQ(found("\\WO*\\*.C", SearchMask::All), "error " + std::to_string(kDosPathNotFound));
  EXPECT_EQ(found("C:*.c", SearchMask::Normal), "B.C a.c");  // C: alone is its current directory
  EXPECT_EQ(found("\\*.*", SearchMask::All), "WORK");
}

TEST_F(DosTest, WriteCreateAppendAndExclusiveCreate) {
  auto out = dos().open_write("C:\\NewFile.TXT", WriteMode::Create, Translation::Text);
  ASSERT_TRUE(out);
  out->write("one\n");
  out.reset();
  // Text translation turned the single line feed into a carriage return and line feed.
  EXPECT_EQ(read_host_file("C:\\NewFile.TXT"), "one\r\n");  // created as spelled

  out = dos().open_write("c:\\newfile.txt", WriteMode::Append, Translation::Binary);
  ASSERT_TRUE(out);
  out->write("two\n");
  out.reset();
  // The append is binary, so its line feed stays bare behind the translated first line.
  EXPECT_EQ(read_host_file("C:\\NewFile.TXT"), "one\r\ntwo\n");

  out = dos().open_write("C:\\NEWFILE.TXT", WriteMode::Create, Translation::Binary);
  ASSERT_TRUE(out);
  // The explicit close matters: a stream that is dropped unclosed leaves an existing file as it
  // was, so the file would still hold its old text.
  out->close();
  EXPECT_EQ(read_host_file("C:\\NewFile.TXT"), "");
  // Creating under another spelling reuses the host file and makes no second one beside it.
  EXPECT_FALSE(host_file_exists("C:\\NEWFILE.TXT"));

  make_host_directory("C:\\DIR");
  // A folder cannot be opened for writing, and a missing parent folder is not created.
  EXPECT_FALSE(dos().open_write("C:\\DIR", WriteMode::Create, Translation::Binary));
  EXPECT_FALSE(dos().open_write("C:\\NODIR\\X", WriteMode::Create, Translation::Binary));
}

TEST_F(DosTest, CreateNewNeverGoesThroughAnExistingFileOrLink) {
  write_host_file("C:\\qzt10000.dat", "keep");
  write_host_file("C:\\target", "target");
  ASSERT_EQ(symlink(host_file_path("C:\\target").c_str(), host_file_path("C:\\LINK.DAT").c_str()), 0);
  // Following this link would create "absent" through it, so the name of the link itself has to
  // count as taken.
  ASSERT_EQ(symlink(host_file_path("C:\\absent").c_str(), host_file_path("C:\\DANGLING.DAT").c_str()), 0);

  EXPECT_FALSE(dos().create_new("C:\\QZT10000.DAT", Translation::Text));
  EXPECT_FALSE(dos().create_new("C:\\link.dat", Translation::Text));
  EXPECT_FALSE(dos().create_new("C:\\DANGLING.DAT", Translation::Text));
  EXPECT_EQ(read_host_file("C:\\qzt10000.dat"), "keep");
  EXPECT_EQ(read_host_file("C:\\target"), "target");
  EXPECT_FALSE(host_file_exists("C:\\absent"));

  auto out = dos().create_new("C:\\QZT10001.DAT", Translation::Text);
  ASSERT_TRUE(out);
  out->write("new\n");
  out.reset();
  EXPECT_EQ(read_host_file("C:\\QZT10001.DAT"), "new\r\n");
}

TEST_F(DosTest, RenameDeleteExistsTimeAndFreeSpace) {
  write_host_file("C:\\list.tmp", "list");
  write_host_file("C:\\taken.lst", "mine");
  make_host_directory("C:\\SUB");
  EXPECT_TRUE(dos().file_exists("C:\\LIST.TMP"));
  EXPECT_FALSE(dos().file_exists("C:\\SUB"));
  EXPECT_FALSE(dos().file_exists("C:\\NONE"));

  EXPECT_FALSE(dos().rename_file("C:\\LIST.TMP", "C:\\TAKEN.LST"));  // never replaces a file
  EXPECT_EQ(read_host_file("C:\\taken.lst"), "mine");
  // The rename moves the file into another folder and takes the new name's spelling as given.
  EXPECT_TRUE(dos().rename_file("C:\\LIST.TMP", "C:\\SUB\\Ids.Lst"));
  EXPECT_EQ(read_host_file("C:\\SUB\\Ids.Lst"), "list");
  // The source has already been moved away, so the second rename has nothing to act on.
  EXPECT_FALSE(dos().rename_file("C:\\LIST.TMP", "C:\\AGAIN"));

  EXPECT_TRUE(dos().delete_file("c:\\sub\\ids.lst"));
  EXPECT_FALSE(host_file_exists("C:\\SUB\\Ids.Lst"));
  EXPECT_FALSE(dos().delete_file("C:\\SUB\\IDS.LST"));
  EXPECT_FALSE(dos().delete_file("C:\\SUB"));

  set_time("C:\\taken.lst", 2026, 12, 20, 1, 53);
  auto taken = dos().open_read("C:\\TAKEN.LST", LineEnds::Raw);
  ASSERT_TRUE(taken);
  // The host time is shown in local time on a twelve-hour clock, with the hour padded by a blank.
  EXPECT_EQ(platform::dir_date_time(taken->modified()), "12-20-26   1:53a");
  EXPECT_GT(dos().free_space('D'), 0u);
  // A drive that is not mapped reports zero instead of an error.
  EXPECT_EQ(dos().free_space('Q'), 0u);
}

TEST_F(DosTest, LinksExistWhetherOrNotTheyLeadAnywhere) {
  write_host_file("C:\\target.c", "");
  ASSERT_EQ(symlink(host_file_path("C:\\target.c").c_str(), host_file_path("C:\\live.c").c_str()), 0);
  ASSERT_EQ(symlink("/nonexistent/out.txt", host_file_path("C:\\dangling.txt").c_str()), 0);
  // The question is about the link, not its target, so the live and the dangling one both count,
  // while a regular file does not.
  EXPECT_TRUE(dos().link_exists("C:\\LIVE.C"));
  EXPECT_TRUE(dos().link_exists("C:\\DANGLING.TXT"));
  EXPECT_FALSE(dos().link_exists("C:\\TARGET.C"));
  EXPECT_FALSE(dos().link_exists("C:\\NONE.TXT"));
}

TEST_F(DosTest, NamesNeverReachOutsideTheDrive) {
  write_host_file("D:\\secret", "secret");
  start_in("C:\\WORK");
  // Each path climbs out of C: and down into a folder "d". The third uses slashes, which the host
  // would take as separators inside what DOS sees as one name.
  EXPECT_EQ(dos_read("C:\\..\\d\\secret"), "<none>");
  EXPECT_EQ(dos_read("..\\..\\d\\secret"), "<none>");
  EXPECT_EQ(dos_read("C:\\WORK/../../d/secret"), "<none>");
  EXPECT_FALSE(dos().create_new("C:\\WORK/..", Translation::Binary));
  // A name holding a slash gets no host path, even when it does not climb anywhere.
  EXPECT_FALSE(dos().host_path("C:\\x/y"));
  // The same file can be read through its own drive, so the refusals above do not come from a
  // missing file.
  EXPECT_EQ(dos_read("D:\\SECRET"), "secret");
}

TEST_F(DosTest, ShellMetacharactersAreOnlyNames) {
  start_in("C:\\WORK");
  const char* names[] = {"a;b.c", "x|y.c", "$(touch PWNED).c", "`touch PWNED`.c", "q&r>s.c"};
  for (const char* name : names) {
    std::string dos_name = std::string("C:\\WORK\\") + name;
    // Each name has to reach the host character for character: it is created, read back and then
    // found by a search for that same name.
    auto out = dos().create_new(dos_name, Translation::Binary);
    ASSERT_TRUE(out) << name;
    out->write(name);
    out.reset();
    EXPECT_EQ(dos_read(dos_name), name);
    EXPECT_EQ(found(name, SearchMask::Normal), name);
  }
  // Everything between "dir" and the last ">" is only a search pattern. Nothing matches it, yet
  // the command succeeds and writes its listing.
  EXPECT_TRUE(dos().run_command("dir $(touch PWNED)*;touch PWNED > listing.txt"));
  EXPECT_TRUE(dos().run_command("dir `touch PWNED` | touch PWNED > out2.txt"));
  // Commands other than dir and a change of drive are refused, and so is a drive change with more
  // text behind it.
  EXPECT_FALSE(dos().run_command("touch PWNED"));
  EXPECT_FALSE(dos().run_command("C:; touch PWNED"));
  EXPECT_FALSE(host_file_exists("C:\\WORK\\PWNED"));
  // A shell started by this process would have made the file in the process's own directory, so
  // that place is checked as well.
  EXPECT_FALSE(std::filesystem::exists("PWNED"));
  EXPECT_TRUE(host_file_exists("C:\\WORK\\listing.txt"));
}

TEST_F(DosTest, DirListingByteForByte) {
  start_in("C:\\WORK");
  // Seven bytes with the line feed and four digits make the size of 11 shown below.
  write_host_file("C:\\WORK\\a.c", "int a;\n0123");
  write_host_file("C:\\WORK\\longfilename.c", std::string(1234567, 'x'));
  write_host_file("C:\\WORK\\.hidden", "");
  write_host_file("C:\\WORK\\README", "r");
  make_host_directory("C:\\WORK\\Src");
  set_time("C:\\WORK\\a.c", 2026, 3, 7, 12, 0);
  set_time("C:\\WORK\\longfilename.c", 2026, 12, 20, 1, 53);
  set_time("C:\\WORK\\README", 2025, 1, 2, 0, 5);
  // The times cover the edges of the twelve-hour clock: 0:05 shows as 12:05a, 12:00 as 12:00p and
  // 23:59 as 11:59p.
  set_time("C:\\WORK\\Src", 2026, 11, 30, 23, 59);

  // The output name has a three-digit extension and matches "*.*", so the listing includes its own
  // file and the count below is five. The folder counts as an entry, while ".hidden" is left out.
  ASSERT_TRUE(dos().run_command("dir *.* > qzt00009.219"));
  std::string listing = read_host_file("C:\\WORK\\qzt00009.219");
  std::string expected =
      "\r\n"
      " Volume in drive C has no label\r\n"
      " Directory of  C:\\WORK\r\n"
      "\r\n"
      "README               1  1-02-25  12:05a\r\n"
      "Src          <DIR>     11-30-26  11:59p\r\n"
      "a        c          11  3-07-26  12:00p\r\n"
      "LONGFI~1 C     1234567 12-20-26   1:53a\r\n"
      // The listing file itself, empty while it is being listed, as on DOS.
      "qzt00009 219         0 ";
  ASSERT_GE(listing.size(), expected.size());
  EXPECT_EQ(listing.substr(0, expected.size()), expected);
  // Skips the rest of the line for the listing file, whose date and time are those of this run and
  // cannot be compared.
  size_t summary = listing.find("\r\n", expected.size()) + 2;
  // The free space may move between two readings; the count and layout bind.
  EXPECT_EQ(listing.substr(summary, 18), "        5 File(s) ");
  EXPECT_EQ(listing.substr(listing.size() - 13), " bytes free\r\n");
  // The count takes 18 characters and " bytes free" with its line end 13, which leaves at least
  // eight columns for the number between them.
  EXPECT_GE(listing.size() - summary, 39u);

  // One file, as the listing's page header asks for it, in the "X >Y" form;
  // its fifth line holds the date text from column 23.
  ASSERT_TRUE(dos().run_command("dir C:\\WORK\\A.C >QZT10000.DAT"));
  std::string one = read_host_file("C:\\WORK\\QZT10000.DAT");
  size_t fifth = 0;
  // Each round moves past one line end. Four of them skip the blank line, the volume, the
  // directory and the second blank line.
  for (int i = 0; i < 4; ++i) fifth = one.find("\r\n", fifth) + 2;
  // An entry line has 39 characters, and its line end makes 41, so the summary starts at fifth +
  // 41.
  EXPECT_EQ(one.substr(fifth, 41), "a        c          11  3-07-26  12:00p\r\n");
  EXPECT_EQ(one.substr(fifth + 41, 18), "        1 File(s) ");
  // The same text without a file, up to the free space.
  EXPECT_EQ(dos().dir_output("C:\\WORK\\A.C").substr(0, fifth + 59), one.substr(0, fifth + 59));

  // A directory named alone lists what it holds; the root shows as "C:\".
  ASSERT_TRUE(dos().run_command("dir \\ > \\root.lst"));
  std::string root = read_host_file("C:\\root.lst");
  EXPECT_NE(root.find(" Directory of  C:\\\r\n\r\nWORK         <DIR>"), std::string::npos);
}

TEST_F(DosTest, DirLineLayout) {
  FoundEntry entry;
  entry.name = entry.short_name = "NOEXT";
  // The size is held at 999999999, because more digits would push the date and time out of their
  // columns.
  entry.size = 5000000000ULL;  // wider than nine columns
  std::string line = platform::dir_line(entry);
  EXPECT_EQ(line.size(), 39u);
  EXPECT_EQ(line.substr(0, 22), "NOEXT        999999999");
  // Columns 12, 22 and 31 are the blanks between the name, size, date and time.
  EXPECT_EQ(line[12], ' ');
  EXPECT_EQ(line[22], ' ');
  EXPECT_EQ(line[31], ' ');
}

TEST_F(DosTest, CommandProcessorChangesDrivesAndKeepsListingsExclusive) {
  EXPECT_TRUE(dos().run_command("D:"));
  EXPECT_EQ(dos().current_drive(), 'D');
  // Blanks around the command and a lower-case drive letter are accepted.
  EXPECT_TRUE(dos().run_command(" c: "));
  EXPECT_EQ(dos().current_drive(), 'C');
  EXPECT_FALSE(dos().run_command("Q:"));
  EXPECT_EQ(dos().current_drive(), 'C');
  EXPECT_FALSE(dos().run_command("del *.*"));
  EXPECT_FALSE(dos().run_command("dir *.*"));  // no output file

  write_host_file("C:\\qzt00009.219", "someone's file");
  // A listing creates its file exclusively, so a file that already has the name makes the command
  // fail and keeps its contents.
  EXPECT_FALSE(dos().run_command("dir *.* > qzt00009.219"));
  EXPECT_EQ(read_host_file("C:\\qzt00009.219"), "someone's file");

  // The same listing without a file: the one file that is there.
  std::string text = dos().dir_output("*.*");
  std::string header = "\r\n Volume in drive C has no label\r\n Directory of  C:\\\r\n\r\n";
  // The 23 characters are the name and size columns and the blank after them; the date behind them
  // changes from run to run. The 14 is the length of the text written above.
  EXPECT_EQ(text.substr(0, header.size() + 23), header + "qzt00009 219        14 ") << text;
  EXPECT_EQ(text.substr(header.size() + 41, 18), "        1 File(s) ") << text;
  // A directory that is not there lists nothing under the name given.
  text = dos().dir_output("\\NODIR\\*.*");
  // Without a folder to name, the heading repeats the pattern as it was given, and the count is
  // zero.
  EXPECT_NE(text.find(" Directory of  \\NODIR\\*.*\r\n\r\n        0 File(s) "), std::string::npos) << text;
}

TEST_F(DosTest, PrinterFileIsAppendedToAndPrnGoesToIt) {
  EXPECT_FALSE(dos().open_write("PRN", WriteMode::Create, Translation::Text));  // no printer attached
  EXPECT_EQ(pc().printer.status() & platform::kPrinterIoError, platform::kPrinterIoError);

  attach_printer_file();
  EXPECT_EQ(pc().printer.status(), platform::kPrinterNotBusy | platform::kPrinterSelected);
  // Both jobs open with Create, yet the second must not wipe out the first. Each stream ends with
  // its round of the loop, which finishes that job before the next one starts.
  for (const char* name : {"PRN", "prn"}) {
    auto out = dos().open_write(name, WriteMode::Create, Translation::Text);
    ASSERT_TRUE(out);
    out->write("job\n");
  }
  EXPECT_EQ(printed(), "job\r\njob\r\n");
  // PRN is a device in either direction: writing leaves no file of that name, and reading it is
  // refused.
  EXPECT_FALSE(host_file_exists("C:\\PRN"));
  EXPECT_FALSE(dos().open_read("PRN", LineEnds::Raw));

  // One target lies in a folder that does not exist and the other is itself a folder, so neither
  // can be opened for appending.
  for (const std::string& unwritable : {std::string("/nonexistent-dir/printer"), temp_root()}) {
    pc().printer = platform::Printer(unwritable);
    EXPECT_EQ(pc().printer.status(), platform::kPrinterIoError) << unwritable;
    EXPECT_FALSE(pc().printer.open(Translation::Text)) << unwritable;
  }
}

TEST_F(DosTest, PrinterCommandRunsWithoutAShell) {
  // The name holds characters that a shell would act on. With the program started directly, tee
  // receives all of them as a single argument.
  std::string target = temp_root() + "/job;echo$(id)`id`|x";
  pc().printer = platform::Printer("|tee " + target);
  EXPECT_EQ(pc().printer.status(), platform::kPrinterNotBusy | platform::kPrinterSelected);
  auto out = dos().open_write("PRN", WriteMode::Create, Translation::Text);
  ASSERT_TRUE(out);
  out->write("page\n\f");
  out.reset();  // the job ends when the command has finished
  std::FILE* job = std::fopen(target.c_str(), "rb");
  ASSERT_TRUE(job) << "the argument was taken as one literal name";
  char bytes[16] = {};
  size_t n = std::fread(bytes, 1, sizeof bytes, job);
  std::fclose(job);
  EXPECT_EQ(std::string(bytes, n), "page\r\n\f");
}

TEST_F(DosTest, PrinterCommandThatCannotStartOrStopsReading) {
  pc().printer = platform::Printer("|no-such-printer-program-q");
  EXPECT_FALSE(pc().printer.open(Translation::Text));

  // This command starts and ends without reading, so opening succeeds and the trouble shows only
  // while writing.
  pc().printer = platform::Printer("|true");
  auto out = pc().printer.open(Translation::Binary);
  ASSERT_TRUE(out);
  // 64 writes of 64 KiB make 4 MiB, too much to disappear into buffers before the missing reader
  // is noticed.
  std::string page(64 * 1024, 'x');
  for (int i = 0; i < 64; ++i) out->write(page);  // the reader is gone: no SIGPIPE ends the test
  out->close();
  EXPECT_TRUE(out->failed());
}

TEST_F(DosTest, PrintJobFailsWhenTheDeviceIsFullOrTheCommandFails) {
  // /dev/full opens normally but refuses the data, and "false" ends with a failure status. Opening
  // succeeds in all four cases, so the result can be judged only after the close.
  struct Case {
    const char* target;
    bool fails;
  } cases[] = {{"/dev/full", true}, {"|false", true}, {"|cat", false}, {"/dev/null", false}};
  for (const Case& c : cases) {
    pc().printer = platform::Printer(c.target);
    auto out = pc().printer.open(Translation::Text);
    ASSERT_TRUE(out) << c.target;
    out->write("page\n");
    out->close();
    EXPECT_EQ(out->failed(), c.fails) << c.target;
  }
}

// The hidden temporary names in a host folder.
std::vector<std::string> temporary_names(const std::string& host_dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(host_dir)) {
    std::string name = entry.path().filename().string();
    // rfind with position 0 tests only the start of the name.
    if (name.rfind(".quorlin-", 0) == 0) names.push_back(name);
  }
  return names;
}

TEST_F(DosTest, OutputFileReplacesItsNameOnlyWhenClosedComplete) {
  write_host_file("C:\\OUT.TXT", "the report before");
  // Unusual permissions, so that a replacement made with default ones would be noticed.
  chmod(host_file_path("C:\\OUT.TXT").c_str(), 0640);
  auto out = dos().open_write("C:\\out.txt", WriteMode::Create, Translation::Text);
  ASSERT_TRUE(out);
  out->write("new\n");
  EXPECT_EQ(read_host_file("C:\\OUT.TXT"), "the report before") << "untouched while written";
  // The new text is collected in a hidden file in the same folder until the close puts it in
  // place.
  EXPECT_EQ(temporary_names(host_file_path("C:\\")).size(), 1u);
  out->close();
  EXPECT_FALSE(out->failed());
  EXPECT_EQ(read_host_file("C:\\OUT.TXT"), "new\r\n");
  EXPECT_TRUE(temporary_names(host_file_path("C:\\")).empty());
  struct stat st;
  ASSERT_EQ(stat(host_file_path("C:\\OUT.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "the replaced file's permissions stay";

  // A new name appears only at the close, as written.
  out = dos().open_write("C:\\New.txt", WriteMode::Create, Translation::Binary);
  ASSERT_TRUE(out);
  out->write("x");
  EXPECT_FALSE(host_file_exists("C:\\New.txt"));
  // A name that held no file before takes the output even when the stream is dropped without a
  // close; the next test shows the opposite for an existing file.
  out.reset();
  EXPECT_EQ(read_host_file("C:\\New.txt"), "x");
}

// A run that ends on a screen leaves its output unclosed: it never replaces
// the file the name held.
TEST_F(DosTest, UnfinishedOutputLeavesAnExistingFileAsItWas) {
  write_host_file("C:\\OUT.TXT", "the report before");
  auto out = dos().open_write("C:\\OUT.TXT", WriteMode::Create, Translation::Text);
  ASSERT_TRUE(out);
  out->write("half a listing\n");
  // Dropping the stream without a close stands for a run that ended early. The old report stays
  // and the hidden file is removed.
  out.reset();
  EXPECT_EQ(read_host_file("C:\\OUT.TXT"), "the report before");
  EXPECT_TRUE(temporary_names(host_file_path("C:\\")).empty());
}

TEST_F(DosTest, FifoOutputOpensOnceItHasAReaderRunningTheCheckMeanwhile) {
  std::string fifo = host_file_path("C:\\OUT.FIFO");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int checks = 0;
  int reader = -1;
  pc().check.set_action([&] {
    // The reader appears at the fifth check, so the open below has to keep waiting and calling the
    // check until then. It opens without blocking because the writer waits in this same thread.
    if (++checks == 5) reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  });
  auto out = dos().open_write("C:\\OUT.FIFO", WriteMode::Create, Translation::Binary);
  ASSERT_TRUE(out);
  EXPECT_GE(checks, 5);
  out->write("to the reader");
  out->close();
  char bytes[32] = {};
  // The 13 bytes arrive through the FIFO itself; no hidden file is made or renamed over it.
  EXPECT_EQ(read(reader, bytes, sizeof bytes), 13);
  EXPECT_STREQ(bytes, "to the reader");
  close(reader);
  EXPECT_TRUE(temporary_names(host_file_path("C:\\")).empty());
}

TEST_F(DosTest, FilesAndLargeSearchesRunTheCheck) {
  int checks = 0;
  pc().check.set_action([&] { ++checks; });
  auto out = dos().open_write("C:\\OUT.TXT", WriteMode::Create, Translation::Text);
  for (int i = 0; i < 3; ++i) out->write("line\n");
  // The count is exact, so opening a regular file for output runs no check of its own.
  EXPECT_EQ(checks, 3) << "every write";
  out->close();
  checks = 0;
  for (int i = 0; i < 600; ++i) write_host_file("C:\\F" + std::to_string(i) + ".C", "");
  found("*.C", SearchMask::Normal);
  // 600 names pass the 256 mark twice, at 256 and 512; the remaining 88 do not reach a third.
  EXPECT_EQ(checks, 2) << "every 256 names";
}

TEST_F(DosTest, CreatedFilesAreTemporaryUntilDeletedRenamedOrKept) {
  // From no held file: earlier tests of the same process may have left some.
  platform::remove_temporary_files();
  // Each stream is dropped within its own assertion, so all four files are closed before the steps
  // below.
  for (const char* name : {"A.DAT", "B.DAT", "C.DAT", "D.DAT"}) ASSERT_TRUE(dos().create_new(name, Translation::Text));
  EXPECT_TRUE(dos().delete_file("A.DAT"));
  EXPECT_TRUE(dos().rename_file("B.DAT", "B2.DAT"));
  dos().keep_file("C.DAT");
  // The program gave this name up when it deleted its file. The new file belongs to someone else,
  // so the clean-up has to leave it alone.
  write_host_file("C:\\A.DAT", "someone else's, made since");
  platform::remove_temporary_files();
  EXPECT_EQ(read_host_file("C:\\A.DAT"), "someone else's, made since");
  EXPECT_TRUE(host_file_exists("C:\\B2.DAT"));
  EXPECT_TRUE(host_file_exists("C:\\C.DAT"));
  // Only D.DAT was neither deleted, renamed nor kept, so it is the one file the clean-up removes.
  EXPECT_FALSE(host_file_exists("C:\\D.DAT"));
}

TEST_F(DosTest, PrintJobWaitingForASlowCommandRunsTheCheck) {
  int checks = 0;
  pc().check.set_action([&] { ++checks; });
  pc().printer = platform::Printer("|sleep 0.5");  // never reads: the socket fills, then the command ends
  auto out = dos().open_write("PRN", WriteMode::Create, Translation::Binary);
  ASSERT_TRUE(out);
  // 4 MiB is more than the socket holds, so the write has to wait until the command ends after
  // half a second.
  out->write(std::string(4 * 1024 * 1024, 'x'));
  // Ten checks in half a second allow waits of up to about 50 milliseconds each, which leaves room
  // for a slow machine.
  EXPECT_GE(checks, 10) << "a check every few milliseconds of the wait";
  out->close();
  EXPECT_TRUE(out->failed());
}

TEST_F(DosTest, PrintCommandRunsInAProcessGroupOfItsOwn) {
  std::string stat_copy = temp_root() + "/printer-stat";
  // For cp, /proc/self is cp itself, so the copy describes the print command and not the test.
  pc().printer = platform::Printer("|cp /proc/self/stat " + stat_copy);
  auto out = pc().printer.open(Translation::Binary);
  ASSERT_TRUE(out);
  // The close waits for the command to end, so the copy is complete when it is read.
  out->close();
  std::ifstream in(stat_copy);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(text.find(") "), std::string::npos) << text;
  int pid = std::stoi(text);
  // The command name stands in parentheses and may itself hold a parenthesis, so the fields are
  // counted from the last ") ". State, parent and process group follow in that order.
  std::istringstream fields(text.substr(text.rfind(") ") + 2));
  std::string state;
  int parent = 0, group = 0;
  fields >> state >> parent >> group;
  EXPECT_EQ(parent, getpid());
  // A process whose group number equals its own number leads that group, so signals sent to the
  // test's group do not reach it.
  EXPECT_EQ(group, pid);
}

namespace {

// The descriptors above 2 of this process that stand for /dev/null and
// stay open across an exec: a command started from here inherits them.
std::set<int> inherited_null_descriptors() {
  std::set<int> fds;
  for (const auto& link : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = std::stoi(link.path().filename().string());
    // A descriptor can be gone by the time its link is read; with the error code, that gives an
    // empty path instead of an exception.
    std::error_code error;
    if (fd > 2 && std::filesystem::read_symlink(link.path(), error) == "/dev/null" &&
        (fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0)
      fds.insert(fd);
  }
  return fds;
}

}  // namespace

TEST_F(DosTest, PrinterCommandHoldsNoExtraDescriptor) {
  // The command lists its own descriptors that stand for /dev/null.
  std::string listed = temp_root() + "/null-descriptors";
  // find writes to a file of its own because its standard output is one of the descriptors under
  // test and leads to /dev/null.
  pc().printer = platform::Printer("|find /proc/self/fd -lname /dev/null -fprint " + listed);
  auto out = pc().printer.open(Translation::Binary);
  ASSERT_TRUE(out);
  out.reset();
  std::set<int> expected = inherited_null_descriptors();
  // The command's standard output and error lead to /dev/null; its standard input carries the job
  // and is not in the list. Descriptors the test process would pass on anyway are allowed as well.
  expected.insert({1, 2});
  std::set<int> seen;
  std::ifstream lines(listed);
  // Each line is a path such as /proc/self/fd/2, and the number behind the last slash is the
  // descriptor.
  for (std::string line; std::getline(lines, line);) seen.insert(std::stoi(line.substr(line.rfind('/') + 1)));
  EXPECT_EQ(seen, expected);
}

TEST(DosSlashes, PersonsSlashReadsAsBackslash) {
  // Every slash is turned, and wildcards and the drive pass through unchanged.
  EXPECT_EQ(platform::read_slashes_as_backslashes("src/*.c"), "src\\*.c");
  EXPECT_EQ(platform::read_slashes_as_backslashes("C:/home/me/a.c"), "C:\\home\\me\\a.c");
}
