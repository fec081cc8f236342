/*
 * Gives each test its own machine, with drives C: and D: mapped into a temporary directory, and
 * the means to feed it keys and read back results. The constructor sets up the machine, then the
 * directories, then the DOS, since start_in needs the first two. Scripted keys are parsed and
 * handed to the keyboard, whose host wait callback runs the queued checks, and run_to_exit turns
 * the way a run ends into a number. The machine is handed to scope_ while machine_ only points at
 * it, so replace_machine changes both together.
 */
#include "test_support.h"

#include <stdlib.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/key_script.h"

HeadlessTest::HeadlessTest() {
  auto m = fresh_machine(platform::Adapter::Colour);
  machine_ = m.get();
  scope_ = std::make_unique<platform::MachineScope>(std::move(m));
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorlin-test-XXXXXX";
  // mkdtemp writes the final name into pattern itself and returns null on failure, which leaves
  // temp_root_ empty.
  if (char* made = mkdtemp(pattern.data())) temp_root_ = made;
  if (temp_root_.empty()) ADD_FAILURE() << "could not make a temporary directory at " << pattern;
  std::filesystem::create_directories(temp_root_ + "/c");
  std::filesystem::create_directories(temp_root_ + "/d");
  start_in("C:\\");
  install_key_checks();
}

HeadlessTest::~HeadlessTest() {
  EXPECT_TRUE(key_checks_.empty()) << key_checks_.size()
                                   << " screen check(s) never ran: the program stopped waiting for keys";
  EXPECT_TRUE(pc().keyboard.script_used_up()) << "keys of the script were never read";
  // With an error code, remove_all does not throw a file system error out of the destructor.
  std::error_code ignored;
  if (!temp_root_.empty()) std::filesystem::remove_all(temp_root_, ignored);
}

void HeadlessTest::install_key_checks() {
  // The callback is set on one machine's keyboard, so replace_machine has to install it again. It
  // returns false when no check is queued and true after running one.
  pc().keyboard.set_host_wait([this](platform::Keyboard& keyboard) {
    if (key_checks_.empty()) return false;
    // The check leaves the queue before it runs, so it can itself queue another one, which then
    // waits for a later call.
    std::function<void()> check = std::move(key_checks_.front());
    key_checks_.pop_front();
    check();
    // Keys the check typed enter the buffer as the program waits for them.
    if (!keyboard.has_key() && !keyboard.script_used_up()) keyboard.wait();
    return true;
  });
}

void HeadlessTest::when_keys_run_out(std::function<void()> check) { key_checks_.push_back(std::move(check)); }

std::unique_ptr<platform::Machine> HeadlessTest::fresh_machine(platform::Adapter adapter,
                                                               platform::Console::Mode console) {
  return std::make_unique<platform::Machine>(adapter, console);
}

void HeadlessTest::use_monochrome() { replace_machine(platform::Adapter::Monochrome, pc().console.mode()); }

void HeadlessTest::use_fresh_machine() { replace_machine(pc().video.adapter(), pc().console.mode()); }

void HeadlessTest::use_screen_console() { replace_machine(pc().video.adapter(), platform::Console::Mode::Screen); }

void HeadlessTest::replace_machine(platform::Adapter adapter, platform::Console::Mode console) {
  // These are copies, because pc() refers to the machine given to the old scope. Between the reset
  // of the scope and the new value of machine_, pc() must not be used.
  platform::Dos dos = pc().dos;
  platform::Printer printer = pc().printer;
  scope_.reset();
  auto m = fresh_machine(adapter, console);
  m->dos = dos;
  m->printer = printer;
  machine_ = m.get();
  scope_ = std::make_unique<platform::MachineScope>(std::move(m));
  install_key_checks();
}

namespace {
std::vector<platform::BiosKey> parse_or_fail(std::string_view script) {
  platform::KeyScriptError error;
  auto keys = platform::parse_key_script(script, error);
  // An unknown key marks the test as failed without stopping it; the caller goes on with no keys
  // at all, not with those before the bad one.
  if (!keys) {
    ADD_FAILURE() << "unknown key <" << error.name << "> at " << error.position;
    return {};
  }
  return *keys;
}
}  // namespace

void HeadlessTest::type_keys(std::string_view script) { pc().keyboard.set_script(parse_or_fail(script)); }

void HeadlessTest::press_now(std::string_view script) {
  for (platform::BiosKey k : parse_or_fail(script)) pc().keyboard.push(k);
}

// A path without a drive letter counts from the top of drive C:, whatever directory start_in
// chose. "D:\WORK\A.TXT" becomes d/WORK/A.TXT under the temporary root and "A.TXT" becomes
// c/A.TXT. Only the drive letter is put in lower case.
std::string HeadlessTest::host_file_path(std::string_view dos_path) const {
  std::string drive = "c";
  if (dos_path.size() >= 2 && dos_path[1] == ':') {
    drive = std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(dos_path[0]))));
    dos_path.remove_prefix(2);
  }
  std::string path = temp_root_ + "/" + drive;
  if (!dos_path.empty() && dos_path.front() != '\\') path += "/";
  for (char c : dos_path) path += c == '\\' ? '/' : c;
  return path;
}

void HeadlessTest::start_in(std::string_view dos_directory) {
  make_host_directory(dos_directory);
  pc().dos = platform::Dos({{'C', temp_root_ + "/c"}, {'D', temp_root_ + "/d"}}, host_file_path(dos_directory));
}

void HeadlessTest::make_host_directory(std::string_view dos_path) {
  std::filesystem::create_directories(host_file_path(dos_path));
}

void HeadlessTest::write_host_file(std::string_view dos_path, std::string_view bytes) {
  std::filesystem::path path = host_file_path(dos_path);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "could not write " << path;
}

std::string HeadlessTest::read_host_file(std::string_view dos_path) const {
  std::ifstream in(host_file_path(dos_path), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool HeadlessTest::host_file_exists(std::string_view dos_path) const {
  // symlink_status does not follow a link, so a link whose target is gone still counts as
  // existing.
  return std::filesystem::exists(std::filesystem::symlink_status(host_file_path(dos_path)));
}

void HeadlessTest::set_host_file_time(std::string_view dos_path, std::time_t time) {
  std::error_code error;
  std::filesystem::last_write_time(
      host_file_path(dos_path), std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(time)), error);
  if (error) ADD_FAILURE() << "could not set the time of " << host_file_path(dos_path) << ": " << error.message();
}

void HeadlessTest::attach_printer_file() { pc().printer = platform::Printer(temp_root_ + "/printer.out"); }

std::string HeadlessTest::printed() const {
  std::ifstream in(temp_root_ + "/printer.out", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// std::tm counts years from 1900 and months from 0, so March 1990 is stored as 90 and 2.
std::time_t local_time(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  // A negative value leaves it to mktime to find out whether daylight saving time applies on that
  // date.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// "a\nb" gives "a\r\nb". A line feed that already follows a carriage return gets a second one, so
// the input should have bare line feeds.
std::string crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string trim_right(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string HeadlessTest::row(int r) const { return trim_right(platform::row_text(machine_->video, r)); }

std::string HeadlessTest::text_at(int r, int first, int count) const {
  std::string full = platform::row_text(machine_->video, r);
  // Glyphs are 1-3 bytes; walk code points.
  std::string out;
  int column = 0;
  for (size_t i = 0; i < full.size();) {
    size_t len = 1;
    auto lead = static_cast<unsigned char>(full[i]);
    // The lead byte tells the length: 0xE2 starts three bytes, 0xC3 two, and 0x41 stands alone.
    // The bytes of a glyph are copied or skipped together and column rises by one, so first and
    // count are screen columns, not byte offsets.
    if (lead >= 0xE0)
      len = 3;
    else if (lead >= 0xC0)
      len = 2;
    if (column >= first && column < first + count) out.append(full, i, len);
    i += len;
    ++column;
  }
  return out;
}

uint8_t HeadlessTest::attr(int r, int c) const { return machine_->video.cell(r, c).attribute; }
uint8_t HeadlessTest::ch(int r, int c) const { return machine_->video.cell(r, c).character; }
std::string HeadlessTest::screen() const { return platform::screen_text(machine_->video); }

// Only the program's exit and the end of the key script are caught; any other exception passes
// through to the caller.
int HeadlessTest::run_to_exit(const std::function<void()>& body) {
  try {
    body();
  } catch (const platform::ProgramExit& exit) {
    return exit.status;
  } catch (const platform::KeyScriptEnded&) {
    ADD_FAILURE() << "the program waited for a key the script does not hold; screen:\n" << screen();
    return -2;
  }
  return -1;
}
