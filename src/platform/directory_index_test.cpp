#include "platform/directory_index.h"

#include <dirent.h>

#include "test_support.h"

using platform::DirectoryIndex;
using platform::IndexedEntry;

class DirectoryIndexTest : public HeadlessTest {
 protected:
  // Host files in C:\D, and the index of that folder read.
  DirectoryIndex read_of(std::initializer_list<const char*> names) {
    make_host_directory("C:\\D");
    for (const char* name : names) write_host_file(std::string("C:\\D\\") + name, name);
    DirectoryIndex index;
    EXPECT_TRUE(index.read(host_file_path("C:\\D")));
    return index;
  }

  // The host name a component stands for, or "<none>".
  static std::string found(DirectoryIndex& index, std::string_view component) {
    const IndexedEntry* entry = index.find(component);
    return entry ? entry->name : "<none>";
  }

  // The DOS names of the entries in byte order.
  static std::string listed(DirectoryIndex& index) {
    std::string out;
    for (const platform::NamedEntry& e : index.in_byte_order()) out += (out.empty() ? "" : " ") + e.names.name;
    return out;
  }
};

TEST_F(DirectoryIndexTest, EachUpperCasedNameStandsForTheFirstOfItsEntriesTheOthersForTheirAliases) {
  // Listed by the host in no particular order; in byte order CASE.C Case.c case.c.
  DirectoryIndex index = read_of({"case.c", "CASE.C", "Case.c", "other.c"});
  for (const char* spelling : {"case.c", "CASE.C", "Case.c", "cAsE.C"}) EXPECT_EQ(found(index, spelling), "CASE.C");
  EXPECT_EQ(found(index, "CASE~1.C"), "Case.c");
  EXPECT_EQ(found(index, "case~2.c"), "case.c");
  EXPECT_EQ(found(index, "OTHER.C"), "other.c");
  EXPECT_EQ(found(index, "OTHER~1.C"), "<none>");
  EXPECT_EQ(index.dos_name("CASE.C"), "CASE.C");
  EXPECT_EQ(index.dos_name("case.c"), "CASE~2.C");
  EXPECT_EQ(index.dos_name("other.c"), "other.c");
  EXPECT_EQ(listed(index), "CASE.C CASE~1.C CASE~2.C other.c");
}

TEST_F(DirectoryIndexTest, LongNamesAnswerToThemselvesAndTheirAliases) {
  make_host_directory("C:\\D\\Program Files");
  DirectoryIndex index = read_of({"longfilename.c", "longfile_two.c"});
  EXPECT_EQ(found(index, "LONGFILENAME.C"), "longfilename.c");
  EXPECT_EQ(found(index, "LONGFI~1.C"), "longfile_two.c");
  EXPECT_EQ(found(index, "longfi~2.c"), "longfilename.c");
  EXPECT_EQ(found(index, "PROGRA~1"), "Program Files");
  EXPECT_EQ(found(index, "LONGFI~3.C"), "<none>");
  EXPECT_EQ(index.find("LONGFILENAME.C")->type, DT_REG);
  EXPECT_EQ(index.find("PROGRA~1")->type, DT_DIR);
}

TEST_F(DirectoryIndexTest, NamesTheProgramAddsAndRemovesKeepTheRuleOfTwins) {
  DirectoryIndex index = read_of({"main.c"});
  // An added name earlier in byte order takes the plain name; the one it
  // displaces answers to an alias from then on.
  index.add({"MAIN.C", DT_REG});
  EXPECT_EQ(found(index, "main.c"), "MAIN.C");
  EXPECT_EQ(found(index, "MAIN~1.C"), "main.c");
  index.add({"Main.c", DT_REG});
  index.add({"Main.c", DT_REG});  // made again: still one entry
  EXPECT_EQ(listed(index), "MAIN.C MAIN~1.C MAIN~2.C");
  EXPECT_EQ(found(index, "MAIN~1.C"), "Main.c");

  // Removing the first hands the plain name to the next in byte order.
  index.remove("MAIN.C");
  EXPECT_EQ(found(index, "MAIN.C"), "Main.c");
  EXPECT_EQ(found(index, "MAIN~1.C"), "main.c");
  index.remove("main.c");
  index.remove("gone.c");
  EXPECT_EQ(listed(index), "Main.c");
  index.remove("Main.c");
  EXPECT_EQ(found(index, "MAIN.C"), "<none>");
  EXPECT_EQ(listed(index), "");
}

TEST_F(DirectoryIndexTest, AFolderThatCannotBeReadGivesAnEmptyIndex) {
  write_host_file("C:\\file.c", "");
  DirectoryIndex index = read_of({"a.c"});
  EXPECT_FALSE(index.read(host_file_path("C:\\file.c")));
  EXPECT_EQ(found(index, "A.C"), "<none>");
  EXPECT_FALSE(index.read(host_file_path("C:\\NOWHERE")));
}
