/*
 * Shows an out-of-memory screen whose advice depends on the kind of search that was running, then
 * ends the program. The search mode selects one of the fixed text tables, and a shared template
 * prints it below the boxed title.
 */
#include "analysis/memory_error_screen.h"

#include <array>

#include "platform/machine.h"
#include "screen/text_screen.h"

namespace {

// The declared size must match the number of lines: a larger one would leave null pointers at the
// end for print_advice to pass on.
constexpr std::array<const char*, 5> kAllIdentifiersAdvice = {
    "The available memory in your system has been exhausted.  Since",
    "you specified a search for all identifiers with line numbers, you",
    "may wish to try again but limit your search to just function or",
    "variable identifiers.  You may also try requesting no line numbers",
    "as they take up significants amount of memory to store.",
};

constexpr std::array<const char*, 4> kFunctionsAdvice = {
    "The available memory in your system has been exhausted.  Since",
    "you specified a search for function identifiers only, you may wish",
    "to try again without line numbers as they take up significants",
    "amounts of memory to store.",
};

constexpr std::array<const char*, 4> kVariablesAdvice = {
    "The available memory in your system has been exhausted.  Since",
    "you specified a search for variable identifiers only, you may wish",
    "to try again without line numbers as they take up significants",
    "amounts of memory to store.",
};

// N is deduced from the table, so five lines fill rows 10 to 14 and four fill rows 10 to 13.
template <size_t N>
void print_advice(const std::array<const char*, N>& lines) {
  for (size_t i = 0; i < N; ++i) print_at(10 + static_cast<int>(i), 5, lines[i], kCurrentAttr);
}

}  // namespace

void show_memory_error(SearchMode search_mode) {
  clear_screen(attr::kWhiteOnBlue);
  print_centred_boxed(5, "   ***** M E M O R Y  E R R O R *****   ", 80, BoxStyle::Double, kCurrentAttr);
  switch (search_mode) {
    case SearchMode::AllIdentifiers: print_advice(kAllIdentifiersAdvice); break;
    case SearchMode::Functions: print_advice(kFunctionsAdvice); break;
    // These three modes share one text.
    case SearchMode::Variables:
    case SearchMode::DefinedNames:
    case SearchMode::SingleName: print_advice(kVariablesAdvice); break;
  }
  // No key press is awaited here, unlike on the literal and comment error screens.
  show_cursor();
  move_cursor(0, 0);
  platform::end_program(0);
}
