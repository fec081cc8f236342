// The command line read before the program starts: the options that preset
// the options form's fields (one long option per field, named after its
// label), --run, --extract, --force, --help and --version, then the
// program's own file argument.
#pragma once

#include <string>
#include <vector>

#include "run/preset_extractions.h"
#include "run/run_settings.h"

struct CommandLine {
  enum class Answer { Run, Help, Version, Refused };
  Answer answer = Answer::Run;
  std::string refusal;     // why the line is refused: names the option and what it allows
  RunSettings settings;    // the defaults with the options applied
  bool batch_run = false;  // --run: start without the form
  bool force = false;      // --force: an existing output file may be replaced
  bool options_given = false;
  bool extract_given = false;
  PresetExtractions extractions;
  // The program's name and its file argument, as run_program takes them;
  // without options, all the arguments as given.
  std::vector<char*> arguments;
};

CommandLine read_command_line(int argc, char** argv);

// The text of --help: usage, every option, the environment, exit statuses.
std::string usage_text();
// The text of --version.
std::string version_text();
