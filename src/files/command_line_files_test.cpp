/*
 * Tests how the argument becomes a list of source names, from patterns and from list files, on an
 * emulated drive. A collection that returns gives -1 and its count; one that ends the program
 * gives the exit status 0, and its message is then read from the screen. The names collected
 * before such an ending stay in the state and can still be checked.
 */
#include "files/command_line_files.h"

#include "files/files_test_support.h"

class CommandLineFiles : public FilesTest {
 protected:
  // Runs the collection; the exit status when it ended the program, else
  // -1 with the count in count (and the places of the names patterns found
  // in found_by_pattern, when given).
  int collect(const std::string& argument, int& count, std::vector<size_t>* found_by_pattern = nullptr) {
    return run_to_exit([&] {
      count = collect_from_argument(dos(), state.source_files, state.saved_directory, argument, found_by_pattern);
    });
  }

  // The screen of a message: blank but for the text centred on row 10.
  void expect_message_screen(const std::string& message) {
    std::string expected(40 - message.size() / 2, ' ');
    EXPECT_EQ(row(10), expected + message);
    // The ten line ends stand for the blank rows 0 to 9, so this also proves that nothing else is
    // left on the screen.
    EXPECT_EQ(screen(), std::string(10, '\n') + expected + message + "\n");
    EXPECT_EQ(attr(0, 0), 7);
    EXPECT_EQ(attr(24, 79), 7);
    EXPECT_EQ(pc().video.cursor_row(), 0);
    EXPECT_EQ(pc().video.cursor_column(), 0);
  }
};

TEST_F(CommandLineFiles, PatternArgument) {
  start("C:\\WORK");
  write_host_file("C:\\WORK\\A.C", "");
  write_host_file("C:\\WORK\\B.C", "");
  int count = 0;
  std::vector<size_t> found_by_pattern;
  EXPECT_EQ(collect("*.C", count, &found_by_pattern), -1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"C:\\WORK\\A.C", "C:\\WORK\\B.C"}));
  // These are places in source_names, not names.
  EXPECT_EQ(found_by_pattern, (std::vector<size_t>{0, 1}));
}

TEST_F(CommandLineFiles, SlashesInTheArgumentReadAsBackslashes) {
  start("C:\\WORK");
  write_host_file("C:\\WORK\\src\\main.c", "");
  int count = 0;
  // The argument becomes \WORK\src\*.c. The stored name gains the drive and keeps the small
  // letters of the file; upper-casing comes later, in the driver.
  EXPECT_EQ(collect("/WORK/src/*.c", count), -1);
  EXPECT_EQ(names(), std::vector<std::string>{"C:\\WORK\\src\\main.c"});
}

TEST_F(CommandLineFiles, PatternMatchingNothingGivesNoMessage) {
  start("C:\\WORK");
  // Starts at 5, so the 0 below can only have come from the call.
  int count = 5;
  EXPECT_EQ(collect("\\NODIR\\*.C", count), -1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(screen(), "");
}

TEST_F(CommandLineFiles, ListFileWithPatternsAndNames) {
  start("C:\\WORK");
  write_host_file("C:\\WORK\\a.c", "");
  write_host_file("C:\\WORK\\b123.h", "");
  write_host_file("C:\\WORK\\bxyz", "");
  write_host_file("C:\\directory\\file.ext", "");
  // The same list as DOS writes it and as Linux writes it.
  for (const char* list : {"*.c\r\n\\directory\\file.ext\r\nb???.*\r\n", "*.c\n\\directory\\file.ext\nb???.*\n"}) {
    // Collection adds to the list it is given, so the second round has to start from an empty one.
    state.source_files.source_names.clear();
    write_host_file("C:\\WORK\\files.lst", list);
    int count = 0;
    std::vector<size_t> found_by_pattern;
    EXPECT_EQ(collect("files.lst", count, &found_by_pattern), -1);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(names(), (std::vector<std::string>{"C:\\WORK\\a.c", "C:\\directory\\file.ext", "C:\\WORK\\b123.h",
                                                 "C:\\WORK\\bxyz"}));
    // The named file was tested as it was collected; the batch run tests the others.
    EXPECT_EQ(found_by_pattern, (std::vector<size_t>{0, 2, 3}));
  }
}

TEST_F(CommandLineFiles, LastLineWithoutLineEndIsIgnoredEmptyLinesAreSkipped) {
  start("C:\\WORK");
  write_host_file("C:\\WORK\\a.c", "");
  // The blank lines add nothing. missing.c has no line end, so it is neither tested nor stored;
  // had it been, the run would have ended with a message.
  write_host_file("C:\\WORK\\list", "\r\na.c\r\n\r\n\r\nmissing.c");
  int count = 0;
  EXPECT_EQ(collect("LIST", count), -1);
  EXPECT_EQ(names(), std::vector<std::string>{"C:\\WORK\\a.c"});
  EXPECT_EQ(screen(), "");
}

TEST_F(CommandLineFiles, TheByteAfterACarriageReturnIsDropped) {
  start("C:\\");
  write_host_file("C:\\a.c", "");
  write_host_file("C:\\b.c", "");
  // The X stands where the line feed is expected and is read in its place, so the next name is b.c
  // and not Xb.c.
  write_host_file("C:\\list", "a.c\rXb.c\r\n");
  int count = 0;
  EXPECT_EQ(collect("list", count), -1);
  EXPECT_EQ(names(), (std::vector<std::string>{"C:\\a.c", "C:\\b.c"}));
}

TEST_F(CommandLineFiles, NamesInTheListOpenWhateverTheirCase) {
  start("C:\\WORK");
  write_host_file("C:\\WORK\\main.c", "");
  write_host_file("C:\\WORK\\Src\\Util.c", "");
  write_host_file("C:\\WORK\\list", "MAIN.C\r\nSRC/UTIL.C\r\n");
  int count = 0;
  EXPECT_EQ(collect("list", count), -1);
  // SRC\UTIL.C is tested and stored relative to the current directory.
  EXPECT_EQ(names(), (std::vector<std::string>{"C:\\WORK\\MAIN.C", "C:\\WORK\\SRC\\UTIL.C"}));
}

// Two files whose names differ only in case would answer to one name, so the later is given the
// alias CASE~1.C. The second half shows that the alias also works in a list file and leads to the
// right one of the two.
TEST_F(CommandLineFiles, CaseTwinsComeOnceEachTheLaterUnderItsAlias) {
  start("C:\\WORK");
  write_host_file("C:\\WORK\\Case.c", "first");
  write_host_file("C:\\WORK\\case.c", "second");
  int count = 0;
  // The question mark stands for the dot here, and the pattern finds both files.
  EXPECT_EQ(collect("case?c", count), -1);
  EXPECT_EQ(names(), (std::vector<std::string>{"C:\\WORK\\Case.c", "C:\\WORK\\CASE~1.C"}));

  state.source_files.source_names.clear();
  write_host_file("C:\\WORK\\list", "case~1.c\r\n");
  EXPECT_EQ(collect("list", count), -1);
  // A name from a list is stored as the list spells it, so the alias stays in small letters.
  ASSERT_EQ(names(), std::vector<std::string>{"C:\\WORK\\case~1.c"});
  auto in = dos().open_read(names()[0], platform::LineEnds::Raw);
  ASSERT_TRUE(in);
  std::string text;
  EXPECT_TRUE(in->read_line(text));
  EXPECT_EQ(text, "second");
}

TEST_F(CommandLineFiles, ListFileThatCannotBeOpened) {
  start("C:\\WORK");
  // Earlier text, so that the message screen can be seen to have cleared it.
  print_at(3, 3, "earlier text", 0x17);
  int count = 0;
  EXPECT_EQ(collect("nolist", count), 0);
  expect_message_screen("Couldn't open nolist to read in source files");
  EXPECT_TRUE(names().empty());
}

TEST_F(CommandLineFiles, MissingFileInTheListStopsTheProgramAfterGoodLines) {
  start("C:\\WORK");
  write_host_file("C:\\WORK\\a.c", "");
  // The first two lines succeed and gone.c stops the run, so later.c, which does not exist either,
  // is not the one reported. The pattern before it leaves the current directory at WORK.
  write_host_file("C:\\WORK\\list", "a.c\r\n*.c\r\ngone.c\r\nlater.c\r\n");
  int count = 0;
  EXPECT_EQ(collect("list", count), 0);
  expect_message_screen("gone.c source file does not exist or could not be opened");
  EXPECT_EQ(pc().dos.current_directory(), "WORK");
}

TEST_F(CommandLineFiles, DirectoryNamedInTheListCannotBeOpened) {
  start("C:\\WORK");
  // The directory exists, so this shows that the test is whether the entry can be opened for
  // reading, not merely whether the name is there.
  make_host_directory("C:\\WORK\\sub");
  write_host_file("C:\\WORK\\list", "sub\r\n");
  int count = 0;
  EXPECT_EQ(collect("list", count), 0);
  expect_message_screen("sub source file does not exist or could not be opened");
}

TEST_F(CommandLineFiles, WildcardInTheDirectoryWithoutMatchesAddsNothing) {
  start("C:\\WORK");
  // The entry counts as a pattern because of the star in its directory part. It matches nothing
  // and is passed over without a message, where a plain name would have ended the program.
  write_host_file("C:\\WORK\\list", "\\SR*\\X.C\r\n");
  int count = 0;
  EXPECT_EQ(collect("list", count), -1);
  EXPECT_EQ(count, 0);
}

TEST_F(CommandLineFiles, LongListLinesAreTakenWhole) {
  start("C:\\WORK");
  // With its extension the name has 152 characters and must come through uncut. The line after it
  // has 300 and names no file, so the run ends there with the first name already stored.
  std::string long_name = std::string(150, 'n') + ".c";
  write_host_file("C:\\WORK\\" + long_name, "");
  std::string missing(300, 'm');
  write_host_file("C:\\WORK\\list", long_name + "\r\n" + missing + "\r\n");
  int count = 0;
  EXPECT_EQ(collect("list", count), 0);  // the second line names no file
  EXPECT_EQ(names(), std::vector<std::string>{"C:\\WORK\\" + long_name});
  EXPECT_NE(screen().find("source file does not exist or could not be opened"), std::string::npos);
}

TEST_F(CommandLineFiles, ShellMetacharactersAreOnlyNames) {
  start("C:\\WORK");
  write_host_file("C:\\WORK\\a;b.c", "");
  write_host_file("C:\\WORK\\$(touch PWNED).c", "");
  write_host_file("C:\\WORK\\`id`|x.c", "");
  // The last line contains a star and is expanded as a pattern, so it finds `id`|x.c; the other
  // two are taken as plain names.
  write_host_file("C:\\WORK\\list", "a;b.c\r\n$(touch PWNED).c\r\n`id`|*\r\n");
  int count = 0;
  EXPECT_EQ(collect("list", count), -1);
  EXPECT_EQ(names(), (std::vector<std::string>{"C:\\WORK\\a;b.c", "C:\\WORK\\$(touch PWNED).c", "C:\\WORK\\`id`|x.c"}));
  // The star makes this a pattern that matches nothing, so the call returns; the next argument has
  // no wildcard and is looked for as a list file.
  EXPECT_EQ(collect("*;touch PWNED", count), -1);
  EXPECT_EQ(collect("$(touch PWNED)", count), 0);
  expect_message_screen("Couldn't open $(touch PWNED) to read in source files");
  // A file named PWNED would exist in one of these places if a name had been run as a shell
  // command.
  EXPECT_FALSE(host_file_exists("C:\\WORK\\PWNED"));
  EXPECT_FALSE(host_file_exists("C:\\PWNED"));
}
