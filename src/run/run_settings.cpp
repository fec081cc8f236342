/*
 * Turns two setting texts into enum values by comparing them whole, so a text that matches no
 * known word falls through to the last return, a single name or a file path.
 */
#include "run/run_settings.h"

SearchMode resolve_search_mode(const std::string& search_for) {
  if (search_for == "FUNCTIONS") return SearchMode::Functions;
  if (search_for == "VARIABLES") return SearchMode::Variables;
  if (search_for == "ALL IDENTIFIERS") return SearchMode::AllIdentifiers;
  if (search_for == "#DEFINED VARIABLES") return SearchMode::DefinedNames;
  return SearchMode::SingleName;
}

OutputChannel output_channel(const std::string& output_target) {
  if (output_target == "SCREEN") return OutputChannel::Screen;
  if (output_target == "PRINTER") return OutputChannel::Printer;
  return OutputChannel::File;
}
