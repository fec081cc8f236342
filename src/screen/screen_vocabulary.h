// The words every screen is drawn with: the text attributes, named for the
// colours they show on a colour display, and the box-drawing glyphs of the
// PC character set.
#pragma once

#include <cstdint>

// A text attribute byte, or -1 for the current attribute.
using ScreenAttr = int16_t;
constexpr ScreenAttr kCurrentAttr = -1;

// Background in the high nibble, foreground in the low one.
namespace attr {
constexpr uint8_t kBlueOnBlack = 0x01;  // underlined on monochrome
constexpr uint8_t kGreyOnBlack = 0x07;  // the normal attribute
constexpr uint8_t kRedOnBlue = 0x14;
constexpr uint8_t kWhiteOnBlue = 0x17;
constexpr uint8_t kLightCyanOnBlue = 0x1B;
constexpr uint8_t kBlackOnCyan = 0x30;
constexpr uint8_t kDarkGreyOnCyan = 0x38;
constexpr uint8_t kBlackOnGrey = 0x70;  // reverse video on monochrome
constexpr uint8_t kDarkGreyOnGrey = 0x78;
constexpr uint8_t kLightBlueOnGrey = 0x79;

// The attributes a monochrome display shows as themselves.
constexpr bool shows_on_monochrome(uint8_t attribute) {
  return attribute == kBlueOnBlack || attribute == kGreyOnBlack || attribute == kBlackOnGrey ||
         attribute == kDarkGreyOnGrey;
}
}  // namespace attr

namespace glyph {
// The lines and corners of a box.
struct BoxGlyphs {
  uint8_t horizontal, vertical, top_left, top_right, bottom_left, bottom_right;
};

constexpr BoxGlyphs kDoubleLines{205, 186, 201, 187, 200, 188};
constexpr BoxGlyphs kSingleLines{196, 179, 218, 191, 192, 217};
constexpr BoxGlyphs kShade{177, 177, 177, 177, 177, 177};

// Where a double horizontal line meets a double box's left and right sides.
constexpr uint8_t kDoubleLeftTee = 204;
constexpr uint8_t kDoubleRightTee = 185;
}  // namespace glyph
