/*
 * Turns the program's arguments into a CommandLine: settings preset by options, extraction ranges,
 * a file argument, or an answer such as help or a refusal. read_command_line walks the words and
 * hands each one that starts with "--" to Reader, which writes into the CommandLine it was given.
 * The table from form_fields() drives the field options, so option names, parsing, refusals and
 * the help text follow the form's labels and kinds. Options come before the file argument, and the
 * first refusal ends the reading. Rules that depend on several options are checked after the last
 * word.
 */
#include "driver/command_line.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string_view>

#include "form/options_form.h"
#include "platform/ascii.h"
#include "platform/batch_mode.h"
#include "platform/dos.h"

namespace {

// An extraction entry holds what the prompt's 15 columns take; a file
// takes at most ten.
constexpr size_t kExtractionEntryLength = 15;
constexpr size_t kExtractionEntries = 10;

std::string lower(std::string_view text) {
  std::string out(text);
  platform::lower_case(out);
  return out;
}

// "PRODUCE IDENTIFIER LIST?          : " gives "produce-identifier-list".
std::string option_name(const FormField& field) {
  std::string_view label = field.label;
  // Cuts at the first " :", which takes one of the blanks before the colon with it; the loop below
  // drops the others. A label without " :" is kept whole, since find then gives npos.
  label = label.substr(0, label.find(" :"));
  while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
  std::string name;
  for (char c : lower(label)) {
    // The question mark goes, and each inner blank becomes one hyphen, so two blanks inside a
    // label would give two hyphens in the option.
    if (c == '?') continue;
    name += c == ' ' ? '-' : c;
  }
  return name;
}

// Worded for refusals and, for most kinds, for the help. Nothing ties these words to what
// apply_value accepts, so a change in one needs the same change in the other.
std::string allowed_values(const FormField& field) {
  switch (field.kind) {
    case FieldKind::Toggle: return "yes or no";
    case FieldKind::Sorting: return "case-insensitive or case-sensitive";
    case FieldKind::Number: return "a number from 0 to " + std::to_string(field.maximum);
    case FieldKind::OutputFile: return "SCREEN, PRINTER, - (standard output) or a file name of up to 64 characters";
    case FieldKind::SearchFor: return "functions, variables, defined, all or a name of up to 64 characters";
  }
  return "";
}

// The field's setting as the form would leave it for the value, or nothing
// when the form would not take it.
bool apply_value(RunSettings& settings, const FormField& field, const std::string& value) {
  // The folded copy is for comparing with keywords; value keeps its case because an identifier to
  // search for is stored as typed.
  const std::string word = lower(value);
  switch (field.kind) {
    case FieldKind::Toggle:
    case FieldKind::Sorting: {
      const bool toggle = field.kind == FieldKind::Toggle;
      // Each kind takes its own pair of words: "yes" is refused for a Sorting field and
      // "case-sensitive" for a Toggle. The line below can therefore test both true words without
      // asking for the kind again.
      if (word != (toggle ? "yes" : "case-sensitive") && word != (toggle ? "no" : "case-insensitive")) return false;
      settings.*field.flag = word == "yes" || word == "case-sensitive";
      return true;
    }
    case FieldKind::Number: {
      // accepted_number judges the text against the field; when it gives nothing, the setting
      // keeps its former value.
      std::optional<int> number = accepted_number(field, value);
      if (!number) return false;
      settings.*field.number = *number;
      return true;
    }
    case FieldKind::OutputFile: {
      // The limit counts bytes. The messages spell it out as 64, so they have to change together
      // with kNameLength.
      if (value.size() > static_cast<size_t>(kNameLength)) return false;
      if (word == "screen" || word == "printer" || value == platform::kStandardOutputTarget) {
        settings.output_target = value == platform::kStandardOutputTarget ? value
                                 : lower(value) == "screen"               ? "SCREEN"
                                                                          : "PRINTER";
        return true;
      }
      // A typed name is stored upper-cased, as the form stores it.
      std::string name = platform::read_slashes_as_backslashes(value);
      // With both steps "out/list.txt" is stored as "OUT\LIST.TXT".
      platform::upper_case(name);
      settings.output_target = name;
      return true;
    }
    case FieldKind::SearchFor: {
      if (value.size() > static_cast<size_t>(kNameLength)) return false;
      static const std::map<std::string, std::string> kModes = {{"functions", "FUNCTIONS"},
                                                                {"variables", "VARIABLES"},
                                                                {"defined", "#DEFINED VARIABLES"},
                                                                {"all", "ALL IDENTIFIERS"}};
      // "Functions" finds "functions" and is stored as "FUNCTIONS", while "Main" finds nothing and
      // stays "Main". An identifier that is spelled like one of the four words needs
      // --search-name.
      auto mode = kModes.find(word);
      settings.search_for = mode != kModes.end() ? mode->second : value;
      return true;
    }
  }
  return false;
}

// "10-20", "10:20", "10 20" or "10": the entries the extraction prompt
// takes as a range.
bool is_extraction_entry(const std::string& entry) {
  if (entry.empty() || entry.size() > kExtractionEntryLength) return false;
  size_t i = 0;
  // Moves the shared position i past a run of digits and tells whether there was at least one, so
  // each call continues where the last step stopped.
  auto digits = [&] {
    size_t start = i;
    while (i < entry.size() && std::isdigit(static_cast<unsigned char>(entry[i]))) ++i;
    return i > start;
  };
  if (!digits()) return false;
  if (i == entry.size()) return true;
  // One separator, then any number of blanks: "10-  20" passes, but "10 -20" does not, because the
  // blank is taken as the separator and the hyphen is then no digit.
  if (entry[i] != '-' && entry[i] != ':' && entry[i] != ' ') return false;
  ++i;
  while (i < entry.size() && entry[i] == ' ') ++i;
  // The second number must reach the end of the entry, so "10-20x" is refused.
  return digits() && i == entry.size();
}

// Splits at commas and gives all the entries or nothing. Two commas in a row, or one at the end,
// leave an empty piece, which is_extraction_entry refuses: "1-2,,3" fails at its second piece.
std::optional<std::vector<std::string>> extraction_entries(const std::string& ranges) {
  std::vector<std::string> entries;
  size_t start = 0;
  for (;;) {
    size_t comma = ranges.find(',', start);
    std::string entry = ranges.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!is_extraction_entry(entry)) return std::nullopt;
    entries.push_back(entry);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // The limit holds for one --extract value, as each value is split by its own call.
  if (entries.size() > kExtractionEntries) return std::nullopt;
  return entries;
}

// Reads options into the CommandLine it refers to, which must outlive it. Whenever a method
// returns false, the answer has been set to Help, Version or Refused, and the caller must stop
// reading.
class Reader {
 public:
  explicit Reader(CommandLine& line) : line_(line) {}

  // Reads one option; false once the line is answered or refused.
  bool read_option(std::string_view text) {
    // The first "=" ends the name, so a value may hold more of them: "--extract=src/a.c=5" gives
    // "extract" and "src/a.c=5". The text must start with "--"; otherwise the subtraction of 2
    // below could wrap.
    size_t equals = text.find('=');
    std::string name(text.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2));
    // No value and an empty value stay distinct: "--run" is accepted, while "--run=" is refused
    // for having a value.
    std::optional<std::string> value;
    if (equals != std::string_view::npos) value = std::string(text.substr(equals + 1));

    if (name == "help" || name == "version") {
      if (value) return refuse("--" + name + " takes no value");
      line_.answer = name == "help" ? CommandLine::Answer::Help : CommandLine::Answer::Version;
      // False ends the reading, so words after --help or --version are not looked at; a bad option
      // before them is still refused first.
      return false;
    }
    if (name == "run" || name == "force") {
      if (value) return refuse("--" + name + " takes no value");
      (name == "run" ? line_.batch_run : line_.force) = true;
      return true;
    }
    if (name == "extract") return read_extract(value);
    if (name == "search-name") {
      if (!value || value->empty()) return refuse("--search-name needs a value: an identifier name");
      // Search modes are stored in search_for as text, so a name that resolves to a mode, such as
      // "VARIABLES", could not be told from it. "all" passes, because the stored mode is "ALL
      // IDENTIFIERS".
      if (value->size() > static_cast<size_t>(kNameLength) || resolve_search_mode(*value) != SearchMode::SingleName)
        return refuse("--search-name=" + *value + " is not allowed: the name must hold up to 64 characters " +
                      "and differ from the four search modes");
      // Recorded under the key of --search-for, since both write the same setting; different
      // values for the two are a conflict.
      return set_field("search-for", "--search-name", *value, [&] {
        line_.settings.search_for = *value;
        return true;
      });
    }
    for (const FormField& field : form_fields()) {
      if (option_name(field) != name) continue;
      std::string option = "--" + name;
      if (!value || value->empty()) return refuse(option + " needs a value: " + allowed_values(field));
      return set_field(name, option, *value, [&] {
        // A false from apply_value must become a refusal here, or reading would stop with the
        // answer still at Run.
        if (apply_value(line_.settings, field, *value)) return true;
        return refuse(option + "=" + *value + " is not allowed; " + option + " takes " + allowed_values(field));
      });
    }
    return refuse("unknown option " + std::string(text.substr(0, equals)));
  }

  // Returns false so that a caller can refuse and stop in one statement.
  bool refuse(const std::string& message) {
    line_.answer = CommandLine::Answer::Refused;
    line_.refusal = message;
    return false;
  }

 private:
  // Each field is set once; the same value again is no conflict.
  template <typename Apply>
  bool set_field(const std::string& field, const std::string& option, const std::string& value, Apply apply) {
    auto given = given_.find(field);
    if (given != given_.end()) {
      // Values are compared as typed, so "yes" and then "YES" is a conflict. An equal repeat skips
      // apply, which keeps a repeated --extract from adding its entries twice.
      if (given->second.second == value) return true;
      return refuse(given->second.first + "=" + given->second.second + " and " + option + "=" + value +
                    " conflict: the field is set twice");
    }
    given_[field] = {option, value};
    return apply();
  }

  bool read_extract(const std::optional<std::string>& value) {
    if (!value || value->empty()) return refuse("--extract needs a value: RANGES or FILE=RANGES, as 10-20,30:40");
    // The last "=" divides file and ranges, as ranges hold none: "a=b.c=5" means file "a=b.c" and
    // range "5".
    size_t equals = value->rfind('=');
    std::string file = equals == std::string::npos ? "" : value->substr(0, equals);
    std::optional<std::vector<std::string>> entries =
        extraction_entries(equals == std::string::npos ? *value : value->substr(equals + 1));
    // "=5" is refused although its range is good: the "=" announces a file and none is named.
    if (!entries || (equals != std::string::npos && file.empty())) {
      return refuse("--extract=" + *value +
                    " is not allowed; --extract takes up to ten line ranges as 10-20,30:40,50 (each N, N-M, " +
                    "N:M or N M), optionally after FILE=");
    }
    // The file is part of the key, so ranges for every file and for several named files can stand
    // side by side. The blank in the key keeps it apart from the field names, where blanks become
    // hyphens.
    return set_field("extract " + file, "--extract", *value, [&] {
      line_.extract_given = true;
      if (file.empty()) {
        line_.extractions.every_file = *entries;
      } else {
        line_.extractions.by_file.emplace_back(platform::read_slashes_as_backslashes(file), *entries);
      }
      return true;
    });
  }

  CommandLine& line_;
  std::map<std::string, std::pair<std::string, std::string>> given_;  // field: option and value
};

}  // namespace

// argv[0] must exist. The result keeps pointers into argv, not copies, so the argument strings
// must outlive it.
CommandLine read_command_line(int argc, char** argv) {
  CommandLine line;
  line.arguments.push_back(argv[0]);
  Reader reader(line);
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view text = argv[i];
    // A lone "-" is too short to be an option and is taken as a file argument.
    const bool looks_like_option = text.size() > 1 && text[0] == '-';
    if (line.arguments.size() > 1) {
      // Without options the program ignores further arguments, as always.
      if (looks_like_option && !options_ended) {
        reader.refuse("option " + std::string(text) + " after the file argument " + line.arguments[1] +
                      "; options come first");
        return line;
      }
      // batch_run is already final here, because options cannot follow the file argument. A shell
      // that expands an unquoted pattern is a common way to get a second word.
      if (line.batch_run) {
        reader.refuse("one file argument only, not " + std::string(line.arguments[1]) + " and " + std::string(text) +
                      " (quote a pattern: 'src/*.c')");
        return line;
      }
      continue;
    }
    // After the first "--" a word such as "-x.c" can be the file argument, and so can a second
    // "--".
    if (!options_ended && text == "--") {
      line.options_given = true;
      options_ended = true;
      continue;
    }
    if (!options_ended && text.starts_with("--")) {
      line.options_given = true;
      if (!reader.read_option(text)) return line;
      continue;
    }
    if (!options_ended && looks_like_option) {
      reader.refuse("unknown option " + std::string(text));
      return line;
    }
    line.arguments.push_back(argv[i]);
  }
  // These checks wait for the whole line because options may come in any order: --extract may
  // stand before --extractions=yes.
  if (line.batch_run && line.arguments.size() < 2) {
    reader.refuse("--run needs a file argument: a pattern such as 'src/*.c' or a list file");
  } else if (line.extract_given && !line.settings.extractions) {
    reader.refuse("--extract needs --extractions=yes");
  } else if (!line.batch_run && line.settings.output_target == platform::kStandardOutputTarget) {
    reader.refuse("--output-file=- needs --run: standard output is written by a run without the form");
  } else if (!line.options_given) {
    // Puts back the words skipped in the loop: "a.c b.c" gives three arguments, the program's name
    // included. After an option or "--", the list stays at the name and at most one file argument.
    line.arguments.assign(argv, argv + argc);
  }
  return line;
}

std::string version_text() { return "quorlin " QUORLIN_VERSION "\n"; }

std::string usage_text() {
  std::string text =
      "Usage: quorlin [OPTION]... [PATTERN | LISTFILE]\n"
      "A cross-reference of the identifiers of C sources, and their listing.\n"
      "Without a file argument the entry screen asks for the files. The options\n"
      "preset the options form's fields; with --run the run starts at once,\n"
      "without the form and without a terminal.\n"
      "\n"
      "Options (each sets the form field of the same name):\n";
  for (const FormField& field : form_fields()) {
    std::string option = "  --" + option_name(field) + "=";
    // Two kinds get shorter texts than allowed_values gives in refusals.
    std::string values = field.kind == FieldKind::OutputFile  ? "SCREEN, PRINTER, - (stdout) or a file"
                         : field.kind == FieldKind::SearchFor ? "functions|variables|defined|all|NAME"
                                                              : allowed_values(field);
    // Values start at column 40: "  --sorting=" has 12 characters and gets 28 blanks. The test of
    // the size keeps the unsigned subtraction from wrapping, and a longer option still gets one
    // blank.
    text += option + std::string(option.size() < 40 ? 40 - option.size() : 1, ' ') + values + "\n";
  }
  // These options have no row in the form's table, so a new one must be added here by hand, padded
  // to the same column.
  text +=
      "  --search-name=NAME                    NAME, even one of the four words\n"
      "  --extract=[FILE=]RANGES               line ranges to extract, as 10-20,30:40\n"
      "  --run                                 run at once: nothing waits for a key\n"
      "  --force                               --run may replace the output file\n"
      "  --help                                show this help and exit\n"
      "  --version                             show the version and exit\n"
      "\n"
      "In a --run run, --output-file=- writes standard output as a file would be\n"
      "written, and SCREEN output goes to standard output.\n"
      "\n"
      "Environment:\n"
      "  QUORLIN_DRIVE_C, QUORLIN_DRIVE_<X>    host folder of C: (default /) or X:\n"
      "  QUORLIN_PRINTER                       a file, device or |command that prints\n"
      "  QUORLIN_KEYS                          a key script, typed before the terminal\n"
      "  QUORLIN_DISPLAY                       none (no terminal), mono or colour\n"
      "  NO_COLOR                              set: the monochrome display\n"
      "\n"
      "Exit status: 0 when the run ends (interactive runs end with 0 on every\n"
      "screen); in a --run run 1 when it fails (its message on standard error);\n"
      "2 for a refused command line or setting.\n";
  return text;
}
