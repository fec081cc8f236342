// The host entry point. It builds the machine from the environment, runs
// the program on it, and is the program's one way out: whatever ends the
// run, the temporary files still held are removed, the terminal is
// restored, the last screen is printed, the streams are flushed and the
// status returned for main to return. While it runs, the machine's work
// check acts on stop signals and draws the terminal when it is due.
//
// Environment:
//   QUORLIN_DISPLAY  "none": no terminal, the screen lives in memory and is
//                    written to standard error at exit; "mono": the
//                    monochrome adapter. Unset, "colour" or "color": the
//                    terminal on /dev/tty, colour when it shows at least 8
//                    colours. Anything else is refused.
//   NO_COLOR         set and not empty: the monochrome adapter.
//   QUORLIN_KEYS     a key script typed before any key of the terminal.
//   QUORLIN_PRINTER, QUORLIN_DRIVE_<letter>: the printer and the drives.
//
// Refused before the program starts, besides settings that cannot be read:
// a working directory on no mapped drive.
//
// A batch run (batch_mode.h) opens no terminal, reads no key script and
// writes standard output itself; it ends with 0 only when its work is done,
// 1 with the message of the screen that ended it otherwise, 2 when it
// refuses its settings.
//
// Exit status: the program's own (0 for all of its exits); 2 when the
// settings are refused before the program starts, or when a headless run
// waits for a key that no key script (used up, or none given) can give;
// 1 when the host fails (no terminal, a terminal that cannot move the
// cursor, an internal error); 128 + N after signal N.
#pragma once

#include <functional>

namespace platform {

constexpr int kStatusHostFailure = 1;
constexpr int kStatusRefused = 2;
constexpr int kStatusKeyScriptEnded = 2;

int run_on_host(const std::function<void()>& program);

}  // namespace platform
