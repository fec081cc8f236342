/*
 * Writes small C files that differ only in the path named in their first comment, and returns
 * those paths relative to root. The folder writers create each directory before calling
 * write_source, which relies on it being there. The same relative path is listed, written into the
 * file and joined to root, so the three agree.
 */
#include "name_corpus.h"

#include <cstdio>
#include <fstream>

namespace {

void write_source(const std::filesystem::path& root, const std::string& relative_path) {
  std::string text = "/* " + relative_path +
                     " */\n#include \"common.h\"\n\nint total;\n\nint next_value(int x)\n{\n  return x + total;\n}\n";
  std::ofstream(root / relative_path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

std::vector<std::string> write_tree_corpus(const std::filesystem::path& root) {
  const char* const tops[] = {"arch", "drivers", "fs", "kernel"};
  const char* const middles[] = {"common", "platform_support", "net", "block", "char", "usb"};
  const char* const leaves[] = {"core", "helpers", "dev", "legacy", "experimental", "io", "misc", "x"};
  std::vector<std::string> paths;
  for (const char* top : tops)
    for (const char* middle : middles)
      for (const char* leaf : leaves) {
        std::string folder = std::string("tree/") + top + "/" + middle + "/" + leaf;
        std::filesystem::create_directories(root / folder);
        for (int i = 0; i < 20; ++i) {
          char name[32];
          // Tested first, so 0 and 12, also multiples of 3, become long .c names. Of the 20 files,
          // 5 have long names, 5 are headers (3, 6, 9, 15, 18) and 10 are short .c files.
          if (i % 4 == 0)
            std::snprintf(name, sizeof name, "buffer_manager_%02d.c", i);
          else
            std::snprintf(name, sizeof name, "mod%04d.%c", i, i % 3 == 0 ? 'h' : 'c');
          paths.push_back(folder + "/" + name);
          write_source(root, paths.back());
        }
      }
  return paths;
}

std::vector<std::string> write_flat_folder(const std::filesystem::path& root, const std::string& folder, size_t count) {
  std::filesystem::create_directories(root / folder);
  std::vector<std::string> paths;
  for (size_t i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%06zu.c", i);
    paths.push_back(folder + "/" + name);
    write_source(root, paths.back());
  }
  return paths;
}

std::string stored_dos_name(const std::string& relative_path) {
  std::string out = "C:\\";
  // Changes only "/" and the ASCII lower-case letters; digits, dots and underscores pass through,
  // and long names are not shortened.
  for (char c : relative_path) out += c == '/' ? '\\' : c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return out;
}
