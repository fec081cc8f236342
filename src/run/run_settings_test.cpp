/*
 * Runs both text rules over tables of inputs and expected values, printing a failing text in
 * quotes so that a trailing space can be seen.
 */
#include "run/run_settings.h"

#include <gtest/gtest.h>

namespace {

// Lower case, a trailing space and an empty text each miss the four mode words, so they count as a
// single name.
TEST(RunSettings, SearchModeFromTheSearchForText) {
  struct Case {
    const char* text;
    SearchMode mode;
  } cases[] = {
      {"FUNCTIONS", SearchMode::Functions},
      {"VARIABLES", SearchMode::Variables},
      {"ALL IDENTIFIERS", SearchMode::AllIdentifiers},
      {"#DEFINED VARIABLES", SearchMode::DefinedNames},
      {"functions", SearchMode::SingleName},
      {"FUNCTIONS ", SearchMode::SingleName},
      {"main", SearchMode::SingleName},
      {"", SearchMode::SingleName},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve_search_mode(c.text), c.mode) << '"' << c.text << '"';
}

// The device name PRN is read as a file path; only the word PRINTER selects the printer channel.
TEST(RunSettings, OutputChannelFromTheOutputFileText) {
  struct Case {
    const char* text;
    OutputChannel channel;
  } cases[] = {
      {"SCREEN", OutputChannel::Screen}, {"PRINTER", OutputChannel::Printer},  {"screen", OutputChannel::File},
      {"PRN", OutputChannel::File},      {"C:\\OUT.TXT", OutputChannel::File}, {"SCREEN ", OutputChannel::File},
  };
  for (const Case& c : cases) EXPECT_EQ(output_channel(c.text), c.channel) << '"' << c.text << '"';
}

}  // namespace
