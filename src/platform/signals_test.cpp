#include "platform/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>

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

}  // namespace
