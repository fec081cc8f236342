// The host's signals. SIGINT, SIGQUIT, SIGTERM, SIGHUP and SIGPIPE (standard
// output into a closed pipe) only set a flag; the keyboard wait and
// the work check act on it by throwing HostSignal, so the program leaves
// through the host's one exit path and the terminal is restored there. A
// second signal, or a first one not acted on within two seconds, restores
// the terminal from inside the handler (async-signal-safe: the saved
// terminal modes and the reset sequences), removes the temporary files held
// here and ends the process.
// SIGABRT, SIGSEGV, SIGBUS and SIGFPE restore the terminal the same way and
// then end the process by the signal's default action (core dump included).
// SIGWINCH only marks that the terminal's size changed.
#pragma once

#include <termios.h>

#include <string>

namespace platform {

// Thrown where a pending signal is acted on.
struct HostSignal {
  int number;
};

// The exit status for a run ended by a signal: 128 + its number.
constexpr int signal_status(int number) { return 128 + number; }

void install_signal_handlers();
// Puts back the handlers that were there before.
void remove_signal_handlers();

// What the handler restores the terminal with when it must do so itself:
// the modes to set on fd and the bytes to write to it (reset attributes,
// show the cursor, leave the alternate screen). fd -1 forgets them.
void set_emergency_restore(int fd, const termios& modes, const std::string& reset_sequence);
void clear_emergency_restore();

// Throws HostSignal when one of the stop signals arrived.
void act_on_signal();
// Whether a stop signal arrived (acted on or not).
bool stop_requested();
// True once after each change of the terminal's size.
bool take_resize();

// Readable after every signal handled here; for poll() in blocking waits.
int signal_wake_fd();
// Empties the wake descriptor.
void drain_signal_wake();

// The files the program made for itself, removed on every way out: by
// remove_temporary_files at the host's exit, by the handler when it ends
// the process. Host paths of up to PATH_MAX bytes, kHeldFiles at a time;
// false when the path cannot be held.
constexpr int kHeldFiles = 16;
bool hold_temporary_file(const std::string& host_path);
// The file is no longer the program's to remove (deleted, renamed, kept).
void release_temporary_file(const std::string& host_path);
void remove_temporary_files();

}  // namespace platform
