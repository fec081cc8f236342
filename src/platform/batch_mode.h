// Batch runs: started from the command line to run without the options
// form, without a terminal, and with nothing waiting for a key. The entry
// point says whether the run is one before the host starts; the host, the
// prompts and the batch driver ask.
#pragma once

#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/video.h"

namespace platform {

constexpr int kStatusBatchFailure = 1;
constexpr int kStatusBatchRefused = 2;

// OUTPUT FILE for standard output in a batch run (--output-file=-).
inline constexpr const char* kStandardOutputTarget = "-";

void set_batch_run(bool on);
bool batch_run();

// Thrown to end a batch run before or during its work: the message goes
// to standard error, the status is the program's exit status.
struct BatchEnd {
  int status;
  std::string message;
};
[[noreturn]] void end_batch_run(int status, const std::string& message);

// A writer on standard output, written as a file is; closing it leaves
// standard output open. What went to the console before comes first.
[[nodiscard]] std::unique_ptr<OutputFile> open_standard_output(Translation translation);

// A prompt that a batch run passes without waiting keeps the screen it was
// shown on, as the message of a run that then ends on a cleared screen.
void note_passed_prompt(const Video& video);

// The message of a screen that ended a batch run: its rows with text,
// trimmed of blanks and box lines, one line each; the screen of the last
// passed prompt when the screen is blank.
std::string batch_screen_message(const Video& video);

// Answers --help or --version on standard output (exit status 0), or
// refuses the command line with the message on standard error (status 2),
// without opening the screen.
[[nodiscard]] int answer_command_line(const std::string& text);
[[nodiscard]] int refuse_command_line(const std::string& message);

}  // namespace platform
