#include "platform/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// With the handlers in place and fd as the terminal, raises the signal.
void die_of(int number, int fd) {
  rlimit no_core{};
  setrlimit(RLIMIT_CORE, &no_core);  // the test's own crashes leave no core files
  platform::install_signal_handlers();
  platform::set_emergency_restore(fd, termios{}, "RESET");
  std::raise(number);
}

// A crash or an abort still ends the process by its signal, and the
// terminal is given back first: the reset sequence reaches the terminal's
// descriptor (a file here) before the process dies.
TEST(FatalSignal, RestoresTheTerminalThenDiesOfTheSignal) {
  for (int number : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE}) {
    std::string path = testing::TempDir() + "fatal_signal_" + std::to_string(getpid());
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EXIT(die_of(number, fd), ::testing::KilledBySignal(number), "") << strsignal(number);
    close(fd);
    std::ifstream in(path, std::ios::binary);
    std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, "RESET") << strsignal(number);
    std::remove(path.c_str());
  }
}

TEST(TemporaryFiles, HeldUntilReleasedAndRemovedTogether) {
  std::string base = testing::TempDir() + "held_" + std::to_string(getpid()) + "_";
  std::vector<std::string> paths;
  for (int i = 0; i < platform::kHeldFiles; ++i) {
    paths.push_back(base + std::to_string(i));
    std::ofstream(paths.back()) << "x";
    EXPECT_TRUE(platform::hold_temporary_file(paths.back()));
  }
  std::string one_more = base + "more";
  EXPECT_FALSE(platform::hold_temporary_file(one_more)) << "the table is full";
  EXPECT_FALSE(platform::hold_temporary_file(std::string(PATH_MAX, 'x'))) << "too long to hold";
  platform::release_temporary_file(paths[0]);
  platform::remove_temporary_files();
  EXPECT_EQ(access(paths[0].c_str(), F_OK), 0) << "released: not the program's to remove";
  for (int i = 1; i < platform::kHeldFiles; ++i) EXPECT_NE(access(paths[i].c_str(), F_OK), 0) << paths[i];
  EXPECT_TRUE(platform::hold_temporary_file(one_more)) << "room again";
  platform::release_temporary_file(one_more);
  std::remove(paths[0].c_str());
}

}  // namespace
