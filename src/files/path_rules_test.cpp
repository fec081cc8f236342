/*
 * Calls the path rules directly: splitting a path, building stored names, expanding patterns and
 * changing the drive. The expansion tests start in a directory, create files on the temporary
 * drives and compare the list and the returned number; many also check that the start drive and
 * directory are current again. Names collect in the fixture's state and nothing empties it within
 * a test, so a second expansion adds behind the names of the first.
 */
#include "files/path_rules.h"

#include <algorithm>
#include <optional>

#include "files/files_test_support.h"

class PathRules : public FilesTest {
 protected:
  // The directory is given as DOS reports it, without a leading backslash: WORK, where
  // saved_directory holds \WORK.
  void expect_back_at_start(char drive, const std::string& directory) {
    EXPECT_EQ(dos().current_drive(), drive);
    EXPECT_EQ(dos().current_directory(), directory);
  }
  std::optional<int> expand(std::string_view pattern) {
    return expand_pattern(dos(), state.source_files, state.saved_directory, pattern);
  }
};

TEST_F(PathRules, WildcardAndCharacterSearch) {
  EXPECT_TRUE(platform::has_wildcard("*.C"));
  EXPECT_TRUE(platform::has_wildcard("\\SR?\\X.C"));
  EXPECT_FALSE(platform::has_wildcard("C:\\SRC\\X.C"));
  EXPECT_EQ(find_char('\\', "SRC\\X.C"), 3);
  EXPECT_EQ(find_char(':', "X.C"), -1);
  EXPECT_EQ(find_char('a', ""), -1);
  EXPECT_TRUE(platform::has_drive_prefix("c:X.C"));
  // A lone letter lacks the colon, and \C: has it in the wrong place; split_path gives such paths
  // the current drive.
  EXPECT_FALSE(platform::has_drive_prefix("C"));
  EXPECT_FALSE(platform::has_drive_prefix("\\C:"));
}

TEST_F(PathRules, SplitPath) {
  struct Case {
    const char* path;
    char drive;
    const char* directory;
    const char* name;
  } cases[] = {
      {"C:\\SRC\\SUB\\A.C", 'C', "\\SRC\\SUB", "A.C"},
      {"\\A.C", 'C', "\\", "A.C"},
      {"\\SRC\\A.C", 'C', "\\SRC", "A.C"},
      {"D:A.C", 'D', "\\", "A.C"},                  // a drive without a backslash means the root
      {"C:SRC\\MAIN.C", 'C', "\\", "SRC\\MAIN.C"},  // after a drive taken from the root, backslash kept
      {"SRC\\MAIN.C", 'C', "\\SRC", "MAIN.C"},      // relative to the current directory, here the root
      {"d:\\x\\", 'd', "\\x", ""},
      {"A.C", 'C', "\\", "A.C"},
  };
  for (const Case& c : cases) {
    char drive = 0;
    std::string directory, name;
    split_path(dos(), c.path, drive, directory, name);
    // The drive letter comes back in the case typed, d for d:\x\.
    EXPECT_EQ(drive, c.drive) << c.path;
    EXPECT_EQ(directory, c.directory) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
  }
}

TEST_F(PathRules, MakeFullName) {
  struct Case {
    const char* saved_directory;
    const char* entry;
    const char* stored;
  } cases[] = {
      {"\\WORK", "MAIN.C", "C:\\WORK\\MAIN.C"},
      {"", "MAIN.C", "C:\\MAIN.C"},
      {"\\WORK", "main.c", "C:\\WORK\\main.c"},  // typed case is kept
      {"\\WORK", "\\directory\\file.ext", "C:\\directory\\file.ext"},
      {"\\WORK", "SRC\\MAIN.C", "C:\\WORK\\SRC\\MAIN.C"},  // relative to the current directory
      {"\\WORK", "C:SRC\\MAIN.C", "C:\\SRC\\MAIN.C"},      // after a drive from the root
      {"\\WORK", "D:X.C", "D:\\X.C"},
      {"\\WORK", "D:\\X.C", "D:\\X.C"},  // no doubled backslash
      {"\\WORK", "d:\\src\\x.c", "d:\\src\\x.c"},
  };
  for (const Case& c : cases) {
    state.saved_directory = c.saved_directory;
    EXPECT_EQ(make_full_name(dos(), state.saved_directory, c.entry), c.stored) << c.entry;
  }
}

TEST_F(PathRules, PatternInTheCurrentDirectoryIsQualifiedWithSavedDirectory) {
  start("C:\\WORK");
  write_host_file("C:\\WORK\\A.C", "");
  write_host_file("C:\\WORK\\B.C", "");
  write_host_file("C:\\WORK\\b.h", "");
  EXPECT_EQ(expand("*.C"), 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"C:\\WORK\\A.C", "C:\\WORK\\B.C"}));
  expect_back_at_start('C', "WORK");
}

TEST_F(PathRules, PatternInTheRootHasNoDoubledBackslash) {
  start("C:\\WORK");
  write_host_file("C:\\A.C", "");
  EXPECT_EQ(expand("\\*.C"), 1);
  EXPECT_EQ(names(), std::vector<std::string>{"C:\\A.C"});
  expect_back_at_start('C', "WORK");
}

TEST_F(PathRules, DriveWithoutBackslashSearchesItsRoot) {
  start("C:\\WORK");
  // Only this file may be found: C: is already the current drive, yet the drive prefix sends the
  // search to the root and not to \WORK.
  write_host_file("C:\\A.C", "");
  write_host_file("C:\\WORK\\W.C", "");
  EXPECT_EQ(expand("C:*.C"), 1);
  EXPECT_EQ(names(), std::vector<std::string>{"C:\\A.C"});
  expect_back_at_start('C', "WORK");
}

TEST_F(PathRules, PatternOnAnotherDriveLeavesThatDrivesDirectory) {
  start("C:\\WORK");
  write_host_file("D:\\SRC\\X.C", "");
  write_host_file("D:\\SRC\\y.c", "");
  EXPECT_EQ(expand("D:\\SRC\\*.C"), 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"D:\\SRC\\X.C", "D:\\SRC\\y.c"}));
  expect_back_at_start('C', "WORK");
  // Each drive has its own current directory, and only that of the start drive is set back, so D:
  // stays in \SRC.
  EXPECT_EQ(dos().current_directory('D'), "SRC");
}

TEST_F(PathRules, MissingOrWildcardDirectoryAddsNothing) {
  start("C:\\WORK");
  write_host_file("C:\\SRC\\X.C", "");
  // The directory part is not expanded, so \SR* is not found although \SRC holds X.C. For D:\NODIR
  // the drive has already changed when the directory fails, and it must be changed back.
  for (const char* pattern : {"\\NODIR\\*.C", "\\SR*\\X.C", "D:\\NODIR\\*.C", "Q:\\*.C"}) {
    // An empty result means the place could not be reached; a search that finds nothing gives 0
    // instead, and the entry screen accepts that.
    EXPECT_EQ(expand(pattern), std::nullopt) << pattern;
    expect_back_at_start('C', "WORK");
  }
  EXPECT_TRUE(names().empty());
}

TEST_F(PathRules, NoMatchAddsNothing) {
  start("C:\\WORK");
  // The first pattern is searched without changing directory, the second after changing to \WORK;
  // both have to give 0.
  EXPECT_EQ(expand("*.C"), 0);
  EXPECT_EQ(expand("\\WORK\\*.C"), 0);
  EXPECT_TRUE(names().empty());
  expect_back_at_start('C', "WORK");
}

TEST_F(PathRules, MatchingDirectoriesAreNotTakenHiddenFilesAre) {
  start("C:\\");
  write_host_file("C:\\main.c", "");
  write_host_file("C:\\.hidden.c", "");
  make_host_directory("C:\\lib.c");
  // lib.c matches the pattern as well but is a directory, so the count is 2 and not 3.
  EXPECT_EQ(expand("*.c"), 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"C:\\.hidden.c", "C:\\main.c"}));
}

TEST_F(PathRules, DirectoryWithoutLeadingBackslashIsTakenFromTheCurrentDirectory) {
  start("C:\\WORK");
  write_host_file("C:\\SRC\\A.C", "");
  write_host_file("C:\\WORK\\SRC\\B.C", "");
  EXPECT_EQ(expand("SRC\\*.C"), 1);
  EXPECT_EQ(names(), std::vector<std::string>{"C:\\WORK\\SRC\\B.C"});
  expect_back_at_start('C', "WORK");
  EXPECT_EQ(expand("C:SRC\\*.C"),
            1);  // after a drive, from the root
  EXPECT_EQ(names().back(), "C:\\SRC\\A.C");
  expect_back_at_start('C', "WORK");
}

TEST_F(PathRules, TheListGrowsPastFiveHundred) {
  start("C:\\MANY");
  // Counting from 1000 gives every name four digits, so the order by name is also the order by
  // number.
  for (int i = 0; i < 600; ++i) write_host_file("C:\\MANY\\F" + std::to_string(1000 + i) + ".C", "");
  EXPECT_EQ(expand("*.C"), 600);
  // ASSERT ends the test here on a wrong count, as front and back must not be called on an empty
  // list.
  ASSERT_EQ(state.source_files.source_count(), 600);
  EXPECT_EQ(names().front(), "C:\\MANY\\F1000.C");
  EXPECT_EQ(names().back(), "C:\\MANY\\F1599.C");
}

TEST_F(PathRules, ChangeDriveGoesThroughTheCommandProcessor) {
  // A small letter works too, but the drive is reported as a capital; expand_pattern therefore
  // compares with the letter in upper case.
  change_drive(dos(), 'd');
  EXPECT_EQ(dos().current_drive(), 'D');
  change_drive(dos(), 'Q');  // not mapped: nothing changes
  EXPECT_EQ(dos().current_drive(), 'D');
}
