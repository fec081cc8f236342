// A whole run driven through the options form: the choices made on the
// form are the ones the run works with.
#include "driver/program_driver.h"
#include "test_support.h"

class FormRun : public HeadlessTest {
 protected:
  ProgramState state;

  int run_on(std::string pattern) {
    std::string program = "QUORLIN";
    char* argv[] = {program.data(), pattern.data()};
    return run_to_exit([&] { run_program(state, 2, argv); });
  }
};

TEST_F(FormRun, ChoicesOnTheFormReachTheReportFile) {
  start_in("C:\\WORK");
  write_host_file("C:\\WORK\\a.c", "int tally;\nint main(void)\n{\n  helper(tally);\n}\n");
  // Identifier list on, a typed output file, the help of LINES PER PAGE on
  // the way, SEARCH FOR set to FUNCTIONS, then F10.
  std::string help;
  when_keys_run_out([&] {
    help = trim_right(text_at(6, 15, 46));
    type_keys("x<PgDn><Up><Space><F10>");
  });
  type_keys("<Space><Down><Down>report.txt<Enter><F1>");
  EXPECT_EQ(run_on("*.c"), 0);
  EXPECT_EQ(help, "Enter the number of lines per page.  Enter a 0");
  EXPECT_EQ(state.settings.output_target, "REPORT.TXT");
  EXPECT_EQ(state.settings.search_for, "FUNCTIONS");
  std::string report = read_host_file("C:\\WORK\\REPORT.TXT");
  EXPECT_NE(report.find("main"), std::string::npos) << report;
  EXPECT_NE(report.find("helper"), std::string::npos) << report;
  EXPECT_EQ(report.find("tally"), std::string::npos) << "only functions are collected\n" << report;
}

// The answer at the overwrite warning for a source typed as the output
// file, the keys after it (a list on the screen is left with F10), and
// whether the report then replaced the source.
struct OverwriteAnswer {
  const char* name;
  const char* keys;
  bool overwritten;
};

void PrintTo(const OverwriteAnswer& answer, std::ostream* out) { *out << answer.keys; }

class OverwriteWarningRun : public FormRun, public ::testing::WithParamInterface<OverwriteAnswer> {};

TEST_P(OverwriteWarningRun, OnlyAYesReplacesTheSource) {
  const std::string source = "int tally;\r\n";
  start_in("C:\\WORK");
  write_host_file("C:\\WORK\\a.c", source);
  // The identifier list on, SCREEN cleared and the source's name typed.
  type_keys(std::string("<Space><Down><Down><Del><Del><Del><Del><Del><Del>a.c<Enter>") + GetParam().keys);
  EXPECT_EQ(run_on("*.c"), 0);
  std::string after = read_host_file("C:\\WORK\\a.c");
  if (GetParam().overwritten) {
    EXPECT_NE(after.find("1 input files"), std::string::npos) << after;
  } else {
    EXPECT_EQ(after, source);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, OverwriteWarningRun,
                         ::testing::Values(OverwriteAnswer{"Esc", "<Esc><F10><F10>", false},
                                           OverwriteAnswer{"No", "n<F10><F10>", false},
                                           OverwriteAnswer{"Yes", "Y<F10>", true}),
                         [](const ::testing::TestParamInfo<OverwriteAnswer>& info) { return info.param.name; });
