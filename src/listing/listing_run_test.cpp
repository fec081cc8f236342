// Whole runs through the options form with PRINT SOURCE CODE LISTING? YES:
// the listing comes first, then the identifier report or the end.
#include <filesystem>
#include <string>

#include <csignal>

#include "driver/program_driver.h"
#include "listing/listing_test_support.h"
#include "platform/signals.h"

namespace {

class ListingRun : public ListingTest {
 protected:
  // The form starts from the defaults.
  ListingRun() { state.settings = RunSettings(); }

  int run_on(std::string pattern) {
    std::string program = "QUORLIN";
    char* argv[] = {program.data(), pattern.data()};
    return run_to_exit([&] { run_program(state, 2, argv); });
  }
};

}  // namespace

TEST_F(ListingRun, ReportFollowsTheListingInTheFileAfterThreeEmptyLines) {
  write_host_file("C:\\WORK\\a.c", "int main(void)\n{\n  return 0;\n}\n");
  set_host_file_time("C:\\WORK\\a.c", local_time(2026, 12, 20, 1, 53));
  // Identifier list and listing on, the output to a file.
  type_keys("<Space><Down><Space><Down>out.txt<Enter><F10>");
  EXPECT_EQ(run_on("*.c"), 0);
  const std::string listing =
      crlf(" C:\\WORK\\A.C  " + kDateText + "    Page:  1\n\nint main(void)\n{\n  return 0;\n}\n\f");
  const std::string report_start = crlf("\n\n\n1 input files -- 5 total lines of code\n");
  std::string out = read_host_file("C:\\WORK\\OUT.TXT");
  EXPECT_EQ(out.substr(0, listing.size() + report_start.size()), listing + report_start);
  EXPECT_NE(out.find("main : Function"), std::string::npos) << out;
  EXPECT_EQ(state.settings.lines_per_page, 59) << "the report pages with the lowered length";
}

// The listing and the report after it are one output: stopped during the
// report, the run leaves the file it was to replace as it was.
TEST_F(ListingRun, StopDuringTheReportLeavesTheFileAsItWas) {
  write_host_file("C:\\WORK\\a.c", "int main(void)\n{\n  return 0;\n}\n");
  write_host_file("C:\\WORK\\OUT.TXT", "the report before");
  type_keys("<Space><Down><Space><Down>out.txt<Enter>Y<F10>");
  platform::install_signal_handlers();
  pc().check.set_action([&] {
    if (row(10).find("Placing variable/function names into") == std::string::npos) return;
    std::raise(SIGINT);
    platform::act_on_signal();
  });
  EXPECT_THROW(run_on("*.c"), platform::HostSignal);
  platform::remove_signal_handlers();
  EXPECT_EQ(read_host_file("C:\\WORK\\OUT.TXT"), "the report before");
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(host_file_path("C:\\WORK"))) {
    ++entries;
    EXPECT_EQ(entry.path().filename().string().find(".quorlin-"), std::string::npos) << entry.path();
  }
  EXPECT_EQ(entries, 2);
}

TEST_F(ListingRun, ListingOnTheScreenWithoutIdentifierList) {
  write_host_file("C:\\WORK\\a.c", "x;\n");
  type_keys("<Down><Space><F10><Space>");
  EXPECT_EQ(run_on("*.c"), 0);
  EXPECT_EQ(pc().console.captured(), "x;\r\n");
  EXPECT_EQ(screen(), "") << "the run ends on a cleared screen";
}
