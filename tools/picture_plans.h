// The plans the sample writer draws the program's start-up banks from: what each entry holds and, for the
// screens' and dialogs' picture lists, the framed panels of each frame.
#pragma once

#include <cstdint>
#include <span>

#include "tools/psd_writer.h"

namespace tools {

// What an entry holds.
enum class BankEntryKind : uint8_t {
  kPicture,    // a picture (a placeholder tile)
  kCursors,    // a picture list: the normal cursor, the cursor over controls
  kMovie,      // a movie
  kList,       // a picture list of Frames frames
  kLotSigns,   // a picture list: the signs of raised prices and of a sealed lot
  kDigits,     // a picture list: the digits 0 to 9
  kPanels,     // a picture list: one framed panel per plan of Layout, at its place on the screen
  kMoveCards,  // a picture list: a move card's face per plan of Layout, its label the card's value
  kCardIcons,  // a picture list: a card kind's icon per plan of Layout, the kind its index
  kToolIcons,  // a picture list: a tool kind's icon per plan of Layout, the kind its index
  kCardFace,   // a picture: the face of the card kind the entry stands for, as the board shows it
  kPickHint,   // a picture list of Frames frames: arrows out of the edges of Layout's first plan's area
  kTitle,      // a picture list: the title picture of Layout's first plan (its label the name), then panels
  kPortraits,  // a picture list: a portrait of the character (its index) per plan of Layout, on its colour
  kEvent,      // a picture list of Frames frames: the event animation of the entry's number, on its cell
  kNpcFigure,  // a picture list of Frames frames: the NPC figure the entry's number stands for, on its cell
  kNewsLoop,   // a picture list of Frames frames: a news report's loop on a screen of the colour
  kNewsIntro,  // a picture list of Frames frames: the set switching on to a news report in the colour
  kDrawn,      // a picture list of Frames frames, each drawn by Draw
};

// A picture drawn by code of its own: the image and its drawing offsets.
struct sDrawnFrame {
  sRgbaImage Image;
  int16_t X = 0, Y = 0;
};

// A panel of a screen's or popup's picture list: its place on the 640 x 480 screen (or from its panel's
// position), its colour (0xBBGGRR, as the engine's: red in the low byte) and the label written on it (letters
// and digits). The Parts plans that follow it are drawn onto the same frame, each at its place within the
// panel. A panel of a Portrait 0-17 shows that character's portrait on its colour instead of a label.
struct sPanelPlan {
  int16_t X, Y;
  uint16_t Width, Height;
  uint32_t Colour;
  const char* Label;
  uint8_t Parts = 0;
  int8_t Portrait = -1;
};
// The colour of a part that is only its label, written on the panel under it without a box.
inline constexpr uint32_t kLabelOnly = 0xFF000000;

struct sBankEntryPlan {
  BankEntryKind Kind;
  uint32_t Colour;                          // 0xRRGGBB of the picture or of the movie's first frame
  uint16_t Seconds;                         // movies: length
  uint16_t Frames = 0;                      // lists: frames; digits: their height (0: 48)
  std::span<const sPanelPlan> Layout = {};  // panels: a frame each
  sDrawnFrame (*Draw)(uint32_t entry, uint32_t frame) = nullptr;  // drawn lists: frame of entry
};

// A list of frames drawn by the function.
constexpr sBankEntryPlan Drawn(uint16_t frames, sDrawnFrame (*draw)(uint32_t entry, uint32_t frame)) {
  return {BankEntryKind::kDrawn, 0, 0, frames, {}, draw};
}

// A colour halfway to white, for boxes that carry dark text.
constexpr uint32_t Pale(uint32_t colour) {
  uint32_t pale = 0;
  for (uint32_t shift = 0; shift < 24; shift += 8) pale |= ((((colour >> shift) & 0xFF) + 0xFF) / 2) << shift;
  return pale;
}

}  // namespace tools
