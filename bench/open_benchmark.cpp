// Opening files by their DOS names, as the scan and the listing do: every
// file of a nested tree of lower-case names, and every file of one folder
// of 1,000, 10,000 and 100,000 files (the time per file stays flat when the
// cost is linear). Each pass is a fresh DOS, as a run of the program is, so
// the directories are read again in every pass. The floor opens the tree's
// files by their host paths with the calls an open needs at the least:
// open, fstat, read and close.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <stdexcept>

#include "name_corpus.h"
#include "platform/dos.h"

namespace {

class NameCorpus {
 public:
  NameCorpus() : root_(make_temporary_directory()) {
    for (const std::string& path : write_tree_corpus(root_)) {
      tree_.push_back(stored_dos_name(path));
      tree_host_.push_back((root_ / path).string());
    }
    for (size_t count : {1000, 10000, 100000})
      for (const std::string& path : write_flat_folder(root_, "flat" + std::to_string(count), count))
        flat_[count].push_back(stored_dos_name(path));
  }
  ~NameCorpus() { std::filesystem::remove_all(root_); }

  const std::vector<std::string>& tree() const { return tree_; }
  const std::vector<std::string>& tree_host_paths() const { return tree_host_; }
  const std::vector<std::string>& flat(size_t count) { return flat_[count]; }
  platform::Dos fresh_dos() const { return platform::Dos({{'C', root_.string()}}, root_.string()); }

 private:
  static std::filesystem::path make_temporary_directory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorlin-names-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory for the corpus");
    return pattern;
  }

  std::filesystem::path root_;
  std::vector<std::string> tree_, tree_host_;
  std::map<size_t, std::vector<std::string>> flat_;
};

NameCorpus& corpus() {
  static NameCorpus names;
  return names;
}

void count_files(benchmark::State& bench, size_t files) {
  bench.counters["files"] = static_cast<double>(files);
  bench.counters["time_per_file"] = benchmark::Counter(
      static_cast<double>(files), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void open_every_file(benchmark::State& bench, const std::vector<std::string>& names) {
  for (auto _ : bench) {
    platform::Dos dos = corpus().fresh_dos();
    int64_t sum = 0;
    for (const std::string& name : names) {
      auto file = dos.open_read(name, platform::LineEnds::BareLfAsCrLf);
      if (!file) throw std::runtime_error("cannot open " + name);
      sum += file->read_byte();
    }
    benchmark::DoNotOptimize(sum);
  }
  count_files(bench, names.size());
}

void BM_OpenEveryFileOfANestedTree(benchmark::State& bench) { open_every_file(bench, corpus().tree()); }

void BM_OpenEveryFileOfANestedTreeByHostPath(benchmark::State& bench) {
  const std::vector<std::string>& paths = corpus().tree_host_paths();
  std::vector<char> buffer(64 * 1024);
  for (auto _ : bench) {
    int64_t sum = 0;
    for (const std::string& path : paths) {
      int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      struct stat st;
      if (fd < 0 || ::fstat(fd, &st) != 0) throw std::runtime_error("cannot open " + path);
      sum += ::read(fd, buffer.data(), buffer.size());
      ::close(fd);
    }
    benchmark::DoNotOptimize(sum);
  }
  count_files(bench, paths.size());
}

void BM_OpenEveryFileOfOneFolder(benchmark::State& bench) {
  open_every_file(bench, corpus().flat(static_cast<size_t>(bench.range(0))));
}

}  // namespace

BENCHMARK(BM_OpenEveryFileOfANestedTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEveryFileOfANestedTreeByHostPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEveryFileOfOneFolder)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
