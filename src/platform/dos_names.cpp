/*
 * Maps the names of one host directory to DOS 8.3 names and matches names against DOS wildcards,
 * working on text alone, with no file access and no state kept between calls. entry_names walks
 * the names in byte order and lets those that pass fits_8_3 keep their own spelling first; only
 * then does it number aliases for the rest, so a number that a real name already uses is skipped.
 * wildcard_match adds the rules for names without a dot on top of glob, which does the plain
 * matching.
 */
#include "platform/dos_names.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "platform/ascii.h"

namespace platform {
namespace {

// Characters DOS allows in a name besides letters and digits; bytes from
// 128 up are allowed too.
bool allowed_in_name(char c) {
  // Plain char may be signed, and a byte from 128 up would then be negative and miss the test
  // below.
  auto u = static_cast<unsigned char>(c);
  if (u >= 128) return true;
  if (is_letter(c) || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool all_allowed(std::string_view text) { return std::all_of(text.begin(), text.end(), allowed_in_name); }

// Dropped characters do not count toward the limit: the stem "my file" with limit 6 gives
// "MYFILE".
std::string allowed_upper(std::string_view text, size_t limit) {
  std::string out;
  for (char c : text) {
    if (out.size() == limit) break;
    if (allowed_in_name(c)) out += upper_letter(c);
  }
  return out;
}

bool glob(std::string_view pattern, std::string_view name) {
  // Iterative matching with one backtrack point for the last "*".
  size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    // The pattern's "*" first: a "*" in the name is an ordinary character.
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || upper_letter(pattern[p]) == upper_letter(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // The last "*" takes one more character and matching resumes behind it. For "*c" on "*bc" it
      // takes "*", then "b", and "c" matches.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool has_drive_letter(std::string_view path) { return has_drive_prefix(path) && is_letter(path[0]); }

bool has_drive_prefix(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

bool fits_8_3(std::string_view name) {
  // The first dot splits the name, so "a.tar.gz" has the extension "tar.gz" and fails on length.
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  if (base.empty() || base.size() > 8 || !all_allowed(base)) return false;
  if (dot == std::string_view::npos) return true;
  std::string_view extension = name.substr(dot + 1);
  return !extension.empty() && extension.size() <= 3 && all_allowed(extension);
}

std::vector<EntryNames> entry_names(const std::vector<std::string>& names) {
  std::vector<size_t> order(names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return names[a] < names[b]; });

  std::vector<EntryNames> result(names.size());
  std::set<std::string> taken;  // upper-cased names that are DOS names already
  std::set<std::string> seen;   // upper-cased host names met so far in byte order
  std::vector<size_t> aliased;  // in byte order
  std::vector<bool> twin(names.size());
  for (size_t i : order) {
    std::string upper = upper_ascii(names[i]);
    twin[i] = !seen.insert(upper).second;
    if (fits_8_3(names[i]) && !twin[i]) {
      result[i].short_name = names[i];
      taken.insert(upper);
    } else {
      aliased.push_back(i);
    }
  }

  std::map<std::pair<std::string, std::string>, int> last_number;  // per stem and extension
  for (size_t i : aliased) {
    std::string_view name = names[i];
    // A leading dot starts the name, not an extension.
    size_t dot = name.rfind('.');
    if (dot == 0 || dot == std::string_view::npos) dot = name.size();
    std::string stem = allowed_upper(name.substr(0, dot), 6);
    if (stem.empty()) stem = "_";
    std::string extension = dot < name.size() ? allowed_upper(name.substr(dot + 1), 3) : "";
    // A reference, so that the next name with this stem and extension goes on from the last number
    // tried.
    int& number = last_number[{stem, extension}];
    std::string alias;
    do {
      std::string tail = "~" + std::to_string(++number);
      // The tail takes its room from the stem: "SAMEST" with "~10" keeps five letters and becomes
      // "SAMES~10".
      alias = stem.substr(0, std::min(stem.size(), 8 - std::min<size_t>(tail.size(), 8))) + tail;
      if (!extension.empty()) alias += "." + extension;
    } while (taken.count(alias));
    // Shortened stems of two series can meet, as "SAMEST" and "SAMES" do at ~10, so aliases are
    // recorded as taken too.
    taken.insert(alias);
    result[i].short_name = alias;
  }
  // A case twin answers to its alias only: its host name means the first.
  for (size_t i = 0; i < names.size(); ++i) result[i].name = twin[i] ? result[i].short_name : names[i];
  return result;
}

bool first_of_its_case(std::string_view name) {
  return std::none_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  if (glob(pattern, name)) return true;
  // Both rules below serve names without a dot; for the others the plain match was final.
  bool name_has_dot = name.find('.') != std::string_view::npos;
  if (name_has_dot) return false;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
    return glob(pattern.substr(0, pattern.size() - 2), name);
  if (!pattern.empty() && pattern.back() == '.') return glob(pattern.substr(0, pattern.size() - 1), name);
  return false;
}

bool has_wildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

}  // namespace platform
