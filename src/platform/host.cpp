/*
 * Runs one program on a simulated PC and turns the way it returns or throws into an exit status
 * and an optional message. Settings and drives are checked first, so a refusal returns before any
 * signal handler, terminal or machine exists. run_on_host then connects the machine to the
 * terminal, calls the program through run_guarded and takes the connections apart in a fixed
 * order. Program exits, stop signals, batch ends and used-up key scripts arrive as exceptions, so
 * code between the program and run_guarded must let them pass.
 */
#include "platform/host.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/batch_mode.h"
#include "platform/key_script.h"
#include "platform/large_memory.h"
#include "platform/machine.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace platform {
namespace {

enum class Display { Terminal, Monochrome, None };

struct HostSettings {
  Display display = Display::Terminal;
  bool no_colour = false;
  bool key_script = false;  // QUORLIN_KEYS is set
  // Moved into the keyboard before the program starts; later code must ask key_script whether a
  // script was given. An empty script file leaves this empty with key_script true.
  std::vector<BiosKey> keys;
};

// Unset and empty look the same to callers, so QUORLIN_DISPLAY="" picks the default and
// NO_COLOR="" keeps colour.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void report(const std::string& message) { std::fprintf(stderr, "quorlin: %s\n", message.c_str()); }

// The settings, or nothing with error saying why they are refused.
std::optional<HostSettings> read_settings(std::string& error) {
  HostSettings settings;
  std::string display = environment("QUORLIN_DISPLAY");
  if (display == "none") {
    settings.display = Display::None;
  } else if (display == "mono") {
    settings.display = Display::Monochrome;
  } else if (!display.empty() && display != "colour" && display != "color") {
    error = "QUORLIN_DISPLAY must be none, mono or colour, not \"" + display + "\"";
    return std::nullopt;
  }
  settings.no_colour = !environment("NO_COLOR").empty();

  std::string key_file = environment("QUORLIN_KEYS");
  if (!key_file.empty()) {
    auto keys = load_key_script(key_file, KeyScriptLimits{}, error);
    if (!keys) return std::nullopt;
    settings.keys = std::move(*keys);
    settings.key_script = true;
  }
  return settings;
}

// Why a DOS that starts on no drive is refused: DOS would start in the root
// of a drive instead, and scan what the user did not ask for.
std::string unmapped_folder_message() {
  // The error_code overload gives an empty path on failure instead of throwing; no handler of
  // run_guarded is active here.
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).string();
  std::string mapped;
  for (const auto& [letter, host_dir] : Dos::drives_from_environment()) {
    mapped += std::string(mapped.empty() ? "" : ", ") + "QUORLIN_DRIVE_" + letter + "=" + host_dir;
  }
  return "the working folder " + folder + " lies on no drive (" + mapped +
         "): start in a folder on one, or map a drive that holds it with QUORLIN_DRIVE_<letter>";
}

struct Outcome {
  int status = 0;
  std::string message;  // reported after the last screen
};

// A batch run ends well only by finishing its work; a screen that ends it
// otherwise (an exit, a wait for a key) fails it with its message.
Outcome run_guarded(const std::function<void()>& program, const HostSettings& settings, const Video& video) {
  try {
    program();
    return {};
  } catch (const BatchEnd& end) {
    return {end.status, end.message};
  } catch (const ProgramExit& exit) {
    // In a batch run even end_program(0) is a failure. The message is read from video memory, so
    // the machine must still be alive here.
    if (batch_run()) return {kStatusBatchFailure, batch_screen_message(video)};
    return {exit.status, ""};
  } catch (const KeyScriptEnded&) {
    if (batch_run()) return {kStatusBatchFailure, batch_screen_message(video)};
    if (!settings.key_script) {
      return {kStatusKeyScriptEnded,
              "the program waited for a key: a run without a terminal (QUORLIN_DISPLAY=none) that waits for keys "
              "needs a key script (QUORLIN_KEYS=FILE)"};
    }
    return {kStatusKeyScriptEnded, "the key script ended while the program waited for a key"};
  } catch (const HostSignal& signal) {
    return {signal_status(signal.number),
            std::string("stopped by signal ") + std::to_string(signal.number) + " (" + strsignal(signal.number) + ")"};
  } catch (const std::exception& failure) {
    return {kStatusHostFailure, std::string("stopped by an internal failure: ") + failure.what()};
  } catch (...) {
    return {kStatusHostFailure, "stopped by an internal failure of unknown kind"};
  }
}

Adapter adapter_for(const HostSettings& settings, const Terminal* terminal) {
  if (settings.display == Display::Monochrome || settings.no_colour) return Adapter::Monochrome;
  // A terminal with 7 colours gets the monochrome adapter, one with 8 gets colour. Without a
  // terminal there is no count to ask, and colour is the default.
  if (terminal != nullptr && terminal->colour_count() < 8) return Adapter::Monochrome;
  return Adapter::Colour;
}

}  // namespace

int run_on_host(const std::function<void()>& program) {
  std::string error;
  std::optional<HostSettings> settings = read_settings(error);
  if (!settings) {
    report(error);
    return kStatusRefused;
  }
  Dos dos = Dos::from_environment();
  if (!dos.started_on_a_drive()) {
    report(unmapped_folder_message());
    return kStatusRefused;
  }
  // A batch run needs no terminal and reads no keys.
  if (batch_run()) {
    // This replaces "mono" too, so in a batch run only NO_COLOR can still choose the monochrome
    // adapter.
    settings->display = Display::None;
    settings->keys.clear();
  }
  keep_freed_memory();
  // Before the terminal opens, so that ncurses leaves these signals to us.
  install_signal_handlers();
  std::unique_ptr<Terminal> terminal;
  if (settings->display != Display::None) {
    terminal = Terminal::open(error);
    if (!terminal) {
      // The handlers went in before the terminal was tried, so this early return has to take them
      // out itself.
      remove_signal_handlers();
      report(error + " (QUORLIN_DISPLAY=none runs without a terminal)");
      return kStatusHostFailure;
    }
  }

  auto owned =
      std::make_unique<Machine>(adapter_for(*settings, terminal.get()),
                                isatty(STDOUT_FILENO) && !batch_run() ? Console::Mode::Screen : Console::Mode::Host);
  // Handing owned to the scope below moves only the ownership, so this reference stays valid until
  // the function returns.
  Machine& pc = *owned;
  pc.printer = Printer::from_environment();
  pc.dos = std::move(dos);
  pc.keyboard.set_script(std::move(settings->keys));
  Terminal* shown = terminal.get();
  if (shown != nullptr) {
    shown->show(pc.video);
    pc.keyboard.set_host_wait([shown](Keyboard& keyboard) { return shown->wait_for_keys(keyboard); });
  }
  pc.check.set_action([shown] {
    // Never throw while an exit is already unwinding.
    if (std::uncaught_exceptions() > 0) return;
    // The signal comes before the drawing: when it ends the run by throwing, no refresh is spent
    // on it.
    act_on_signal();
    if (shown != nullptr) shown->refresh_if_due();
  });

  MachineScope scope(std::move(owned));
  Outcome outcome = run_guarded(program, *settings, pc.video);
  remove_temporary_files();

  // Both callbacks hold the bare terminal pointer, and the check can throw HostSignal, which
  // nothing catches from here on. They are detached before the flush and before the terminal
  // closes.
  pc.check.set_action(nullptr);
  pc.keyboard.set_host_wait(nullptr);
  pc.console.flush();
  std::string last_screen = screen_text(pc.video);
  if (terminal) {
    terminal->close(last_screen);
  } else if (!batch_run()) {
    std::fputs(last_screen.c_str(), stderr);
  }
  remove_signal_handlers();
  if (!outcome.message.empty()) report(outcome.message);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    report(std::string("cannot write standard output: ") + std::strerror(errno));
    // A failed write only replaces success; a run stopped by SIGINT still returns 130.
    if (outcome.status == 0) outcome.status = kStatusHostFailure;
  }
  std::fflush(stderr);
  return outcome.status;
}

}  // namespace platform
