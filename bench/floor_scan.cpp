// The floor of a one-name run: opens each file of a list (one host path a
// line) by that path, reads it with read() in 64 KiB blocks and counts the
// identifier-like words (a letter or _, then letters, digits and _), then
// prints the count. Any scan of the same files spends at least this.
//   floor_scan LIST_FILE
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

enum CharClass : unsigned char { kOther, kStart, kDigit };

constexpr std::array<unsigned char, 256> make_classes() {
  std::array<unsigned char, 256> classes{};
  for (int c = 'a'; c <= 'z'; ++c) classes[c] = kStart;
  for (int c = 'A'; c <= 'Z'; ++c) classes[c] = kStart;
  classes['_'] = kStart;
  for (int c = '0'; c <= '9'; ++c) classes[c] = kDigit;
  return classes;
}

constexpr std::array<unsigned char, 256> kClasses = make_classes();

// The words of one file; false when it cannot be opened or read.
bool count_words(const std::string& path, long& words) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  static char block[64 * 1024];
  bool in_word = false;
  ssize_t got;
  while ((got = read(fd, block, sizeof block)) > 0) {
    for (ssize_t i = 0; i < got; ++i) {
      unsigned char c = kClasses[static_cast<unsigned char>(block[i])];
      if (in_word) {
        in_word = c != kOther;
      } else if (c == kStart) {
        in_word = true;
        ++words;
      }
    }
  }
  close(fd);
  return got == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: floor_scan LIST_FILE\n");
    return 2;
  }
  std::ifstream list(argv[1]);
  if (!list) {
    std::fprintf(stderr, "floor_scan: cannot read %s\n", argv[1]);
    return 1;
  }
  long words = 0;
  std::string path;
  while (std::getline(list, path)) {
    if (path.empty()) continue;
    if (!count_words(path, words)) {
      std::fprintf(stderr, "floor_scan: cannot read %s\n", path.c_str());
      return 1;
    }
  }
  std::printf("%ld\n", words);
  return 0;
}
