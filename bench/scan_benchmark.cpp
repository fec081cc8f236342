// The identifier scan on a generated corpus of C: the scan itself (files
// read from a mapped drive through the buffered reader, words recognised and
// recorded), the sort, and the whole scan-sort-report path, in the ALL
// IDENTIFIERS and FUNCTIONS searches, for LF sources and their CR LF copies.
// Reports bytes per second and the heap the scan holds at its peak against
// the bytes of the name copies and occurrence records it keeps; and the
// block masks alone, by each path the processor has.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "analysis/identifier_recognition.h"
#include "analysis/identifier_table.h"
#include "analysis/scan_reader.h"
#include "analysis/scanner.h"
#include "c_corpus.h"
#include "driver/program_driver.h"
#include "platform/machine.h"
#include "screen/window_kit.h"
#include "test_heap.h"

namespace {

constexpr size_t kCorpusBytes = 8 * 1024 * 1024;

// The corpus on a temporary host directory, LF files in LF\, their CR LF
// copies in CRLF\, mapped as drive C: of a headless machine.
class CorpusDrive {
 public:
  CorpusDrive() : root_(make_temporary_directory()) {
    std::vector<CorpusFile> files = generate_c_corpus(kCorpusBytes);
    std::filesystem::create_directories(root_ / "LF");
    std::filesystem::create_directories(root_ / "CRLF");
    for (const CorpusFile& f : files) {
      write(root_ / "LF" / f.name, f.text);
      write(root_ / "CRLF" / f.name, with_crlf(f.text));
      lf_names_.push_back("C:\\LF\\" + f.name);
      crlf_names_.push_back("C:\\CRLF\\" + f.name);
      lf_bytes_ += f.text.size();
    }
    auto machine = std::make_unique<platform::Machine>(platform::Adapter::Colour, platform::Console::Mode::Capture);
    machine->dos = platform::Dos({{'C', root_.string()}}, root_.string());
    scope_ = std::make_unique<platform::MachineScope>(std::move(machine));
    init_window_kit();
  }
  ~CorpusDrive() { std::filesystem::remove_all(root_); }

  const std::vector<std::string>& names(bool crlf) const { return crlf ? crlf_names_ : lf_names_; }
  // Bytes of the LF sources; the scanner reads their CR LF form either way.
  size_t source_bytes() const { return lf_bytes_; }

 private:
  // A directory of its own, so that two runs never share or clobber one.
  static std::filesystem::path make_temporary_directory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorlin-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory for the corpus");
    return pattern;
  }

  static void write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  std::filesystem::path root_;
  std::vector<std::string> lf_names_, crlf_names_;
  size_t lf_bytes_ = 0;
  std::unique_ptr<platform::MachineScope> scope_;
};

CorpusDrive& corpus() {
  static CorpusDrive drive;
  return drive;
}

const char* const kModes[] = {"ALL IDENTIFIERS", "FUNCTIONS"};

std::unique_ptr<ProgramState> fresh_state(const benchmark::State& bench) {
  auto state = std::make_unique<ProgramState>();
  state->source_files.source_names = corpus().names(bench.range(1) != 0);
  state->settings.search_for = kModes[bench.range(0)];
  state->settings.search_mode = resolve_search_mode(state->settings.search_for);
  return state;
}

// Bytes of what the table keeps: name copies and occurrence records.
size_t kept_bytes(const ProgramState& state, int64_t& occurrences) {
  size_t bytes = 0;
  for (const IdentifierEntry& e : listed_entries(state.table))
    if (e.name) bytes += std::char_traits<char>::length(e.name) + 1;
  occurrences = static_cast<int64_t>(state.table.recorded_count);
  return bytes + static_cast<size_t>(occurrences) * sizeof(Record) + state.table.far_records.size() * sizeof(FarRecord);
}

void label(benchmark::State& bench) {
  bench.SetLabel(std::string(kModes[bench.range(0)]) + (bench.range(1) ? ", CR LF files" : ", LF files"));
}

void BM_Scan(benchmark::State& bench) {
  corpus();
  size_t peak_over_start = 0;
  std::unique_ptr<ProgramState> state;
  for (auto _ : bench) {
    bench.PauseTiming();
    state.reset();
    state = fresh_state(bench);
    size_t start = heap_live_bytes();
    reset_heap_peak();
    bench.ResumeTiming();
    scan_all_files(*state);
    close_window(state->status_window);
    peak_over_start = heap_peak_bytes() - start;
  }
  int64_t occurrences = 0;
  size_t kept = kept_bytes(*state, occurrences);
  bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * corpus().source_bytes()));
  bench.counters["identifiers"] = state->scan.identifier_count;
  bench.counters["occurrences"] = static_cast<double>(occurrences);
  bench.counters["kept_bytes"] = static_cast<double>(kept);
  bench.counters["peak_heap"] = static_cast<double>(peak_over_start);
  bench.counters["peak_over_kept"] = static_cast<double>(peak_over_start - kept);
  label(bench);
}

// The sort of a scanned table, with the occurrences put in runs by name;
// each pass sorts a fresh scan.
void BM_Sort(benchmark::State& bench) {
  corpus();
  for (auto _ : bench) {
    bench.PauseTiming();
    auto state = fresh_state(bench);
    scan_all_files(*state);
    close_window(state->status_window);
    bench.ResumeTiming();
    sort_identifier_table(state->table, 0, platform::WorkCheck{});
    benchmark::DoNotOptimize(state->table.occurrences.starts.data());
    bench.PauseTiming();
    state.reset();
    bench.ResumeTiming();
  }
  label(bench);
}

// The sort of the fixed table holding range(0) names, as a small run leaves
// it: the 4001 slots are sorted however few of them are used.
void BM_SortFewNames(benchmark::State& bench) {
  for (auto _ : bench) {
    bench.PauseTiming();
    auto state = std::make_unique<ProgramState>();
    state->settings.include_line_numbers = true;
    for (int64_t i = 0; i < bench.range(0); ++i)
      record_identifier(state->table, state->scan, state->settings, "name" + std::to_string(i));
    bench.ResumeTiming();
    sort_identifier_table(state->table, 0, platform::WorkCheck{});
    benchmark::DoNotOptimize(state->table.slots.data());
  }
}

// What the user waits for: scan, sort and the report written to a file.
void BM_ScanSortReport(benchmark::State& bench) {
  corpus();
  for (auto _ : bench) {
    bench.PauseTiming();
    auto state = fresh_state(bench);
    state->settings.output_target = "C:\\XREF.TXT";
    bench.ResumeTiming();
    try {
      scan_source_files(*state);
    } catch (const platform::ProgramExit&) {
    }
    bench.PauseTiming();
    state.reset();
    bench.ResumeTiming();
  }
  bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * corpus().source_bytes()));
  label(bench);
}

// The parts of the scan alone, on the LF files: every byte read through the
// buffered reader, and the scanner's word stream without recognition.
void BM_ReadBytes(benchmark::State& bench) {
  corpus();
  for (auto _ : bench) {
    int64_t sum = 0;
    for (const std::string& name : corpus().names(false)) {
      auto file = platform::machine().dos.open_read(name, platform::LineEnds::BareLfAsCrLf);
      for (int c = file->read_byte(); c != platform::kEndOfFile; c = file->read_byte()) sum += c;
    }
    benchmark::DoNotOptimize(sum);
  }
  bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * corpus().source_bytes()));
}

void BM_WordStream(benchmark::State& bench) {
  corpus();
  for (auto _ : bench) {
    ProgramState state;
    state.source_files.source_names = corpus().names(false);
    open_status_display(state);
    int64_t words = 0;
    // The words as the driver's scan loop takes them.
    const ScanErrorContext errors{state.source_files, state.saved_directory};
    while (open_next_source_file(state)) {
      while (!next_word(state.scanner, state.scan, errors).empty()) ++words;
      finish_source_file(state);
    }
    close_window(state.status_window);
    bench.counters["words"] = static_cast<double>(words);
  }
  bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * corpus().source_bytes()));
}

// The block masks of the corpus's text, 64 bytes at a time, by each path
// the processor has: range(0) 0 SSE2, 1 AVX2, 2 AVX-512.
void BM_BlockMasks(benchmark::State& bench) {
  std::string text;
  for (const CorpusFile& f : generate_c_corpus(kCorpusBytes)) text += f.text;
  text.resize(text.size() / kBlockSize * kBlockSize);
  using Masks = BlockMasks (*)(const char*);
  const std::pair<bool, Masks> paths[] = {{true, [](const char* b) { return bulk::block_masks(b); }},
                                          {avx2_bulk::available(), avx2_bulk::block_masks},
                                          {avx512_bulk::available(), avx512_bulk::block_masks}};
  auto [available, masks] = paths[bench.range(0)];
  if (!available) return bench.SkipWithError("the processor lacks this path");
  for (auto _ : bench) {
    uint64_t all = 0;
    for (size_t i = 0; i < text.size(); i += kBlockSize) all ^= masks(text.data() + i).word_starts;
    benchmark::DoNotOptimize(all);
  }
  bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * text.size()));
}

// range(0): the search (0 ALL IDENTIFIERS, 1 FUNCTIONS); range(1): 1 for
// the CR LF copies.
BENCHMARK(BM_Scan)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockMasks)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort)->ArgsProduct({{0, 1}, {0}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortFewNames)->Arg(3)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanSortReport)->ArgsProduct({{0, 1}, {0}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
