// A deterministic corpus of small C files over a given list of names, for
// the tests of whole scans: every name is defined or used at least once,
// most of them several times in several files, with function definitions,
// calls, #define lines and a header. Only plain words, decimal numbers and
// block comments, so the scan of any C reader of this kind sees the same.
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

struct NameCorpusFile {
  std::string name;  // 8.3: N001.C, NAMES.H
  std::string text;
};

// count distinct names of two to four syllables, every one in twenty also
// with a capital first letter and every one in fifty also upper-cased
// (names that differ only in case). draw(n) gives a number below n.
template <typename Draw>
std::vector<std::string> corpus_names(size_t count, Draw draw) {
  static const char* const syllables[] = {"ka", "ro", "mi", "te", "su", "lo", "pa", "ne",
                                          "vi", "da", "bu", "xe", "qu", "zo", "fi", "gu"};
  std::set<std::string> seen;
  std::vector<std::string> names;
  auto add = [&](const std::string& name) {
    if (names.size() < count && seen.insert(name).second) names.push_back(name);
  };
  while (names.size() < count) {
    std::string name;
    for (uint32_t i = 0, n = 2 + draw(3); i < n; ++i) name += syllables[draw(16)];
    add(name);
    if (names.size() % 20 == 0) add(std::string(1, static_cast<char>(name[0] - 'a' + 'A')) + name.substr(1));
    if (names.size() % 50 == 0) {
      std::string upper = name;
      for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
      add(upper);
    }
  }
  return names;
}

// The names of the fixed-table fixture (a short generator: a few thousand
// names at most).
inline std::vector<std::string> make_corpus_names(size_t count, uint32_t seed = 7) {
  return corpus_names(count, [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  });
}

// Any number of names, up to the 69,888 the syllables make.
inline std::vector<std::string> make_many_corpus_names(size_t count) {
  std::mt19937 random(5);
  return corpus_names(count, [&random](uint32_t n) { return static_cast<uint32_t>(random() % n); });
}

// Files of functions: each function is named by the next name of the list
// in turn, takes two parameters and uses a few names drawn at random.
inline std::vector<NameCorpusFile> make_name_corpus(const std::vector<std::string>& names, size_t files,
                                                    uint32_t seed = 11) {
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  auto any = [&]() -> const std::string& { return names[next(static_cast<uint32_t>(names.size()))]; };
  std::vector<NameCorpusFile> out;
  NameCorpusFile header{"NAMES.H", "/* shared names */\n"};
  for (int i = 0; i < 40; ++i) header.text += "#define " + any() + " " + std::to_string(i) + "\n";
  for (int i = 0; i < 40; ++i) header.text += "extern int " + any() + "(int " + any() + ");\n";
  out.push_back(header);
  size_t per_file = names.size() / files + 1;
  size_t named = 0;
  for (size_t f = 0; f < files; ++f) {
    std::string number = std::to_string(f + 1);
    std::string file_name = "N" + std::string(number.size() < 3 ? 3 - number.size() : 0, '0') + number + ".C";
    std::string text = "#include \"names.h\"\n/* module " + std::to_string(f + 1) + " */\n";
    text += "#define " + any() + " " + std::to_string(f) + "\n";
    text += "static int " + any() + " = 1;\n\n";
    for (size_t k = 0; k < per_file && named < names.size(); k += 3) {
      const std::string& function = names[named++];
      std::string first = named < names.size() ? names[named++] : any();
      std::string second = named < names.size() ? names[named++] : any();
      text += "int " + function + "(int " + first + ", char *" + second + ")\n{\n";
      for (uint32_t s = 0, n = 1 + next(4); s < n; ++s) {
        switch (next(4)) {
          case 0: text += "    " + any() + " = " + any() + "(" + first + ", " + any() + ");\n"; break;
          case 1:
            text += "    if (" + any() + " > " + std::to_string(next(100)) + ") " + any() + " = " + second + ";\n";
            break;
          case 2:
            text += "    " + any() + "(" + any() + ", " + any() + ", " + any() + "); /* " + any() + " */\n";
            break;
          default: text += "    return " + any() + " + " + any() + " * " + first + ";\n"; break;
        }
      }
      text += "}\n\n";
    }
    out.push_back({file_name, text});
  }
  return out;
}
