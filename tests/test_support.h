// The headless test harness: a fresh machine and screen state per test,
// scripted keys, screen rows and attributes to read, and runs that end in
// the program's exit handed back to the test.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/machine.h"

class HeadlessTest : public ::testing::Test {
 protected:
  HeadlessTest();
  ~HeadlessTest() override;

  platform::Machine& pc() { return *machine_; }
  void use_monochrome();
  // A fresh machine, and so a fresh screen, with the same adapter, console,
  // drives and printer.
  void use_fresh_machine();
  // Standard output goes through the teletype onto the screen, as when it
  // is the terminal, instead of being captured.
  void use_screen_console();

  // Types keys in the key-script notation ("ab<Enter><F10>"), paced as a
  // person types them: each enters the buffer when the program waits.
  void type_keys(std::string_view script);
  // Puts keys straight into the keyboard buffer (typed ahead).
  void press_now(std::string_view script);
  // Runs check the next time the program waits for a key with the script
  // used up, so a test can look at the screen in the middle of an entry;
  // check may type more keys. Checks run in the order they were queued.
  void when_keys_run_out(std::function<void()> check);

  // Row text as UTF-8, trailing blanks trimmed.
  std::string row(int r) const;
  // Columns [first, first + count) of a row as UTF-8, untrimmed.
  std::string text_at(int r, int first, int count) const;
  uint8_t attr(int r, int c) const;
  uint8_t ch(int r, int c) const;
  std::string screen() const;

  // A temporary directory tree for each test, removed after it, mapped as
  // drive C: (its folder c) and drive D: (its folder d); the run starts in
  // C:\ unless start_in says otherwise. DOS paths given to these helpers
  // name host files spelled exactly as given.
  const std::string& temp_root() const { return temp_root_; }
  // Makes the directory (and those above it) and starts the DOS there, as
  // if the program had been started in it: "C:\\WORK".
  void start_in(std::string_view dos_directory);
  std::string host_file_path(std::string_view dos_path) const;
  void make_host_directory(std::string_view dos_path);
  // Writes the bytes as a host file, making the directories on the way.
  void write_host_file(std::string_view dos_path, std::string_view bytes);
  // The bytes of a host file; empty when it does not exist.
  std::string read_host_file(std::string_view dos_path) const;
  bool host_file_exists(std::string_view dos_path) const;
  // Sets the modification time of a host file.
  void set_host_file_time(std::string_view dos_path, std::time_t time);
  // Attaches the printer to a file of the tree; printed() reads it back.
  void attach_printer_file();
  std::string printed() const;

  // Runs body until the program ends and returns the exit status; a body
  // that returns gives -1. A wait for a key the script does not hold fails
  // the test with the screen's text and gives -2.
  int run_to_exit(const std::function<void()>& body);

 private:
  std::unique_ptr<platform::Machine> fresh_machine(platform::Adapter adapter,
                                                   platform::Console::Mode console = platform::Console::Mode::Capture);
  // A fresh machine with the same drives and printer.
  void replace_machine(platform::Adapter adapter, platform::Console::Mode console);
  void install_key_checks();
  platform::Machine* machine_ = nullptr;
  std::unique_ptr<platform::MachineScope> scope_;
  std::string temp_root_;
  std::deque<std::function<void()>> key_checks_;
};

// A local date and time as the host keeps file times.
std::time_t local_time(int year, int month, int day, int hour, int minute);

// The text with every "\n" as CR LF, the way DOS files and the output
// streams end lines.
std::string crlf(std::string_view text);

// The row of a screen text (as screen_text gives it), for messages.
std::string trim_right(std::string text);
