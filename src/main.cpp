// The quorlin command: the whole program on the host's terminal.
#include <memory>

#include "driver/program_driver.h"
#include "platform/host.h"

int main(int argc, char** argv) {
  return platform::run_on_host([&] {
    // The run's records are large; they live on the heap for the whole run.
    auto state = std::make_unique<ProgramState>();
    run_program(*state, argc, argv);
  });
}
