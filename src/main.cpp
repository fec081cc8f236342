// The quorlin command: the whole program on the host's terminal, or a
// batch run from the command line.
#include <memory>

#include "driver/batch_run.h"
#include "driver/command_line.h"
#include "driver/program_driver.h"
#include "platform/batch_mode.h"
#include "platform/host.h"

int main(int argc, char** argv) {
  CommandLine line = read_command_line(argc, argv);
  switch (line.answer) {
    case CommandLine::Answer::Help: return platform::answer_command_line(usage_text());
    case CommandLine::Answer::Version: return platform::answer_command_line(version_text());
    case CommandLine::Answer::Refused:
      return platform::refuse_command_line(line.refusal + "\n(quorlin --help lists the options)");
    case CommandLine::Answer::Run: break;
  }
  platform::set_batch_run(line.batch_run);
  return platform::run_on_host([&] {
    // The run's records are large; they live on the heap for the whole run.
    auto state = std::make_unique<ProgramState>();
    if (line.batch_run) {
      state->settings = line.settings;
      run_batch(*state, line);
    } else {
      run_program(*state, static_cast<int>(line.arguments.size()), line.arguments.data(),
                  line.options_given ? &line.settings : nullptr);
    }
  });
}
