// The identifier scan of one long line of calls, 1, 10 and 100 MB, in the
// FUNCTIONS search: every "name(" asks whether its line is a definition
// line, and the line holds none. Bytes per second that stay the same from
// 1 to 100 MB show the scan linear in the line's length.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "analysis/identifier_recognition.h"
#include "analysis/scanner.h"
#include "driver/program_driver.h"
#include "platform/machine.h"
#include "screen/window_kit.h"

namespace {

// Calls with their arguments, "f12(x, 3); " and the like, ended by a
// semicolon and the line's end, then a last line.
std::string long_line(size_t bytes) {
  std::string line;
  line.reserve(bytes + 64);
  for (unsigned i = 0; line.size() < bytes; ++i)
    line += "f" + std::to_string(i % 50) + "(x, " + std::to_string(i) + "); ";
  line += "\nint last(void)\n";
  return line;
}

void BM_LongLineScan(benchmark::State& bench) {
  auto machine = std::make_unique<platform::Machine>(platform::Adapter::Colour, platform::Console::Mode::Capture);
  platform::MachineScope scope(std::move(machine));
  init_window_kit();
  const std::string source = long_line(static_cast<size_t>(bench.range(0)) << 20);
  for (auto _ : bench) {
    ProgramState state;
    state.source_files.source_names = {"C:\\LONG.C"};
    state.settings.search_for = "FUNCTIONS";
    state.settings.search_mode = SearchMode::Functions;
    state.scan.file_index = 0;
    state.scan.current_line = 1;
    open_status_display(state);
    start_source_file(state.scanner, state.scan,
                      std::make_unique<platform::InputFile>(source, platform::LineEnds::BareLfAsCrLf));
    // The words as the driver's scan loop takes them.
    const ScanErrorContext errors{state.source_files, state.saved_directory};
    for (;;) {
      state.scan.followed_by_paren = false;
      state.scan.after_define = false;
      if (next_word(state.scanner, state.scan, errors).empty()) break;
      classify_word(state.scanner, state.scan, state.table, state.settings);
    }
    finish_source_file(state);
    benchmark::DoNotOptimize(state.scan.identifier_count);
    close_window(state.status_window);
  }
  bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations()) * static_cast<int64_t>(source.size()));
}

BENCHMARK(BM_LongLineScan)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
