// The characters' faces for the sample pictures: each character's look (hair, its style, a cap, its colour)
// and its head and shoulders in a mood, drawn smooth at any size.
#pragma once

#include <cstdint>

#include "tools/psd_writer.h"

namespace tools {

enum class Mood : uint8_t {
  kCalm,  // eyes open, mouth shut
  kGlad,  // a wide smile and flushed cheeks
  kGone,  // eyes shut, the mouth turned down
};

// A character's build, hat and clothes.
enum class Build : uint8_t { kNormal, kTall, kStout, kSmall, kGiant };
enum class Hat : uint8_t { kNone, kCap, kWide, kHelmet, kHood };
enum class Dress : uint8_t { kTrousers, kSkirt, kLong };  // kLong: a robe or a coat down to the ankles

// A character's look, the same on the board and in every portrait. Colours are 0xBBGGRR.
struct sCharacterLook {
  uint32_t Hair;    // the hair and brows
  uint32_t Colour;  // the clothes: the character's own colour, a different one each
  uint32_t Lower;   // the trousers, or the stockings under a skirt or a coat
  uint8_t Style;    // 0 short hair, 1 long hair, 2 hair in two buns, 3 bald on top, 4 spiky
  Build Body;
  Hat Headwear;
  uint32_t HatColour;
  Dress Clothes;
  uint8_t Extra;  // 0 nothing, 1 glasses, 2 freckles, 3 a moustache, 4 earrings
};
// The look of characters 0-17, and that of the fallback figure for any other number.
sCharacterLook LookOf(uint32_t character);

// The character's head and shoulders filling the box at (left, top) in the mood, smoothed against what the
// image holds there (on a transparent ground a pixel is either drawn or left).
void DrawBust(sRgbaImage& image, int32_t left, int32_t top, int32_t width, int32_t height, uint32_t character,
              Mood mood);

// Every opaque pixel of the image turned to its grey, lightened by percent (100 unchanged).
void Greyed(sRgbaImage& image, int32_t percent);

}  // namespace tools
