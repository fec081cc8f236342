/*
 * Keeps the process-wide state of a batch run, its flag and the text of the last passed prompt,
 * and carries its results to standard output, standard error and the exit status. Screens are
 * reduced to plain UTF-8 lines by rows_with_text, both when a prompt is passed and when the run's
 * final message is wanted.
 */
#include "platform/batch_mode.h"

#include <unistd.h>

#include <cstdio>

#include "platform/cp437.h"

namespace platform {
namespace {

bool batch = false;
std::string prompted_screen;

// Blanks, NULs and the box-drawing and shading glyphs (176-223).
bool is_frame(uint8_t c) { return c == ' ' || c == 0 || c == 255 || (c >= 176 && c <= 223); }

std::string rows_with_text(const Video& video) {
  std::string out;
  for (int row = 0; row < kRows; ++row) {
    int first = 0;
    int end = kColumns;
    while (first < end && is_frame(video.cell(row, first).character)) ++first;
    while (end > first && is_frame(video.cell(row, end - 1).character)) --end;
    // A row of frame characters alone drives first up to end and adds no line; frame characters
    // between texts stay.
    if (first == end) continue;
    if (!out.empty()) out += '\n';
    for (int column = first; column < end; ++column) append_cp437_utf8(out, video.cell(row, column).character);
  }
  return out;
}

}  // namespace

void set_batch_run(bool on) { batch = on; }
bool batch_run() { return batch; }

void end_batch_run(int status, const std::string& message) { throw BatchEnd{status, message}; }

std::unique_ptr<OutputFile> open_standard_output(Translation translation) {
  // The console's bytes on the host reach standard output through stdout.
  std::fflush(stdout);
  // The writer gets a duplicate descriptor, so closing its stream closes the copy alone.
  int fd = ::dup(STDOUT_FILENO);
  std::FILE* stream = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (!stream) {
    // A failed fdopen does not take over the descriptor, so it is closed here.
    if (fd >= 0) ::close(fd);
    return nullptr;
  }
  return std::make_unique<OutputFile>(stream, translation);
}

void note_passed_prompt(const Video& video) { prompted_screen = rows_with_text(video); }

std::string batch_screen_message(const Video& video) {
  std::string message = rows_with_text(video);
  return message.empty() ? prompted_screen : message;
}

int answer_command_line(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  // Output is buffered, so a failed write may show up only at the flush.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int refuse_command_line(const std::string& message) {
  std::fprintf(stderr, "quorlin: %s\n", message.c_str());
  return kStatusBatchRefused;
}

}  // namespace platform
