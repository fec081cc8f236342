/*
 * Builds repeatable C-like source text from a seed, as a list of named files held in memory. Each
 * generator first draws a vocabulary of distinct names, then has one ModuleWriter write module
 * after module from it until the byte total is reached. The vocabulary, the writer and the module
 * sizes all draw from the same SeededRandom, so the order of the draws is part of the result:
 * adding, dropping or swapping one can change all the text after it. Names are picked
 * independently at each use, so the text has the look and the tokens of C but need not compile.
 */
#include "c_corpus.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <string_view>

#include "seeded_random.h"

namespace {

constexpr std::array<std::string_view, 40> kStems = {
    "buf",  "cnt",  "idx",  "len",  "ptr",  "tab",  "key",  "val",   "node", "list",  "tree",  "hash",  "line", "word",
    "file", "name", "text", "page", "item", "sym",  "scan", "token", "emit", "stack", "queue", "block", "cell", "row",
    "col",  "size", "mode", "flag", "chr",  "byte", "part", "path",  "ent",  "field", "level", "state"};

constexpr std::array<std::string_view, 20> kVerbs = {"get",   "set",   "add",   "del",   "open", "close", "parse",
                                                     "print", "load",  "save",  "check", "walk", "sort",  "copy",
                                                     "fill",  "clear", "count", "write", "skip", "match"};

const std::vector<std::string> kLocals = {"i",     "j",     "k",    "n",      "len",   "count",  "result", "p",
                                          "q",     "s",     "buf",  "ptr",    "c",     "ch",     "line",   "pos",
                                          "total", "node",  "next", "prev",   "item",  "key",    "value",  "flags",
                                          "index", "start", "stop", "left",   "right", "width",  "height", "row",
                                          "col",   "tmp",   "err",  "status", "limit", "offset", "first",  "last"};

const std::vector<std::string> kTypes = {"int", "char *", "long", "unsigned", "short", "double", "void *"};

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Each list is free of duplicates, but two lists can share a name: a global and a field may both
// be buf_len. Every name here holds an underscore and no entry of kLocals does, so a local never
// matches a vocabulary name.
struct Vocabulary {
  std::vector<std::string> functions, globals, fields, macros, function_macros, structs;
};

// make must be able to give at least count different names, since the loop ends only when that
// many are found. The set only detects repeats; the vector keeps the names in the order they were
// drawn.
std::vector<std::string> unique_names(size_t count, const auto& make) {
  std::set<std::string> seen;
  std::vector<std::string> out;
  while (out.size() < count) {
    std::string name = make();
    if (seen.insert(name).second) out.push_back(name);
  }
  return out;
}

Vocabulary make_vocabulary(SeededRandom& random) {
  auto stem = [&] { return std::string(kStems[random.below(kStems.size())]); };
  auto verb = [&] { return std::string(kVerbs[random.below(kVerbs.size())]); };
  Vocabulary v;
  // The braces matter: a braced list is evaluated from left to right, whereas the order of plain
  // function arguments is up to the compiler, and several elements here draw from the generator.
  v.functions = unique_names(700, [&] { return cat({verb(), "_", stem(), random.chance(40) ? "_" + stem() : ""}); });
  v.globals = unique_names(350, [&] { return cat({stem(), "_", stem(), random.chance(30) ? "_total" : ""}); });
  v.fields = unique_names(120, [&] { return cat({stem(), random.chance(50) ? "_" + stem() : "_no"}); });
  v.macros = unique_names(160, [&] { return upper(cat({stem(), "_", random.chance(50) ? "MAX" : stem()})); });
  v.function_macros = unique_names(40, [&] { return upper(cat({verb(), "_", stem()})); });
  // With one stem per name there are only 40 possible names, so a count above 40 would never be
  // reached.
  v.structs = unique_names(30, [&] { return stem() + "_rec"; });
  return v;
}

// About names distinct names in the proportions of a real tree (80,000
// functions in 190,000 names), each one stem longer than the small
// vocabulary's so that there are enough of them.
Vocabulary make_large_vocabulary(SeededRandom& random, size_t names) {
  auto stem = [&] { return std::string(kStems[random.below(kStems.size())]); };
  auto verb = [&] { return std::string(kVerbs[random.below(kVerbs.size())]); };
  // Multiplies before dividing, so that small vocabularies keep the proportions: for 1,000 names,
  // 80000 gives 1000 * 80000 / 190000 = 421. The minimum of 1 leaves no list empty for the writer
  // to pick from.
  auto share = [&](size_t of_190000) { return std::max<size_t>(1, names * of_190000 / 190000); };
  Vocabulary v;
  v.functions = unique_names(share(80000), [&] {
    return cat({verb(), "_", stem(), "_", stem(), random.chance(50) ? "_" + stem() : ""});
  });
  // Three stems give 40 * 40 * 40 = 64,000 names, doubled by the optional ending to 128,000. Of
  // the six lists this one runs out first as names grows, at about 442,000.
  v.globals = unique_names(share(55000), [&] {
    return cat({stem(), "_", stem(), "_", stem(), random.chance(30) ? "_total" : ""});
  });
  v.fields = unique_names(share(25000), [&] {
    return cat({stem(), "_", stem(), random.chance(50) ? "_" + stem() : "_no"});
  });
  v.macros = unique_names(share(22000), [&] {
    return upper(cat({stem(), "_", stem(), "_", random.chance(50) ? "MAX" : stem()}));
  });
  v.function_macros = unique_names(share(4000), [&] { return upper(cat({verb(), "_", stem(), "_", stem()})); });
  v.structs = unique_names(share(4000), [&] { return cat({stem(), "_", stem(), "_", stem(), "_rec"}); });
  return v;
}

// Methods for a part of a line, such as operand, call and condition, return their text; methods
// for whole lines append to out_. A line's parts are thus complete before the line is appended.
// The generator and the vocabulary are held by reference and must outlive the writer.
class ModuleWriter {
 public:
  // An expression has up to longest_expression - 1 operators, a call up to
  // most_arguments - 1 arguments.
  ModuleWriter(SeededRandom& random, const Vocabulary& vocabulary, size_t longest_expression = 3,
               size_t most_arguments = 4)
      : random_(random), v_(vocabulary), longest_expression_(longest_expression), most_arguments_(most_arguments) {}

  // target_bytes is a lower bound: the size is tested only between functions, so no function is
  // cut short and the text can run past the target. The lines before the first function count
  // towards it.
  std::string source(int module, size_t target_bytes) {
    out_.clear();
    comment_block(3 + random_.below(6));
    char header[32];
    std::snprintf(header, sizeof header, "mod%04d.h", module);
    out_ += "#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n#include \"";
    out_ += header;
    out_ += "\"\n\n";
    // The count is drawn once, in the loop's initialiser, and gives 3 to 10 constants; in the
    // condition it would be drawn again at each pass. The other loops with a drawn n work the same
    // way.
    for (size_t i = 0, n = 3 + random_.below(8); i < n; ++i) define_constant();
    out_ += cat({"#define ", random_.pick(v_.function_macros), "(a, b) ((a) > (b) ? (a) : (b))\n\n"});
    struct_definition();
    for (size_t i = 0, n = 4 + random_.below(10); i < n; ++i) global_definition();
    out_ += "\n";
    for (size_t i = 0, n = 2 + random_.below(5); i < n; ++i) out_ += prototype() + ";\n";
    out_ += "\n";
    while (out_.size() < target_bytes) function_definition();
    return out_;
  }

  // Nothing ties these declarations to the module's source: both methods draw their names from the
  // vocabulary on their own. Only the module number is common to them.
  std::string header(int module) {
    out_.clear();
    char guard[32];
    std::snprintf(guard, sizeof guard, "MOD%04d_H", module);
    comment_block(2);
    out_ += std::string("#ifndef ") + guard + "\n#define " + guard + "\n\n";
    for (size_t i = 0, n = 4 + random_.below(10); i < n; ++i) define_constant();
    struct_definition();
    for (size_t i = 0, n = 10 + random_.below(30); i < n; ++i) out_ += "extern " + prototype() + ";\n";
    for (size_t i = 0, n = 3 + random_.below(6); i < n; ++i)
      out_ += cat({"extern int ", random_.pick(v_.globals), ";\n"});
    out_ += "\n#endif\n";
    return out_;
  }

 private:
  void indent() { out_.append(static_cast<size_t>(depth_) * 4, ' '); }

  void comment_block(size_t lines) {
    out_ += "/*\n";
    for (size_t i = 0; i < lines; ++i) {
      out_ += " * ";
      for (size_t w = 0, n = 4 + random_.below(8); w < n; ++w) {
        out_ += random_.pick(v_.functions);
        // Only the last word of a line gets an ending. The apostrophe and the braces in one of the
        // endings are comment text, which a scanner must not take for a character literal or a
        // block.
        out_ += w + 1 < n ? " " : (random_.chance(30) ? " isn't {done}." : ".");
      }
      out_ += "\n";
    }
    out_ += " */\n";
  }

  void define_constant() {
    // Backslashes are doubled because the values are themselves C source: the newline entry comes
    // out as a quote, a backslash, an n and a quote.
    static const std::vector<std::string> values = {"100",   "0x1F",     "0xFFFFUL", "4096L", "(-1)",
                                                    "'\\n'", "\"text\"", "3.5e10",   "077"};
    out_ += cat({"#define ", random_.pick(v_.macros), " ", random_.pick(values), "\n"});
  }

  void struct_definition() {
    out_ += cat({"struct ", random_.pick(v_.structs), " {\n"});
    for (size_t i = 0, n = 3 + random_.below(6); i < n; ++i)
      out_ += cat({"    ", random_.pick(kTypes), " ", random_.pick(v_.fields), ";\n"});
    out_ += "};\n\n";
  }

  void global_definition() {
    switch (random_.below(4)) {
      case 0: out_ += cat({"static int ", random_.pick(v_.globals), " = ", number(), ";\n"}); break;
      case 1: out_ += cat({"char *", random_.pick(v_.globals), " = \"", string_text(), "\";\n"}); break;
      case 2:
        out_ += cat(
            {"struct ", random_.pick(v_.structs), " ", random_.pick(v_.globals), "[", random_.pick(v_.macros), "];\n"});
        break;
      default: out_ += cat({"long ", random_.pick(v_.globals), ";\n"}); break;
    }
  }

  // Ends without a semicolon or brace, so that the same text serves declarations and function
  // definitions. No parameters are written as (void); otherwise there are one to three.
  std::string prototype() {
    std::string text = cat({random_.pick(kTypes), " ", random_.pick(v_.functions), "("});
    size_t n = random_.below(4);
    if (n == 0) text += "void";
    for (size_t i = 0; i < n; ++i) {
      if (i) text += ", ";
      text += cat({random_.pick(kTypes), " ", random_.pick(kLocals)});
    }
    return text + ")";
  }

  std::string number() {
    static const std::vector<std::string> numbers = {"0",    "1",   "2",    "10",     "42",  "0x7F", "0xFFL",
                                                     "100L", "255", "1024", "0x1fUL", "017", "3"};
    return random_.pick(numbers);
  }

  std::string string_text() {
    // The caller writes the quotes around these, so a quote inside must reach the output with its
    // backslash or it would end the literal early. The comment marks, braces and apostrophe test
    // that a scanner treats them as string content.
    static const std::vector<std::string> texts = {
        "%s: %d\\n",  "error in %s",         "\\t%-10s %5ld\\n", "done", "can't open \\\"%s\\\"",
        "{ %d, %d }", "/* not a comment */", "path\\\\name",     ""};
    return random_.pick(texts);
  }

  std::string operand() {
    switch (random_.below(7)) {
      case 0: return random_.pick(v_.globals);
      case 1: return number();
      case 2: return cat({random_.pick(kLocals), "->", random_.pick(v_.fields)});
      case 3: return cat({random_.pick(kLocals), "[", random_.pick(kLocals), "]"});
      case 4: return random_.pick(v_.macros);
      // The values 5 and 6 both land here, so two of the seven draws give a plain local against
      // one for each other form.
      default: return random_.pick(kLocals);
    }
  }

  std::string call() {
    std::string text = random_.pick(v_.functions) + "(";
    // Arguments are operands and never calls or expressions, so calls do not nest and their length
    // stays bounded.
    for (size_t i = 0, n = random_.below(most_arguments_); i < n; ++i) text += cat({i ? ", " : "", operand()});
    return text + ")";
  }

  std::string expression() {
    static const std::vector<std::string> operators = {" + ", " - ", " * ", " / ", " & ", " | ", " << ", " % "};
    // Only the first term can be a call. With a limit of 3, n is 0 to 2 and the longest expression
    // has three terms.
    std::string text = random_.chance(30) ? call() : operand();
    for (size_t i = 0, n = random_.below(longest_expression_); i < n; ++i)
      text += cat({random_.pick(operators), operand()});
    return text;
  }

  std::string condition() {
    static const std::vector<std::string> comparisons = {" < ", " > ", " == ", " != ", " <= ", " >= "};
    std::string text = cat({operand(), random_.pick(comparisons), expression()});
    if (random_.chance(25)) text += cat({" && ", random_.pick(kLocals), " != '\\0'"});
    return text;
  }

  void statement() {
    indent();
    // The depth limit ends the recursion between statement and body. A function starts at depth 1,
    // and blocks opened at depths 1 to 3 hold statements at 2 to 4; at depth 4 only cases 0 to 8
    // can be drawn, none of which opens a block.
    switch (random_.below(depth_ < 4 ? 14 : 9)) {
      case 0:
      case 1: out_ += cat({random_.pick(kLocals), " = ", expression(), ";\n"}); break;
      case 2: out_ += cat({random_.pick(kLocals), " += ", call(), ";\n"}); break;
      case 3: out_ += call() + ";\n"; break;
      case 4: out_ += cat({"printf(\"", string_text(), "\", ", operand(), ");\n"}); break;
      case 5: out_ += cat({random_.pick(kLocals), "->", random_.pick(v_.fields), " = ", operand(), ";\n"}); break;
      case 6: out_ += cat({"/* ", random_.pick(v_.functions), " when ", random_.pick(kLocals), " is 0 */\n"}); break;
      case 7:
        // One of the two characters is an escaped backslash, written as two backslashes between
        // the quotes. A scanner that let the second one escape the closing quote would run on past
        // the literal.
        out_ += cat(
            {random_.pick(kLocals), "[", random_.pick(kLocals), "] = '", random_.chance(50) ? "\\\\" : "x", "';\n"});
        break;
      case 8:
        out_ += cat(
            {random_.pick(kLocals), " = ", random_.pick(v_.function_macros), "(", operand(), ", ", operand(), ");\n"});
        break;
      case 9:
        out_ += cat({"if (", condition(), ") {\n"});
        body(1 + random_.below(4));
        if (random_.chance(40)) {
          indent();
          out_ += "} else {\n";
          body(1 + random_.below(3));
        }
        indent();
        out_ += "}\n";
        break;
      case 10: {
        // Picked once and used in all three parts of the loop header, so that they name the same
        // variable; separate picks could differ.
        const std::string& i = random_.pick(kLocals);
        out_ += cat({"for (", i, " = 0; ", i, " < ", operand(), "; ", i, "++) {\n"});
        body(1 + random_.below(5));
        indent();
        out_ += "}\n";
        break;
      }
      case 11:
        out_ += cat({"while (", condition(), ") {\n"});
        body(1 + random_.below(4));
        indent();
        out_ += "}\n";
        break;
      case 12:
        out_ += cat({"switch (", random_.pick(kLocals), ") {\n"});
        // Labels stand at the depth of the switch itself and their statements one level deeper. By
        // the time the break is written, body has restored depth_, so its line adds the extra four
        // spaces itself.
        for (const char* label : {"case 'a':", "case '\\n':", "default:"}) {
          indent();
          out_ += std::string(label) + "\n";
          body(1 + random_.below(2));
          indent();
          out_ += "    break;\n";
        }
        indent();
        out_ += "}\n";
        break;
      default:
        out_ += cat({"if (", condition(), ")\n"});
        // The return has no braces and does not go through body, so depth_ is not raised and its
        // extra indentation is part of the text.
        indent();
        out_ += cat({"    return ", expression(), ";\n"});
        break;
    }
  }

  // Raises depth_ for the statements and restores it, which lets the caller indent its closing
  // brace at the level of its opening line.
  void body(size_t statements) {
    ++depth_;
    for (size_t i = 0; i < statements; ++i) statement();
    --depth_;
  }

  void function_definition() {
    if (random_.chance(60))
      out_ += cat({"/* ", random_.pick(v_.functions), ": ", random_.pick(v_.functions), " isn't needed */\n"});
    out_ += cat({random_.chance(30) ? "static " : "", prototype(), "\n{\n"});
    // The function's own braces are written without indent, so depth 1 covers all the lines
    // between them. The statements that follow leave depth_ as they found it, so the final return
    // lines up with the declarations.
    depth_ = 1;
    indent();
    out_ += cat({"int ", random_.pick(kLocals), ", ", random_.pick(kLocals), " = 0;\n"});
    indent();
    out_ += cat({"struct ", random_.pick(v_.structs), " *", random_.pick(kLocals), ";\n"});
    for (size_t i = 0, n = 3 + random_.below(12); i < n; ++i) statement();
    indent();
    out_ += cat({"return ", operand(), ";\n}\n\n"});
    depth_ = 0;
  }

  SeededRandom& random_;
  const Vocabulary& v_;
  std::string out_;
  size_t longest_expression_;
  size_t most_arguments_;
  int depth_ = 0;
};

}  // namespace

std::vector<CorpusFile> generate_c_corpus(size_t total_bytes, uint64_t seed) {
  SeededRandom random(seed);
  Vocabulary vocabulary = make_vocabulary(random);
  ModuleWriter writer(random, vocabulary);
  std::vector<CorpusFile> files;
  size_t bytes = 0;
  // The total is tested only between modules, so a header is never left without its source and the
  // result can exceed total_bytes. A total of 0 gives no files.
  for (int module = 1; bytes < total_bytes; ++module) {
    char name[16];
    // Modules 1, 5, 9 and so on also get a header, placed before the source and counted in the
    // total.
    if (module % 4 == 1) {
      std::snprintf(name, sizeof name, "MOD%04d.H", module);
      files.push_back({name, writer.header(module)});
      bytes += files.back().text.size();
    }
    std::snprintf(name, sizeof name, "MOD%04d.C", module);
    // The size, from 20,000 to 119,999, is drawn before source starts, as arguments are evaluated
    // before the call.
    files.push_back({name, writer.source(module, 20000 + random.below(100000))});
    bytes += files.back().text.size();
  }
  return files;
}

std::vector<CorpusFile> generate_large_c_corpus(size_t total_bytes, size_t names, uint64_t seed) {
  static const char* const kFolders[] = {"kernel", "net", "fs", "mm", "drivers", "lib", "block", "sound"};
  SeededRandom random(seed);
  Vocabulary vocabulary = make_large_vocabulary(random, names);
  // Longer expressions and calls, for the names per line of a real tree.
  ModuleWriter writer(random, vocabulary, 10, 8);
  std::vector<CorpusFile> files;
  size_t bytes = 0;
  for (int module = 1; bytes < total_bytes; ++module) {
    // One module in five at the top of its folder, the others a level down.
    std::string folder = kFolders[module % 8];
    // Module 27 goes to mm/part3, as 27 % 8 = 3 and 27 / 8 % 24 = 3; module 25, a multiple of 5,
    // goes straight into net. The part numbers run from 0 to 23 and then repeat, but the module
    // number keeps the paths distinct.
    if (module % 5 != 0) folder += "/part" + std::to_string(module / 8 % 24);
    char name[24];
    // These modules have 1 or 5 as their remainder by 8, so headers land only under net and lib.
    if (module % 4 == 1) {
      std::snprintf(name, sizeof name, "/mod%04d.h", module);
      files.push_back({folder + name, writer.header(module)});
      bytes += files.back().text.size();
    }
    std::snprintf(name, sizeof name, "/mod%04d.c", module);
    files.push_back({folder + name, writer.source(module, 5000 + random.below(40000))});
    bytes += files.back().text.size();
  }
  return files;
}

// Expects bare LF line ends: a CR LF already in the text would become CR CR LF.
std::string with_crlf(const std::string& text) {
  std::string out;
  // Leaves room for one added CR per 16 bytes. Text with shorter lines still converts correctly,
  // as the string grows when needed.
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
