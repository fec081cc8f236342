#include "platform/dos.h"

#include "test_support.h"

using platform::Dos;
using platform::LineEnds;

class DosTest : public HeadlessTest {
 protected:
  Dos& dos() { return pc().dos; }
};

TEST_F(DosTest, StartDriveAndDirectoryComeFromTheWorkingDirectory) {
  start_in("C:\\WORK\\SRC");
  EXPECT_EQ(dos().current_drive(), 'C');
  EXPECT_EQ(dos().current_directory(), "WORK\\SRC");
  start_in("D:\\");
  EXPECT_EQ(dos().current_drive(), 'D');
  EXPECT_EQ(dos().current_directory(), "");
}

TEST_F(DosTest, UpperCaseNameOpensTheHostFileInAnyCase) {
  write_host_file("C:\\Work\\main.c", "int x;\n");
  auto in = dos().open_read("C:\\WORK\\MAIN.C", LineEnds::BareLfAsCrLf);
  ASSERT_TRUE(in);
  std::string line;
  ASSERT_TRUE(in->read_line(line));
  EXPECT_EQ(line, "int x;");
}
