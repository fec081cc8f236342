/*
 * Tests run_on_host from outside: a test sets environment variables, passes a small program as a
 * lambda, and checks the returned status, the text on standard error and, where it matters, the
 * files left behind. The HostRun fixture clears the variables, selects the headless display and
 * makes a scratch folder; its run method points descriptor 2 at a file there for the length of one
 * call. The programs reach the simulated PC through machine(), which is used only while
 * run_on_host is running them. Cases that end the whole process use EXPECT_EXIT, so a child
 * process dies in place of the test.
 */
#include "platform/host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/batch_mode.h"
#include "platform/machine.h"

namespace {

using platform::machine;

// The fixture saves, clears and restores exactly these. A variable that a test sets but that is
// absent here would leak into the tests after it.
constexpr const char* kVariables[] = {"QUORLIN_DISPLAY", "QUORLIN_KEYS",    "NO_COLOR",
                                      "QUORLIN_PRINTER", "QUORLIN_DRIVE_C", "QUORLIN_DRIVE_D"};

// A headless host run: the environment set per test and put back after,
// standard error caught in a file.
class HostRun : public ::testing::Test {
 protected:
  HostRun() {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      // Only variables that were set are stored, so the destructor can tell an unset variable from
      // an empty one.
      if (value) saved_[name] = value;
      unsetenv(name);
    }
    setenv("QUORLIN_DISPLAY", "none", 1);
    // The process number keeps test programs running side by side apart. Tests within one process
    // share the path, so each has to leave the folder deleted for the next.
    dir_ = testing::TempDir() + "host_test_" + std::to_string(getpid());
    mkdir(dir_.c_str(), 0700);
  }
  ~HostRun() override {
    // Everything is unset first, so a variable that only the test had set does not survive the
    // restore below.
    for (const char* name : kVariables) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    // rmdir succeeds only on an empty folder, so the files go first.
    remove_left_files();
    rmdir(dir_.c_str());
  }

  const std::string& dir() const { return dir_; }
  std::string key_file() const { return dir_ + "/keys.txt"; }
  // Drive C: is the test's own folder; the run starts on D:, which holds
  // the working folder.
  void map_drive_c() {
    char folder[4096];
    // A fatal assertion returns from this helper only, and needs it to return void; the calling
    // test goes on.
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    setenv("QUORLIN_DRIVE_C", dir_.c_str(), 1);
    setenv("QUORLIN_DRIVE_D", folder, 1);
  }
  // The names in the test's folder other than its key and error files.
  std::string names_left() const {
    std::string names;
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      if (name != "keys.txt" && name != "stderr.txt") found.push_back(name);
    }
    // Directory iteration has no defined order; sorting lets tests compare with a fixed string
    // such as "KEPT.DAT OUT.TXT".
    std::sort(found.begin(), found.end());
    for (const std::string& name : found) names += (names.empty() ? "" : " ") + name;
    return names;
  }
  std::string read(const std::string& name) const {
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void write(const std::string& name, const std::string& bytes) const {
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before a program runs.
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  void remove_left_files() const {
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) std::filesystem::remove(entry.path());
  }
  std::string stderr_file() const { return dir_ + "/stderr.txt"; }

  // An empty script still creates the file and sets the variable, which differs from giving no
  // script. The setting holds for every later run in the same test.
  void use_key_script(const std::string& script) {
    std::ofstream(key_file(), std::ios::binary) << script;
    setenv("QUORLIN_KEYS", key_file().c_str(), 1);
  }

  // Runs the program through the host and returns its status; errors_
  // holds what it wrote to standard error.
  int run(const std::function<void()>& program) {
    // Text still buffered from before belongs to the real standard error, so it is flushed before
    // the descriptor changes.
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    // O_TRUNC empties the file on each call, so errors_ describes the latest run alone.
    int file = open(stderr_file().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The swap is made on the descriptor, so it catches whatever writes to standard error, through
    // stdio or not.
    dup2(file, STDERR_FILENO);
    close(file);
    int status = platform::run_on_host(program);
    // Flushed while descriptor 2 still points at the file; later, the text would miss the capture.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::ifstream in(stderr_file(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    errors_ = text.str();
    return status;
  }

  static void show(int row, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
      // Cells are numbered row by row, so row 2, column 1 is 2 * kColumns + 1, and text longer
      // than its row runs into the next. The cast to uint8_t keeps bytes such as 0xC9 from turning
      // negative where char is signed.
      machine().video.store(row * platform::kColumns + static_cast<int>(i), static_cast<uint8_t>(text[i]), 7);
    }
  }

  std::string errors_;

 private:
  std::map<std::string, std::string> saved_;
  std::string dir_;
};

TEST_F(HostRun, UnknownKeyNameStopsBeforeTheProgramStarts) {
  use_key_script("ab<Enter>\ncd<Foo>e");
  bool started = false;
  EXPECT_EQ(run([&] { started = true; }), platform::kStatusRefused);
  EXPECT_FALSE(started);
  EXPECT_NE(errors_.find("<Foo>"), std::string::npos) << errors_;
  // Counting from 1, the second line "cd<Foo>e" has its "<" in column 3, so the position names the
  // start of the bad key.
  EXPECT_NE(errors_.find("line 2, column 3"), std::string::npos) << errors_;
}

TEST_F(HostRun, UnreadableKeyScriptOrDisplayIsRefused) {
  setenv("QUORLIN_KEYS", "/nonexistent/keys.txt", 1);
  EXPECT_EQ(run([] {}), platform::kStatusRefused);
  EXPECT_NE(errors_.find("/nonexistent/keys.txt"), std::string::npos) << errors_;
  EXPECT_NE(errors_.find("No such file or directory"), std::string::npos) << errors_;
  // Opens, but cannot be read.
  setenv("QUORLIN_KEYS", "/", 1);
  EXPECT_EQ(run([] {}), platform::kStatusRefused);
  EXPECT_NE(errors_.find("cannot read the key script \"/\""), std::string::npos) << errors_;
  unsetenv("QUORLIN_KEYS");
  setenv("QUORLIN_DISPLAY", "vga", 1);
  EXPECT_EQ(run([] {}), platform::kStatusRefused);
  EXPECT_NE(errors_.find("\"vga\""), std::string::npos) << errors_;
}

TEST_F(HostRun, KeyScriptThatNeverEndsIsRefusedBeforeTheProgramStarts) {
  std::string fifo = key_file() + ".fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string said;
  };
  // /dev/zero delivers bytes without end and meets the size limit. Nothing writes to the FIFO, so
  // it meets the time limit, and that case takes about 3 seconds.
  const Case cases[] = {{"/dev/zero", "is larger than 16 MB"}, {fifo, "did not end within 3 seconds"}};
  for (const Case& c : cases) {
    setenv("QUORLIN_KEYS", c.path.c_str(), 1);
    bool started = false;
    EXPECT_EQ(run([&] { started = true; }), platform::kStatusRefused) << c.path;
    EXPECT_FALSE(started);
    EXPECT_EQ(errors_, "quorlin: the key script \"" + c.path + "\" (QUORLIN_KEYS) " + c.said + "\n");
  }
  std::remove(fifo.c_str());
}

TEST_F(HostRun, EmptyKeyScriptRunsTheProgram) {
  // The script holds no keys, but the program never waits for one, so having none left is no
  // error.
  use_key_script("");
  bool started = false;
  EXPECT_EQ(run([&] {
              started = true;
              platform::end_program(0);
            }),
            0);
  EXPECT_TRUE(started);
  EXPECT_EQ(errors_, "");
}

TEST_F(HostRun, HeadlessExitWritesTheLastScreenToStandardError) {
  int status = run([] {
    show(0, "  FIRST ROW   ");
    show(2, "\xC9\xCD\xBB");  // a box corner, as UTF-8 on the way out
    platform::end_program(0);
  });
  EXPECT_EQ(status, 0);
  // Blanks at the end of a row are dropped and those at its start kept. The unused row 1 becomes
  // an empty line, and nothing is written for the unused rows below row 2.
  EXPECT_EQ(errors_, "  FIRST ROW\n\n╔═╗\n");
}

TEST_F(HostRun, KeyScriptThatRunsOutStopsWithStatus2) {
  use_key_script("x<Enter>");
  int status = run([] {
    // The loop has no exit of its own. "x" goes to row 0, Enter arrives as character 13 and shows
    // as "E" on row 1, and the third wait throws KeyScriptEnded.
    for (int row = 0;; ++row) {
      machine().keyboard.wait();
      platform::BiosKey key = machine().keyboard.take();
      show(row, std::string(1, static_cast<char>(key.character == 13 ? 'E' : key.character)));
    }
  });
  EXPECT_EQ(status, platform::kStatusKeyScriptEnded);
  EXPECT_EQ(errors_, "x\nE\nquorlin: the key script ended while the program waited for a key\n");
}

TEST_F(HostRun, HeadlessRunWithoutKeyScriptSaysItNeedsOneWhenItWaits) {
  int status = run([] {
    show(0, "WAITING");
    machine().keyboard.wait();
  });
  // The status is the same as for a script that ran out; only the message tells the two apart.
  EXPECT_EQ(status, platform::kStatusKeyScriptEnded);
  EXPECT_EQ(errors_,
            "WAITING\nquorlin: the program waited for a key: a run without a terminal (QUORLIN_DISPLAY=none) that "
            "waits for keys needs a key script (QUORLIN_KEYS=FILE)\n");
}

TEST_F(HostRun, WorkingFolderOnNoDriveIsRefused) {
  char folder[4096];
  ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
  setenv("QUORLIN_DRIVE_C", dir().c_str(), 1);
  // This folder is never created. For the refusal it is enough that neither mapping holds the
  // working folder.
  setenv("QUORLIN_DRIVE_D", (dir() + "/d").c_str(), 1);
  bool started = false;
  EXPECT_EQ(run([&] { started = true; }), platform::kStatusRefused);
  EXPECT_FALSE(started);
  EXPECT_EQ(errors_, "quorlin: the working folder " + std::string(folder) +
                         " lies on no drive (QUORLIN_DRIVE_C=" + dir() + ", QUORLIN_DRIVE_D=" + dir() +
                         "/d): start in a folder on one, or map a drive that holds it with QUORLIN_DRIVE_<letter>\n");
  // A drive that holds the working folder lets the program start.
  setenv("QUORLIN_DRIVE_D", folder, 1);
  EXPECT_EQ(run([&] {
              started = true;
              platform::end_program(0);
            }),
            0);
  EXPECT_TRUE(started);
}

TEST_F(HostRun, StopSignalEndsTheRunAtTheNextCheck) {
  for (int number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
    bool went_on = false;
    int status = run([&] {
      show(0, "WORKING");
      // raise returns once the handler has run, so the signal is already noted when check is
      // called and the throw comes from there.
      std::raise(number);
      machine().check();
      went_on = true;
    });
    EXPECT_EQ(status, 128 + number);
    EXPECT_FALSE(went_on);
    std::string said = "WORKING\nquorlin: stopped by signal " + std::to_string(number) + " (";
    // rfind with position 0 tests for a prefix. The signal's description after the bracket comes
    // from the system, so it is not compared.
    EXPECT_EQ(errors_.rfind(said, 0), 0u) << errors_;
  }
}

TEST_F(HostRun, SecondSignalEndsTheProcessAtOnce) {
  // Work that never checks: the second signal does not wait for it.
  EXPECT_EXIT(run([] {
                std::raise(SIGTERM);
                std::raise(SIGTERM);
                // Reached only if the second signal was merely noted. The child would then die of
                // SIGABRT instead of exiting with a code, and the test would fail.
                std::abort();
              }),
              ::testing::ExitedWithCode(128 + SIGTERM), "");
}

TEST_F(HostRun, ClosedOutputPipeEndsTheRunInOrder) {
  // Every write into the closed pipe raises SIGPIPE again; the run still
  // leaves through the exit path.
  int status = run([] {
    // A repeated SIGPIPE must not end the process as a repeated SIGTERM does: both raises return
    // here, and the status comes from the check.
    std::raise(SIGPIPE);
    std::raise(SIGPIPE);
    machine().check();
  });
  EXPECT_EQ(status, 128 + SIGPIPE);
}

TEST_F(HostRun, LongScreenWorkRunsTheCheck) {
  bool went_on = false;
  int status = run([&] {
    std::raise(SIGINT);
    // The program never calls check itself, so the run can only stop if teletype does so somewhere
    // in these 10000 characters.
    for (int i = 0; i < 10000; ++i) machine().video.teletype('.');
    went_on = true;
  });
  EXPECT_EQ(status, 128 + SIGINT);
  EXPECT_FALSE(went_on);
}

TEST_F(HostRun, UncaughtFailureNamesWhatFailed) {
  int status = run([] { throw std::runtime_error("the scan table is gone"); });
  EXPECT_EQ(status, platform::kStatusHostFailure);
  EXPECT_NE(errors_.find("the scan table is gone"), std::string::npos) << errors_;
}

TEST_F(HostRun, EnvironmentChoosesAdapterAndPrinter) {
  struct Case {
    const char* no_color;
    platform::Adapter adapter;
  };
  const Case cases[] = {
      {nullptr, platform::Adapter::Colour}, {"", platform::Adapter::Colour}, {"1", platform::Adapter::Monochrome}};
  setenv("QUORLIN_PRINTER", "/tmp/quorlin-printer", 1);
  for (const Case& c : cases) {
    if (c.no_color)
      setenv("NO_COLOR", c.no_color, 1);
    else
      unsetenv("NO_COLOR");
    // Stays empty if the program never runs, and then equals neither adapter, so a skipped program
    // cannot pass.
    std::optional<platform::Adapter> adapter;
    std::string printer;
    EXPECT_EQ(run([&] {
                adapter = machine().video.adapter();
                printer = machine().printer.target();
                platform::end_program(0);
              }),
              0);
    EXPECT_EQ(adapter, c.adapter) << "NO_COLOR=" << (c.no_color ? c.no_color : "(unset)");
    EXPECT_EQ(printer, "/tmp/quorlin-printer");
  }
}

// Every way out of a run removes the temporary files it made and did not
// keep, and leaves an output file that was not closed complete unwritten.
TEST_F(HostRun, TemporaryFilesAndUnfinishedOutputAreGoneOnEveryWayOut) {
  map_drive_c();
  struct Case {
    const char* what;
    std::function<void()> end;
  };
  const Case cases[] = {
      {"the program's end", [] { platform::end_program(0); }},
      {"a stop signal",
       [] {
         std::raise(SIGINT);
         machine().check();
       }},
      {"a failure", [] { throw std::runtime_error("gone"); }},
  };
  for (const Case& c : cases) {
    // Written anew for each case, because remove_left_files empties the folder at the end of the
    // loop.
    write("OUT.TXT", "the report before");
    run([&] {
      platform::Dos& dos = machine().dos;
      // The writer is destroyed at the end of this statement. Closing a temporary file does not
      // keep it; only keep_file does, as for KEPT.DAT.
      dos.create_new("C:\\QZT10000.DAT", platform::Translation::Text)->write("list");
      EXPECT_TRUE(dos.create_new("C:\\KEPT.DAT", platform::Translation::Text));
      dos.keep_file("C:\\KEPT.DAT");
      EXPECT_TRUE(dos.create_new("C:\\qzt00009.219", platform::Translation::Binary));
      // report is still open when c.end() throws, so unwinding destroys it unfinished and "half a
      // report" has to be discarded.
      auto report = dos.open_write("C:\\OUT.TXT", platform::WriteMode::Create, platform::Translation::Text);
      report->write("half a report");
      c.end();
    });
    // QZT10000.DAT and the lower-case qzt00009.219 are gone, while the kept file and the earlier
    // output remain.
    EXPECT_EQ(names_left(), "KEPT.DAT OUT.TXT") << c.what;
    // An unfinished output never replaces the file the name held.
    EXPECT_EQ(read("OUT.TXT"), "the report before") << c.what;
    remove_left_files();
  }
}

TEST_F(HostRun, HandlerRemovesTemporaryFilesWhenItEndsTheProcess) {
  map_drive_c();
  struct Case {
    const char* what;
    void (*stop)();
  };
  const Case cases[] = {
      {"a second signal",
       [] {
         std::raise(SIGHUP);
         std::raise(SIGHUP);
       }},
      {"the grace alarm",
       [] {
         // The first SIGTERM is only noted. pause returns after every handled signal, hence the
         // loop; the alarm then ends the process with SIGTERM's status, 143, not its own.
         std::raise(SIGTERM);
         for (;;) pause();  // never checks
       }},
  };
  for (const Case& c : cases) {
    write("OUT.TXT", "the report before");
    // The child ends inside a signal handler, where no destructor of the program runs, so the
    // handler itself has to clear the files. Parent and child use the same folder, which lets the
    // parent look at what is left.
    EXPECT_EXIT(run([&] {
                  platform::Dos& dos = machine().dos;
                  dos.create_new("C:\\QZT10000.DAT", platform::Translation::Text)->write("list");
                  auto report = dos.open_write("C:\\OUT.TXT", platform::WriteMode::Create, platform::Translation::Text);
                  report->write("half a report");
                  c.stop();
                  std::abort();
                }),
                ::testing::ExitedWithCode(128 + (std::string(c.what) == "a second signal" ? SIGHUP : SIGTERM)), "")
        << c.what;
    EXPECT_EQ(names_left(), "OUT.TXT") << c.what;
    EXPECT_EQ(read("OUT.TXT"), "the report before") << c.what;
    remove_left_files();
  }
}

// The print command is in a process group of its own, so the terminal's
// Ctrl-C does not reach it; a stopped run does not wait for it.
TEST_F(HostRun, StoppedRunDoesNotWaitForThePrintCommand) {
  // Ten seconds against the limit of one below makes waiting for the command plain to see.
  setenv("QUORLIN_PRINTER", "|sleep 10", 1);
  std::chrono::steady_clock::duration closing{};
  int status = run([&] {
    auto job = machine().dos.open_write("PRN", platform::WriteMode::Create, platform::Translation::Text);
    ASSERT_TRUE(job);
    job->write("page\n");
    // The signal has to be pending before the job closes, since only a stopped run skips the wait.
    std::raise(SIGINT);
    auto start = std::chrono::steady_clock::now();
    // Destroying the writer closes the print job, the step being timed. The check comes after it,
    // so the time is recorded before the run is thrown out.
    job.reset();
    closing = std::chrono::steady_clock::now() - start;
    machine().check();
  });
  EXPECT_EQ(status, 128 + SIGINT);
  EXPECT_LT(closing, std::chrono::seconds(1));
}

}  // namespace

// A batch run ends well only by finishing; a screen that ends it, or waits
// for a key, fails it with the screen's message and nothing else on
// standard error.
TEST_F(HostRun, BatchRunEndsWithItsWorkOrFailsWithTheScreensMessage) {
  struct Case {
    const char* what;
    std::function<void()> program;
    int status;
    std::string errors;
  };
  // A program that simply returns is the one success, and even its screen is not written. In the
  // second case the box row is passed over and row 10 loses its outer blanks. In the third, two
  // rows form one message, with the "quorlin: " prefix on the first line only.
  const std::vector<Case> cases = {
      {"finished", [] { show(10, "done"); }, 0, ""},
      {"a screen ended it",
       [] {
         show(3, "\xC9\xCD\xCD\xBB");  // box lines alone are no message
         show(10, "   Cannot open C:\\A.C   ");
         platform::end_program(0);
       },
       1, "quorlin: Cannot open C:\\A.C\n"},
      {"it waited for a key",
       [] {
         show(10, "ERROR --- Unmatched double quotation mark");
         show(11, "File:  C:\\A.C   Line number:  3");
         machine().keyboard.wait();
       },
       1, "quorlin: ERROR --- Unmatched double quotation mark\nFile:  C:\\A.C   Line number:  3\n"},
      {"refused", [] { platform::end_batch_run(platform::kStatusBatchRefused, "no such folder"); }, 2,
       "quorlin: no such folder\n"},
  };
  // If this Enter reached the keyboard, the waiting case would go on and finish with 0 instead of
  // failing.
  use_key_script("<Enter>");  // a batch run reads no key script
  // The flag outlives a single run, so it is cleared after the loop or later tests would run as
  // batch runs. The loop uses only EXPECT checks, which do not return early and skip that.
  platform::set_batch_run(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.program), c.status);
    EXPECT_EQ(errors_, c.errors);
  }
  platform::set_batch_run(false);
}
