#include "platform/line_end_translation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using platform::LineEndState;
using platform::TranslationSteps;

// The bytes translated in chunks cut at the given places, carrying the
// state from chunk to chunk; in place puts each chunk in the second half of
// its output, as the input file reads it.
std::string translated(const std::string& raw, const std::vector<size_t>& cuts, TranslationSteps steps, bool in_place) {
  std::string out;
  LineEndState state;
  size_t from = 0;
  std::vector<size_t> ends = cuts;
  ends.push_back(raw.size());
  for (size_t to : ends) {
    size_t n = to - from;
    std::vector<char> room(2 * n + 128);
    const char* chunk = raw.data() + from;
    if (in_place) {
      std::copy(chunk, chunk + n, room.begin() + static_cast<std::ptrdiff_t>(n));
      chunk = room.data() + n;
    }
    size_t written = platform::translate_bare_lfs(chunk, n, room.data(), state, steps);
    out.append(room.data(), written);
    from = to;
  }
  return out;
}

// Every way of stepping the processor has gives the bytes of the one taken
// a byte at a time: over texts from one without a line end to one of line
// ends only (blocks with no bare LF, with one or two, with many), with CR
// LFs, lone CRs and bare LFs mixed, in one chunk or cut anywhere (a CR at
// one chunk's end, its LF at the next's start), in place or not.
TEST(LineEndTranslation, EveryStepsGiveTheBytesTakenOneAtATime) {
  std::mt19937 random(11);
  std::vector<TranslationSteps> steps;
  for (TranslationSteps s : {TranslationSteps::Sse2, TranslationSteps::Avx2})
    if (platform::can_take(s)) steps.push_back(s);
  int texts = 0;
  for (double line_ends : {0.0, 0.02, 0.08, 0.3, 1.0}) {
    for (size_t length : {0, 1, 31, 32, 63, 64, 65, 96, 97, 130, 257, 1000, 5000}) {
      for (int round = 0; round < 4; ++round, ++texts) {
        std::bernoulli_distribution line_end(line_ends);
        std::string raw;
        for (size_t i = 0; i < length; ++i)
          raw += line_end(random) ? "\n\r\n\r"[random() % 4] : static_cast<char>('a' + random() % 26);
        std::vector<size_t> cuts;
        if (round > 0 && length > 1) {
          for (size_t at = random() % length; at < length; at += 1 + random() % (length / 2 + 1)) cuts.push_back(at);
        }
        std::string expected = translated(raw, cuts, TranslationSteps::Bytes, false);
        for (TranslationSteps s : steps) {
          for (bool in_place : {false, true})
            ASSERT_EQ(translated(raw, cuts, s, in_place), expected)
                << "steps " << static_cast<int>(s) << ", text " << texts << ", in place " << in_place;
        }
      }
    }
  }
  ASSERT_TRUE(platform::can_take(TranslationSteps::Bytes));
}

// A CR LF pair stays, a bare LF gains its CR, also where a chunk cut falls
// between the two bytes of a pair.
TEST(LineEndTranslation, BareLfGainsItsCrAcrossChunks) {
  for (TranslationSteps s : {TranslationSteps::Bytes, TranslationSteps::Sse2, TranslationSteps::Avx2}) {
    if (!platform::can_take(s)) continue;
    EXPECT_EQ(translated("a\r\nb\nc\r", {}, s, false), "a\r\nb\r\nc\r");
    EXPECT_EQ(translated("a\r\nb\n", {2}, s, false), "a\r\nb\r\n");
    EXPECT_EQ(
        translated(std::string(70, 'x') + "\r\n" + std::string(70, '\n'), {71}, s, false),
        std::string(70, 'x') + "\r\n" + [] {
          std::string crlfs;
          for (int i = 0; i < 70; ++i) crlfs += "\r\n";
          return crlfs;
        }());
  }
}

}  // namespace
