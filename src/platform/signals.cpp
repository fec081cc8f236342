#include "platform/signals.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// SIGPIPE comes from standard output into a pipe whose reader has gone;
// every later write raises it again, so a repeat of it is not a second
// signal.
constexpr std::array<int, 5> kStopSignals = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE};
// A fault or an abort cannot be left to the program: the handler gives the
// terminal back and lets the signal end the process as it would have.
constexpr std::array<int, 4> kFatalSignals = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE};
// A first stop signal the program does not act on within this many seconds
// (stuck in work that never checks) ends it as a second signal would.
constexpr unsigned kGraceSeconds = 2;

// The only true globals of the program: what the handlers share with it.
volatile sig_atomic_t pending_signal = 0;
volatile sig_atomic_t resized = 0;
int wake_pipe[2] = {-1, -1};

struct EmergencyRestore {
  volatile sig_atomic_t ready = 0;
  int fd = -1;
  termios modes{};
  char reset[256] = {};
  size_t reset_length = 0;
};
EmergencyRestore emergency;

// A path is written while its slot is free and marked held last, so the
// handler only ever reads whole paths. The marks lie together: looking for
// a held path reads one page, not one for each slot.
struct HeldFiles {
  std::array<volatile sig_atomic_t, kHeldFiles> held{};
  std::array<std::array<char, PATH_MAX>, kHeldFiles> paths{};
};
HeldFiles held_files;

struct SavedAction {
  int number;
  struct sigaction action;
};
std::array<SavedAction, kStopSignals.size() + kFatalSignals.size() + 2> saved_actions;
bool installed = false;

void wake() {
  if (wake_pipe[1] < 0) return;
  char byte = 0;
  ssize_t ignored = write(wake_pipe[1], &byte, 1);  // a full pipe already wakes
  (void)ignored;
}

void restore_terminal_now() {
  if (emergency.ready && emergency.fd >= 0) {
    tcsetattr(emergency.fd, TCSANOW, &emergency.modes);
    ssize_t ignored = write(emergency.fd, emergency.reset, emergency.reset_length);
    (void)ignored;
  }
}

void unlink_held_files() {
  for (int i = 0; i < kHeldFiles; ++i) {
    if (held_files.held[i]) unlink(held_files.paths[i].data());
  }
}

[[noreturn]] void restore_and_exit(int number) {
  restore_terminal_now();
  unlink_held_files();
  _exit(signal_status(number));
}

// The signal stays blocked while this runs, so the raised one is taken
// with the default action (a core dump, a crash report) once it returns;
// a fault raises its signal again on the same instruction anyway.
void on_fatal_signal(int number) {
  restore_terminal_now();
  signal(number, SIG_DFL);
  raise(number);
}

void on_stop_signal(int number) {
  if (pending_signal != 0 && number == SIGPIPE) return;
  if (pending_signal != 0) restore_and_exit(pending_signal);
  int saved_errno = errno;
  pending_signal = number;
  alarm(kGraceSeconds);
  wake();
  errno = saved_errno;
}

void on_alarm(int) {
  if (pending_signal != 0) restore_and_exit(pending_signal);
}

void on_resize(int) {
  int saved_errno = errno;
  resized = 1;
  wake();
  errno = saved_errno;
}

void make_wake_pipe() {
  if (wake_pipe[0] >= 0) return;
  if (pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) wake_pipe[0] = wake_pipe[1] = -1;
}

}  // namespace

void install_signal_handlers() {
  if (installed) return;
  make_wake_pipe();
  pending_signal = 0;
  resized = 0;
  size_t i = 0;
  auto install = [&](int number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    saved_actions[i].number = number;
    sigaction(number, &action, &saved_actions[i].action);
    ++i;
  };
  for (int number : kStopSignals) install(number, on_stop_signal);
  for (int number : kFatalSignals) install(number, on_fatal_signal);
  install(SIGALRM, on_alarm);
  install(SIGWINCH, on_resize);
  installed = true;
}

void remove_signal_handlers() {
  if (!installed) return;
  alarm(0);
  for (const SavedAction& saved : saved_actions) sigaction(saved.number, &saved.action, nullptr);
  installed = false;
}

void set_emergency_restore(int fd, const termios& modes, const std::string& reset_sequence) {
  emergency.ready = 0;
  emergency.fd = fd;
  emergency.modes = modes;
  emergency.reset_length = std::min(reset_sequence.size(), sizeof emergency.reset);
  std::memcpy(emergency.reset, reset_sequence.data(), emergency.reset_length);
  emergency.ready = fd >= 0;
}

void clear_emergency_restore() {
  emergency.ready = 0;
  emergency.fd = -1;
}

void act_on_signal() {
  if (pending_signal == 0) return;
  // Acted on: the grace timer is off. The flag stays, so a further signal
  // during the orderly exit ends the process at once.
  alarm(0);
  throw HostSignal{pending_signal};
}

bool stop_requested() { return pending_signal != 0; }

bool take_resize() {
  if (!resized) return false;
  resized = 0;
  return true;
}

int signal_wake_fd() { return wake_pipe[0]; }

void drain_signal_wake() {
  if (wake_pipe[0] < 0) return;
  char buffer[64];
  while (read(wake_pipe[0], buffer, sizeof buffer) > 0) {
  }
}

bool hold_temporary_file(const std::string& host_path) {
  if (host_path.empty() || host_path.size() >= PATH_MAX) return false;
  for (int i = 0; i < kHeldFiles; ++i) {
    if (held_files.held[i]) continue;
    std::memcpy(held_files.paths[i].data(), host_path.c_str(), host_path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the path before the mark
    held_files.held[i] = 1;
    return true;
  }
  return false;
}

void release_temporary_file(const std::string& host_path) {
  for (int i = 0; i < kHeldFiles; ++i) {
    if (held_files.held[i] && host_path == held_files.paths[i].data()) held_files.held[i] = 0;
  }
}

void remove_temporary_files() {
  for (int i = 0; i < kHeldFiles; ++i) {
    if (!held_files.held[i]) continue;
    unlink(held_files.paths[i].data());
    held_files.held[i] = 0;
  }
}

}  // namespace platform
