#include "test_support.h"

#include "platform/key_script.h"
#include "screen/screen_state.h"

HeadlessTest::HeadlessTest() {
  reset_screen_state();
  auto m = fresh_machine(platform::Adapter::Colour);
  machine_ = m.get();
  scope_ = std::make_unique<platform::MachineScope>(std::move(m));
}

HeadlessTest::~HeadlessTest() = default;

std::unique_ptr<platform::Machine> HeadlessTest::fresh_machine(platform::Adapter adapter) {
  return std::make_unique<platform::Machine>(adapter, platform::Console::Mode::Capture);
}

void HeadlessTest::use_monochrome() {
  scope_.reset();
  reset_screen_state();
  auto m = fresh_machine(platform::Adapter::Monochrome);
  machine_ = m.get();
  scope_ = std::make_unique<platform::MachineScope>(std::move(m));
}

namespace {
std::vector<platform::BiosKey> parse_or_fail(std::string_view script) {
  platform::KeyScriptError error;
  auto keys = platform::parse_key_script(script, error);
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
    if (lead >= 0xE0) len = 3;
    else if (lead >= 0xC0) len = 2;
    if (column >= first && column < first + count) out.append(full, i, len);
    i += len;
    ++column;
  }
  return out;
}

uint8_t HeadlessTest::attr(int r, int c) const { return machine_->video.cell(r, c).attribute; }
uint8_t HeadlessTest::ch(int r, int c) const { return machine_->video.cell(r, c).character; }
std::string HeadlessTest::screen() const { return platform::screen_text(machine_->video); }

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
