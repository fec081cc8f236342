// Writes the corpus of lower-case names into a directory, to run the real
// program on, with a list file of each part (one host path a line, "/"
// separated, as find prints them):
//   make_name_corpus DIR [FLAT_FILES]
// gives DIR/tree.lst for the nested tree and DIR/flat.lst for one folder of
// FLAT_FILES files (100000 unless given).
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "name_corpus.h"

namespace {

void write_list(const std::filesystem::path& file, const std::vector<std::string>& paths) {
  std::ofstream out(file, std::ios::binary);
  for (const std::string& path : paths) out << path << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_name_corpus DIR [FLAT_FILES]\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  size_t flat_files = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100000;
  std::filesystem::create_directories(dir);
  std::vector<std::string> tree = write_tree_corpus(dir);
  std::vector<std::string> flat = write_flat_folder(dir, "flat", flat_files);
  write_list(dir / "tree.lst", tree);
  write_list(dir / "flat.lst", flat);
  std::printf("%zu files in tree/, %zu in flat/ of %s\n", tree.size(), flat.size(), dir.c_str());
  return 0;
}
