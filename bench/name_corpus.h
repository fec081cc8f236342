// A corpus for the cost of opening files by name, stored as a Linux tree
// stores its sources: small C files with lower-case host names (a quarter
// of them longer than 8.3) in nested folders, and flat folders of many
// files. The program names them by their upper-cased DOS names, so none of
// them is found by its exact spelling.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// Writes the nested tree below root/tree: 192 folders three levels deep,
// 20 files each. Returns the host paths of the files relative to root, with
// "/", in the order written.
std::vector<std::string> write_tree_corpus(const std::filesystem::path& root);

// Writes count files into root/folder; returns their paths as above.
std::vector<std::string> write_flat_folder(const std::filesystem::path& root, const std::string& folder, size_t count);

// The DOS name the program stores for a host path relative to the root of
// drive C: "tree/fs/net/core/mod0001.c" is "C:\TREE\FS\NET\CORE\MOD0001.C".
std::string stored_dos_name(const std::string& relative_path);
