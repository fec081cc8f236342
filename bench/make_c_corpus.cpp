// Writes a benchmark corpus into a directory, to run the real program on:
//   make_c_corpus DIR [MEGABYTES] [crlf|lf] [NAMES]
// With NAMES, the large corpus of about that many distinct names in nested
// lower-case folders; without, the small one in 8.3 upper-case files.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "c_corpus.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_c_corpus DIR [MEGABYTES] [crlf|lf] [NAMES]\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 8;
  bool crlf = argc > 3 && std::string(argv[3]) == "crlf";
  size_t names = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 0;
  std::vector<CorpusFile> files =
      names ? generate_large_c_corpus(megabytes * 1024 * 1024, names) : generate_c_corpus(megabytes * 1024 * 1024);
  size_t bytes = 0;
  for (const CorpusFile& f : files) {
    std::string text = crlf ? with_crlf(f.text) : f.text;
    std::filesystem::path path = dir / f.name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    bytes += text.size();
  }
  std::printf("%zu files, %zu bytes in %s\n", files.size(), bytes, dir.c_str());
  return 0;
}
