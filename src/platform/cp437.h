// Code page 437, the PC's character set, as Unicode.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The Unicode character drawn for a code page 437 byte (0 and 255 draw as
// blanks, 1-31 and 127 as the PC's glyphs).
char32_t cp437_to_unicode(uint8_t byte);

// Appends the UTF-8 form of the byte's glyph.
void append_cp437_utf8(std::string& out, uint8_t byte);

}  // namespace platform
