// Writes the benchmark corpus into a directory, to run the real program on:
//   make_c_corpus DIR [MEGABYTES] [crlf]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "c_corpus.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_c_corpus DIR [MEGABYTES] [crlf]\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 8;
  bool crlf = argc > 3 && std::string(argv[3]) == "crlf";
  std::filesystem::create_directories(dir);
  size_t bytes = 0;
  std::vector<CorpusFile> files = generate_c_corpus(megabytes * 1024 * 1024);
  for (const CorpusFile& f : files) {
    std::string text = crlf ? with_crlf(f.text) : f.text;
    std::ofstream(dir / f.name, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    bytes += text.size();
  }
  std::printf("%zu files, %zu bytes in %s\n", files.size(), bytes, dir.c_str());
  return 0;
}
