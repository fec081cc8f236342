/*
 * Checks how the text of a dir listing becomes display entries, and how the viewer pages through
 * them, changes directory and reports errors. The first tests call listing_entries and
 * read_directory_listing and compare the strings returned; the later ones run view_directory on
 * typed keys and read the result off the screen. The viewer returns only on Esc, so a test that
 * looks at it while it runs queues its checks with when_keys_run_out, and each check types the
 * keys that lead to the next. Expected positions follow from pages of two columns of 18 rows, and
 * expected counts from the listing file appearing in its own "*.*" listing.
 */
#include "files/directory_viewer.h"

#include <cstdio>

#include "files/files_test_support.h"
#include "screen/text_screen.h"

namespace {

// The name and extension columns of an entry as the viewer shows them.
std::string listed(std::string_view name, std::string_view extension) {
  // Name and extension are padded to 8 and 3, giving 12 characters with the blank between. The
  // blank that followed the extension is removed from an entry, so the size column begins right at
  // offset 12.
  std::string out(name);
  out.resize(8, ' ');
  std::string ext(extension);
  ext.resize(3, ' ');
  return out + " " + ext;
}

// The zero padding makes byte order equal number order up to f999, so sorted entries can be
// predicted from their number.
std::string numbered(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "f%03d", n);
  return name;
}

// Exactly four lines, counting the empty first and last ones, because the reader skips four before
// it takes entries.
const char* kHeader = "\r\n Volume in drive C has no label\r\n Directory of  C:\\\r\n\r\n";

// A line of the dir command's 39-column layout.
std::string dir_layout(const char* name, const char* extension, const char* size, const char* date_time) {
  // Name at 0, extension at 9, size at 13 and a 16-character date and time at 23 make 39
  // characters. The blanks at 12 and 22 come from this format; the one at 31 is the first blank
  // after the date inside date_time.
  char line[64];
  std::snprintf(line, sizeof line, "%-8s %-3s %9s %s", name, extension, size, date_time);
  return line;
}

const char* kFirstPageKeys = " PGDN:MORE  ESC:FINISHED  F1:CHANGE DIRECTORY ";
// Shown whenever no entries remain, so a listing that fits on one page has this key line too.
const char* kLastPageKeys = " PGUP:PREVIOUS PAGE  ESC:FINISHED  F1:CHANGE DIRECTORY ";

}  // namespace

// Fixture for both kinds of test: helpers that make files, helpers that read the viewer's parts of
// the screen, and view() to run it under queued checks.
class DirectoryViewer : public FilesTest {
 protected:
  // Files f001.c, f002.c, ... in the directory.
  void make_numbered_files(const std::string& directory, int count) {
    // The one byte written is what shows up as size 1 in the listings.
    for (int n = 1; n <= count; ++n) write_host_file(directory + "\\" + numbered(n) + ".c", "x");
  }

  std::string entry_name_at(int r, int c) { return text_at(r, c, 12); }
  // The key line centred on row 23, in its attribute.
  void expect_key_line(const char* keys, uint8_t attribute = 0x38) {
    // Half the length is rounded down, as the expected centring needs: the 46 characters of
    // kFirstPageKeys start at column 17, the 55 of kLastPageKeys at column 13.
    int column = 40 - static_cast<int>(std::string_view(keys).size()) / 2;
    EXPECT_EQ(text_at(23, column, static_cast<int>(std::string_view(keys).size())), keys);
    EXPECT_EQ(attr(23, column), attribute);
  }
  std::string title() { return trim_right(text_at(1, 3, 76)); }

  // Runs the viewer; each check runs when the viewer waits with the keys
  // typed so far used up, and the last must type <Esc>.
  void view(const std::vector<std::function<void()>>& checks) {
    // All checks must be queued before the call, which does not return until Esc is read. They run
    // in the order given here.
    for (const auto& check : checks) when_keys_run_out(check);
    view_directory(dos(), state.saved_directory);
  }
};

TEST_F(DirectoryViewer, ListingReadsThroughTheTextReaderRules) {
  std::string bytes = kHeader;
  bytes += dir_layout("ZETA", "C", "5", "12-20-26   1:53a") + "\r\n";  // upper case lowered
  std::string alp = dir_layout("ALP", "C", "12", "12-20-26  12:00p");
  // 0xD0 without its top bit is 0x50, 'P'. This byte is set before the NUL goes in at the same
  // index, which would otherwise shift the letter away from it.
  alp[2] = '\xD0';                      // reduced to 7 bits: 'P'
  alp.insert(2, std::string(1, '\0'));  // NUL skipped
  bytes += alp + "\r\n";
  bytes += dir_layout("MID", "H", "300", " 3-07-26   9:05a") + "\r\n";
  bytes += "    3 File(s)       1000 bytes free\r\n";
  // Ctrl-Z ends the text here, which keeps the summary as the last line. If reading went on, AFTER
  // would be the line dropped and the summary would count as an entry, making four.
  bytes += "\x1A";
  bytes += dir_layout("AFTER", "C", "1", "12-20-26   1:53a") + "\r\n";
  platform::InputFile listing(bytes, platform::LineEnds::Raw);
  std::vector<DirectoryEntry> entries = listing_entries(listing);
  ASSERT_EQ(entries.size(), 3u);
  // Blanks at 12, 22 and 31 gone: 36 characters; the summary dropped, the
  // rest sorted except the last, which keeps its place.
  EXPECT_EQ(entries[0], "alp      c         1212-20-26 12:00p");
  // Size and date touch because the blank at 22 is gone: size 5 and 12-20-26 read as 512-20-26.
  EXPECT_EQ(entries[1], "zeta     c          512-20-26  1:53a");
  EXPECT_EQ(entries[2], "mid      h        300 3-07-26  9:05a");
}

TEST_F(DirectoryViewer, LongLinesAreReadWholeNotAsFurtherEntries) {
  // The path line has 53 characters, beyond the 40 that are kept. Were its rest taken as a line of
  // its own, it would use up one of the four header lines and the empty line would become an
  // entry.
  std::string bytes =
      "\r\n Volume in drive C has no label\r\n Directory of  C:\\LONGNAME\\LONGNAME\\LONGNAME\\LONGNAME\r\n\r\n";
  bytes += dir_layout("A", "C", "5", "12-20-26   1:53a") + "\r\n";
  // This summary is 40 characters, 41 with its line feed, so it is just one too long. A line feed
  // left over would form a last line and be dropped in place of the summary.
  bytes += "    1 File(s) 123456789012345 bytes free\r\n";
  platform::InputFile listing(bytes, platform::LineEnds::Raw);
  std::vector<DirectoryEntry> entries = listing_entries(listing);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0], "a        c          512-20-26  1:53a");
}

TEST_F(DirectoryViewer, ReadListingDeletesItsFileAndKeepsTheLastEntryUnsorted) {
  start("C:\\WORK");
  // Directory order is the host's byte order: B.C, a.c, a0.c.
  for (const char* name : {"B.C", "a.c", "a0.c", "notes.txt"}) write_host_file(std::string("C:\\WORK\\") + name, "x");
  // The pattern does not match the listing file's own name, so only the three .c files are
  // entries.
  std::vector<DirectoryEntry> entries = read_directory_listing(dos(), "*.c");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].substr(0, 12), listed("a", "c"));
  EXPECT_EQ(entries[1].substr(0, 12), listed("b", "c"));
  // A full sort would put a0 before b; it stays third because the last entry is left out of the
  // sort.
  EXPECT_EQ(entries[2].substr(0, 12), listed("a0", "c"));
  EXPECT_EQ(entries[0].size(), 36u);
  EXPECT_EQ(entries[0].substr(12, 9), "        1");
  EXPECT_FALSE(host_file_exists("C:\\WORK\\qzt00009.219"));
}

TEST_F(DirectoryViewer, ExistingListingFileIsLeftAloneAndTheDirectoryStillListed) {
  start("C:\\WORK");
  // The name is taken, so the redirected command cannot create its file and the lines come from
  // dir_output. The early return also skips the deletion, which is why the contents must still be
  // there at the end.
  write_host_file("C:\\WORK\\qzt00009.219", "mine!!!");
  write_host_file("C:\\WORK\\a.c", "x");
  std::vector<DirectoryEntry> entries = read_directory_listing(dos(), "*.*");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].substr(0, 21), listed("a", "c") + "        1");
  EXPECT_EQ(entries[1].substr(0, 21), listed("qzt00009", "219") + "        7");
  EXPECT_EQ(read_host_file("C:\\WORK\\qzt00009.219"), "mine!!!");
}

TEST_F(DirectoryViewer, ListingWithoutItsFileReadsAsThroughIt) {
  start("C:\\WORK");
  write_host_file("C:\\WORK\\a.c", "x");
  write_host_file("C:\\WORK\\\xC3\xA9t\xC3\xA9.c", "xy");  // bytes above 127 reach the text reader
  make_host_directory("C:\\WORK\\sub.c");
  std::vector<DirectoryEntry> through_file = read_directory_listing(dos(), "*.c");
  // Taking the name forces the second read down the direct path. The file itself does not match
  // "*.c", so both results cover the same three entries.
  write_host_file("C:\\WORK\\qzt00009.219", "mine");
  std::vector<DirectoryEntry> direct = read_directory_listing(dos(), "*.c");
  ASSERT_EQ(direct.size(), 3u);
  EXPECT_EQ(direct, through_file);
  EXPECT_EQ(direct[0].substr(0, 21), listed("a", "c") + "        1");
  EXPECT_EQ(direct[1].substr(0, 21), listed("sub", "c") + "<dir>    ");
  // The bytes C3 A9 lose their top bits and become 43 29, "C)", then lower case. In the listing
  // this name comes last, so it is not sorted ahead of sub.
  EXPECT_EQ(direct[2].substr(0, 21), listed("c)tc)", "c") + "        2");  // last in byte order
}

TEST_F(DirectoryViewer, FortyEntriesPageInTwoColumns) {
  start("C:\\WORK");
  // With "*.*" the listing holds its own file (empty while it is written).
  make_numbered_files("C:\\WORK", 39);
  view({
      [&] {
        EXPECT_TRUE(title().starts_with("Directory of  C:\\WORK\\*.*   40 file(s)  ")) << title();
        EXPECT_TRUE(title().ends_with(" bytes free"));
        // Each page fills the first column before the second: f001 to f018 on the left, f019 to
        // f036 on the right, in rows 4 to 21. Row 22 stays empty.
        for (int i = 0; i < 18; ++i) {
          EXPECT_EQ(entry_name_at(4 + i, 1), listed(numbered(i + 1), "c")) << i;
          EXPECT_EQ(entry_name_at(4 + i, 40), listed(numbered(i + 19), "c")) << i;
        }
        EXPECT_EQ(trim_right(text_at(22, 1, 78)), "");
        expect_key_line(kFirstPageKeys);
        EXPECT_EQ(ch(23, 5), 205);
        EXPECT_EQ(attr(23, 5), 0x14);
        type_keys("<PgDn>");
      },
      [&] {
        EXPECT_EQ(entry_name_at(4, 1), listed("f037", "c"));
        EXPECT_EQ(entry_name_at(6, 1), listed("f039", "c"));
        // Of 40 entries 36 fit on the first page, so this one is the fourth on the second page, in
        // row 7.
        EXPECT_EQ(text_at(7, 1, 21), listed("qzt00009", "219") + "        0");
        EXPECT_EQ(trim_right(text_at(8, 1, 78)), "");
        EXPECT_EQ(trim_right(text_at(4, 40, 38)), "");
        expect_key_line(kLastPageKeys);
        // PgDn is read and ignored because nothing remains; PgUp then goes back one page.
        type_keys("<PgDn><PgUp>");
      },
      [&] {
        EXPECT_EQ(entry_name_at(4, 1), listed("f001", "c"));
        EXPECT_EQ(entry_name_at(21, 40), listed("f036", "c"));
        expect_key_line(kFirstPageKeys);
        type_keys("<Esc>");
      },
  });
}

TEST_F(DirectoryViewer, TenEntriesMakeOnePageWherePgUpDoesNothing) {
  start("C:\\WORK");
  make_numbered_files("C:\\WORK", 9);
  std::string first_page;
  view({
      [&] {
        EXPECT_TRUE(title().starts_with("Directory of  C:\\WORK\\*.*   10 file(s)  ")) << title();
        EXPECT_EQ(entry_name_at(12, 1), listed("f009", "c"));
        EXPECT_EQ(entry_name_at(13, 1), listed("qzt00009", "219"));
        EXPECT_EQ(trim_right(text_at(4, 40, 38)), "");
        expect_key_line(kLastPageKeys);
        first_page = screen();
        // None of these keys applies on a single page, yet each has to be read from the queue, or
        // the loop would keep seeing the same key.
        type_keys("<PgUp><PgDn>x");
      },
      [&] {
        EXPECT_EQ(screen(), first_page);
        type_keys("<Esc>");
      },
  });
}

TEST_F(DirectoryViewer, EscPutsTheScreenBackExactly) {
  start("C:\\WORK");
  make_numbered_files("C:\\WORK", 3);
  clear_screen(0x17);
  // A different letter in each row makes a shifted or unrestored row show up in the comparison.
  for (int r = 0; r < 25; ++r) print_at(r, 0, std::string(80, static_cast<char>('A' + r)), 0x1E);
  print_at(9, 10, "#10 -- abc", kCurrentAttr);
  auto before = pc().video.cells();
  // The failed change takes the run through the dialogue window and the error display before Esc,
  // so the screen must come back after all of them.
  type_keys("<F1>\\NODIR<Enter><Esc>");
  view_directory(dos(), state.saved_directory);
  EXPECT_TRUE(pc().video.cells() == before);
  EXPECT_TRUE(pc().video.cursor_visible());
  EXPECT_EQ(dos().current_drive(), 'C');
  EXPECT_EQ(dos().current_directory(), "WORK");
}

TEST_F(DirectoryViewer, EmptyDirectoryNameListsTheRootOfTheCurrentDrive) {
  start("C:\\WORK");
  write_host_file("C:\\ROOT.C", "x");
  // With F1 typed ahead, the first check runs inside the dialogue, at the directory prompt, and
  // the second at the pattern prompt.
  type_keys("<F1>");
  view({
      [&] {
        EXPECT_EQ(trim_right(text_at(9, 13, 50)), "Enter a new directory name below:");
        EXPECT_EQ(text_at(11, 13, 5), "---\u25ba ");
        type_keys("<Enter>");
      },
      [&] {
        EXPECT_EQ(trim_right(text_at(9, 13, 50)), "Do one of the following:");
        EXPECT_EQ(trim_right(text_at(14, 13, 50)), "---\u25ba");
        type_keys("<Enter>");
      },
      [&] {
        // The root is already a backslash, so no second one is put before the pattern. The count
        // covers every entry, the directory WORK included.
        EXPECT_TRUE(title().starts_with("Directory of  C:\\*.*   3 file(s)  ")) << title();
        // Directory order ROOT.C, WORK, qzt00009.219: the last stays last.
        EXPECT_EQ(entry_name_at(4, 1), listed("root", "c"));
        EXPECT_EQ(text_at(5, 1, 21), listed("work", "") + "<dir>    ");
        EXPECT_EQ(entry_name_at(6, 1), listed("qzt00009", "219"));
        expect_key_line(kLastPageKeys);
        type_keys("<Esc>");
      },
  });
  EXPECT_EQ(dos().current_drive(), 'C');
  EXPECT_EQ(dos().current_directory(), "WORK");
}

TEST_F(DirectoryViewer, DirectoryWithF1PatternListsItsCFiles) {
  start("C:\\WORK");
  for (const char* name : {"a.c", "b.h", "c.c"}) write_host_file(std::string("C:\\SRC\\") + name, "x");
  // The first F1 opens the dialogue; the second, pressed at the pattern prompt, chooses "*.c".
  // That pattern also keeps the listing file out of the count.
  type_keys("<F1>\\src<Enter><F1>");
  view({
      [&] {
        EXPECT_TRUE(title().starts_with("Directory of  C:\\SRC\\*.C   2 file(s)  ")) << title();
        EXPECT_EQ(entry_name_at(4, 1), listed("a", "c"));
        EXPECT_EQ(entry_name_at(5, 1), listed("c", "c"));
        EXPECT_EQ(trim_right(text_at(6, 1, 78)), "");
        EXPECT_FALSE(host_file_exists("C:\\SRC\\qzt00009.219"));
        type_keys("<Esc>");
      },
  });
  EXPECT_EQ(dos().current_drive(), 'C');
  EXPECT_EQ(dos().current_directory(), "WORK");
}

TEST_F(DirectoryViewer, CaseTwinsAreListedEachUnderItsOwnName) {
  start("C:\\WORK");
  // Names that differ only in case are the same name to DOS, so one of the two must be listed
  // under a distinct short name.
  write_host_file("C:\\WORK\\Case.c", "first");
  write_host_file("C:\\WORK\\case.c", "second");
  type_keys("<F1>\\work<Enter><F1>");
  view({
      [&] {
        EXPECT_TRUE(title().starts_with("Directory of  C:\\WORK\\*.C   2 file(s)  ")) << title();
        EXPECT_EQ(entry_name_at(4, 1), listed("case", "c"));
        EXPECT_EQ(entry_name_at(5, 1), listed("case~1", "c"));
        type_keys("<Esc>");
      },
  });
}

TEST_F(DirectoryViewer, OtherDriveIsListedAndTheStartDriveRestored) {
  start("C:\\WORK");
  write_host_file("D:\\WORK\\other.c", "x");
  // The slash is read as a backslash and the title is put in upper case, so d:/work is shown as
  // D:\WORK.
  type_keys("<F1>d:/work<Enter><Enter>");
  view({
      [&] {
        EXPECT_TRUE(title().starts_with("Directory of  D:\\WORK\\*.*   2 file(s)  ")) << title();
        EXPECT_EQ(entry_name_at(4, 1), listed("other", "c"));
        EXPECT_EQ(entry_name_at(5, 1), listed("qzt00009", "219"));
        // The start drive and directory are put back as soon as the listing is read, before the
        // page is drawn, so they are already current while D: is on show.
        EXPECT_EQ(dos().current_drive(), 'C');
        EXPECT_EQ(dos().current_directory(), "WORK");
        type_keys("<Esc>");
      },
  });
  // Only the listed drive's own directory stays where F1 put it.
  EXPECT_EQ(dos().current_directory('D'), "WORK");
  EXPECT_FALSE(host_file_exists("D:\\WORK\\qzt00009.219"));
}

TEST_F(DirectoryViewer, ChangeErrorsShowTheirMessageInPlaceOfTheListing) {
  struct Case {
    const char* keys;
    const char* message;
  } cases[] = {
      {"<F1>A:<Enter>", "*** DISK DRIVE IS NOT READY ***"},
      {"<F1>b:\\<Enter>", "*** DISK DRIVE IS NOT READY ***"},
      {"<F1>Q:\\SRC<Enter>", "*** DISK DRIVE IS NOT READY ***"},  // a drive that is not there
      {"<F1>\\NODIR<Enter>", "*** SUBDIRECTORY DOES NOT EXIST ***"},
      {"<F1>\\SRC<Enter>*.xyz<Enter>", "*** NO FILES FOUND ***"},
      {"<F1>\\SRC<Enter><Esc>", "*** NO FILES FOUND ***"},  // an empty pattern
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    start("C:\\WORK");
    make_numbered_files("C:\\SRC", 40);
    type_keys(c.keys);
    view({
        [&] {
          // The message is centred over 78 columns, and the text read starts at column 1, hence
          // column - 1 leading blanks: 22 characters start at column 28 after 27 blanks.
          int column = 39 - static_cast<int>(std::string_view(c.message).size()) / 2;
          EXPECT_EQ(trim_right(text_at(10, 1, 78)), std::string(column - 1, ' ') + c.message);
          // Row 1 is left out because an error does not redraw the title, which still names the
          // earlier listing.
          for (int r = 2; r <= 22; ++r) {
            if (r == 10) continue;
            EXPECT_EQ(trim_right(text_at(r, 1, 78)), "") << r;
          }
          expect_key_line(" ESC:FINISHED  F1:CHANGE DIRECTORY ", 7);
          EXPECT_EQ(dos().current_drive(), 'C');
          EXPECT_EQ(dos().current_directory(), "WORK");
          // Paging keys are read but have no effect while an error is shown.
          type_keys("<PgDn><PgUp>");
        },
        [&] {
          EXPECT_NE(row(10).find(c.message), std::string::npos);
          // F1 clears the error and lists again.
          type_keys("<F1>\\SRC<Enter><F1>");
        },
        [&] {
          EXPECT_TRUE(title().starts_with("Directory of  C:\\SRC\\*.C   40 file(s)  ")) << title();
          EXPECT_EQ(entry_name_at(4, 1), listed("f001", "c"));
          // The seventh entry falls on row 10, where the error message stood, so this also shows
          // that the message is gone.
          EXPECT_EQ(text_at(10, 1, 21), listed("f007", "c") + "        1");
          expect_key_line(kFirstPageKeys);
          type_keys("<Esc>");
        },
    });
  }
}

TEST_F(DirectoryViewer, MappedDiskDriveIsReady) {
  make_host_directory("A:\\");
  write_host_file("A:\\DISK.C", "x");
  // Mapping A to a host directory is what makes the drive count as ready; the change cases above
  // expect A: and b: to be refused.
  pc().dos = platform::Dos({{'A', temp_root() + "/a"}, {'C', temp_root() + "/c"}, {'D', temp_root() + "/d"}},
                           host_file_path("C:\\"));
  type_keys("<F1>a:<Enter><F1>");
  view({
      [&] {
        EXPECT_TRUE(title().starts_with("Directory of  A:\\*.C   1 file(s)  ")) << title();
        EXPECT_EQ(entry_name_at(4, 1), listed("disk", "c"));
        type_keys("<Esc>");
      },
  });
  EXPECT_EQ(dos().current_drive(), 'C');
}

TEST_F(DirectoryViewer, ChangeFromTheSecondPageStartsOnTheFirstPage) {
  start("C:\\WORK");
  make_numbered_files("C:\\WORK", 39);
  make_numbered_files("C:\\SRC", 3);
  type_keys("<PgDn>");
  view({
      [&] {
        expect_key_line(kLastPageKeys);
        type_keys("<F1>\\SRC<Enter><F1>");
      },
      [&] {
        // A shorter title leaves nothing of the longer one.
        EXPECT_TRUE(title().starts_with("Directory of  C:\\SRC\\*.C   3 file(s)  ")) << title();
        // The text before has 40 files under C:\WORK, so the new title is shorter; leftovers would
        // follow "bytes free".
        EXPECT_TRUE(title().ends_with(" bytes free")) << title();
        EXPECT_EQ(entry_name_at(4, 1), listed("f001", "c"));
        EXPECT_EQ(entry_name_at(6, 1), listed("f003", "c"));
        expect_key_line(kLastPageKeys);
        std::string shown = screen();
        type_keys("<PgUp>");
        // Queued from inside a check, so it runs once the PgUp has been used up. The screen text
        // is captured by copy because the local string is gone by then.
        when_keys_run_out([&, shown] {
          EXPECT_EQ(screen(), shown);
          type_keys("<Esc>");
        });
      },
  });
}

TEST_F(DirectoryViewer, ListingsBeyondFiveHundredEntriesPageToTheEndAndBack) {
  start("C:\\WORK");
  // 600 files and the listing file: 16 full pages of 36 and 25 on the 17th.
  make_numbered_files("C:\\WORK", 600);
  std::string first_page;
  std::vector<std::function<void()>> checks;
  checks.push_back([&] {
    EXPECT_TRUE(title().starts_with("Directory of  C:\\WORK\\*.*   601 file(s)  ")) << title();
    first_page = screen();
    type_keys("<PgDn>");
  });
  for (int page = 1; page < 17; ++page) {
    // The page number is captured by copy, since the checks run only after this loop has ended.
    checks.push_back([&, page] {
      EXPECT_EQ(entry_name_at(4, 1), listed(numbered(page * 36 + 1), "c")) << page;
      expect_key_line(page < 16 ? " PGDN:MORE  PGUP:PREVIOUS PAGE  ESC:FINISHED  F1:CHANGE DIRECTORY " : kLastPageKeys);
      type_keys(page < 16 ? "<PgDn>" : "<PgDn><PgUp>");
    });
  }
  checks.push_back([&] {
    // Going back from the last page undoes its 25 entries and the 36 before them: the next index
    // falls from 601 to 540, which is f541.
    EXPECT_EQ(entry_name_at(4, 1), listed(numbered(541), "c"));
    EXPECT_EQ(entry_name_at(21, 40), listed(numbered(576), "c"));
    // Fifteen steps lead from the sixteenth page to the first; PgUp there is read and ignored.
    type_keys("<PgUp><PgUp><PgUp><PgUp><PgUp><PgUp><PgUp><PgUp><PgUp><PgUp><PgUp><PgUp><PgUp><PgUp><PgUp><PgUp>");
  });
  checks.push_back([&] {
    EXPECT_EQ(screen(), first_page);
    type_keys("<PgDn>");
  });
  checks.push_back([&] {
    // Returning to the first page resets the paging counters, so the next page must start at f037
    // again.
    EXPECT_EQ(entry_name_at(4, 1), listed(numbered(37), "c"));
    type_keys("<Esc>");
  });
  view(checks);
}
