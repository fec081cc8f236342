// Extraction entries given before a batch run instead of at each file's
// prompt: one set for every file, and sets for single files.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct PresetExtractions {
  std::vector<std::string> every_file;
  // A file's name (its stored name once the files are collected) and its
  // entries, which replace every_file for it.
  std::vector<std::pair<std::string, std::vector<std::string>>> by_file;

  const std::vector<std::string>& entries_for(const std::string& stored_name) const {
    for (const auto& [name, entries] : by_file) {
      if (name == stored_name) return entries;
    }
    return every_file;
  }
};
