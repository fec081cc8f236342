// The identifier list viewer's text view on a list of 5,000,000 lines: the
// time to take the list in (once), the heap it holds per line, and the
// time of one screen of lines after Home, End, PgDn and PgUp (21 lines read
// from their positions in the file, as browse_window shows them).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/machine.h"
#include "screen/text_view.h"
#include "test_heap.h"

namespace {

constexpr int kLines = 5000000;
constexpr int kShownLines = 21;

// The list on a temporary host directory mapped as drive C: of a headless
// machine: name lines as the list file has them without line numbers.
class ListDrive {
 public:
  ListDrive() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorlin-list-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory for the list");
    root_ = pattern;
    std::FILE* out = std::fopen((root_ / "QZT10000.DAT").c_str(), "wb");
    for (int i = 0; i < kLines; ++i) std::fprintf(out, "name%07d : Variable\r\n", i);
    std::fclose(out);
    auto machine = std::make_unique<platform::Machine>(platform::Adapter::Colour, platform::Console::Mode::Capture);
    machine->dos = platform::Dos({{'C', root_.string()}}, root_.string());
    scope_ = std::make_unique<platform::MachineScope>(std::move(machine));
  }
  ~ListDrive() { std::filesystem::remove_all(root_); }

 private:
  std::filesystem::path root_;
  std::unique_ptr<platform::MachineScope> scope_;
};

ListDrive& drive() {
  static ListDrive list;
  return list;
}

// A list that does not load would leave nothing to measure.
void load_list(TextView& view) {
  if (!init_text_view(view, "C:\\QZT10000.DAT", kLines + 1, 79) || !load_text_view(view)) std::abort();
}

TextView& loaded_view() {
  drive();
  static TextView view;
  if (view.line_count() == 0) load_list(view);
  return view;
}

void BM_LoadList(benchmark::State& bench) {
  drive();
  size_t held = 0;
  for (auto _ : bench) {
    TextView view;
    size_t before = heap_live_bytes();
    load_list(view);
    held = heap_live_bytes() - before;
    benchmark::DoNotOptimize(view.line_count());
  }
  bench.counters["view_bytes_per_line"] = static_cast<double>(held) / kLines;
}

// One screen after each key, keys pressed alternately: range(0) 0 End and
// Home (the view jumps across the whole list, reading from the file each
// time), 1 PgDn and PgUp in the middle of the list.
void BM_ScreenAfterKey(benchmark::State& bench) {
  TextView& view = loaded_view();
  const int last_top = view.line_count() - kShownLines;
  const int middle = last_top / 2;
  bool forward = false;
  for (auto _ : bench) {
    forward = !forward;
    int top = bench.range(0) == 0 ? (forward ? last_top : 0) : (forward ? middle + kShownLines : middle);
    for (int row = 0; row < kShownLines; ++row) benchmark::DoNotOptimize(view_line(view, top + row));
  }
  bench.SetLabel(bench.range(0) == 0 ? "End, Home" : "PgDn, PgUp");
}

BENCHMARK(BM_LoadList)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScreenAfterKey)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
