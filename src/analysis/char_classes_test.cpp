#include "analysis/char_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace {

using Search = const char* (*)(const char*, const char*);

const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
const std::string kWordStartStops = kLetters + "0\n\"'#/{}";
const std::string kIdentifierStops = [] {
  std::string out;
  for (int c = 0; c < 256; ++c)
    if (!((c >= '0' && c <= '9') || c == '_' || kLetters.find(static_cast<char>(c)) != std::string::npos))
      out += static_cast<char>(c);
  return out;
}();

// Each search on its plain path and on the one the scanner uses (the same
// one where the target has no SSE2).
struct SearchCase {
  const char* name;
  Search plain;
  Search used;
  char filler;             // a byte the search passes over
  std::string_view found;  // the bytes it stops at
};

const SearchCase kSearches[] = {
    {"word start", plain_search::find_word_start_candidate, span_search::find_word_start_candidate, ' ',
     kWordStartStops},
    {"identifier end", plain_search::find_identifier_end, span_search::find_identifier_end, 'a', kIdentifierStops},
    {"slash or line feed", [](const char* p, const char* end) { return plain_search::find_either(p, end, '/', '\n'); },
     [](const char* p, const char* end) { return span_search::find_either(p, end, '/', '\n'); }, '*', "/\n"},
};

// Every byte value at every place of spans up to three blocks long: both
// paths stop exactly at the byte when it is one they look for, else at the
// end, and read nothing past the end of the span.
TEST(SpanSearch, EveryByteAtEveryPlace) {
  for (const SearchCase& s : kSearches) {
    for (size_t length = 0; length <= 48; ++length) {
      for (size_t at = 0; at < length; ++at) {
        for (int b = 0; b < 256; ++b) {
          // Each span on its own heap block, so a read past its end is caught
          // by the address sanitizer.
          auto span = std::make_unique<char[]>(length);
          std::fill_n(span.get(), length, s.filler);
          span[at] = static_cast<char>(b);
          const char* end = span.get() + length;
          bool stops = s.found.find(static_cast<char>(b)) != std::string_view::npos;
          const char* expected = stops ? span.get() + at : end;
          ASSERT_EQ(s.plain(span.get(), end), expected) << s.name << " byte " << b << " at " << at << " of " << length;
          ASSERT_EQ(s.used(span.get(), end), expected) << s.name << " byte " << b << " at " << at << " of " << length;
        }
      }
    }
  }
}

TEST(SpanSearch, BothPathsAgreeOnRandomText) {
  std::mt19937 random(7);
  const std::string alphabet = kWordStartStops + " \t\r*_19;(),.\x80\xff";
  for (const SearchCase& s : kSearches) {
    for (int round = 0; round < 2000; ++round) {
      std::string text(random() % 70, s.filler);
      for (char& c : text)
        if (random() % 8 == 0) c = alphabet[random() % alphabet.size()];
      for (size_t from = 0; from <= text.size(); ++from) {
        const char* p = text.data() + from;
        const char* end = text.data() + text.size();
        ASSERT_EQ(s.used(p, end), s.plain(p, end)) << s.name << " in \"" << text << "\" from " << from;
      }
    }
  }
}

TEST(CharClasses, IdentifierAndSkippedBytes) {
  for (int c = 0; c < 256; ++c) {
    char b = static_cast<char>(c);
    bool letter = kLetters.find(b) != std::string::npos;
    EXPECT_EQ(class_of(b) == kLetter, letter) << c;
    EXPECT_EQ(is_identifier_class(class_of(b)), letter || (c >= '0' && c <= '9') || c == '_') << c;
    EXPECT_EQ(is_skipped_class(class_of(b)), kWordStartStops.find(b) == std::string::npos) << c;
  }
}

}  // namespace
