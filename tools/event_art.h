// The skills' animations of the event animation bank (entries 24 + skill), and those of the tools and cards
// that carry, launch or wreck.
#pragma once

#include <cstdint>

#include "tools/psd_writer.h"

namespace tools {

// Draws frame f of frames of skill's animation into an image of 96 x 80 whose ground point (the target's
// feet or the lot's middle) is at (kEventGroundX, kEventGroundY): what the skill throws or casts on its
// way in, then its hit.
void DrawSkillEvent(sRgbaImage& image, uint32_t skill, uint32_t frame, uint32_t frames);

// The plane that carries a player away (frames blink its lights).
void DrawCarrierPlane(sRgbaImage& image, uint32_t frame);
// The nuclear bomb's launch (rising on its flame), its flight (falling onto its cell) and a monster's foot
// stamping a lot flat.
void DrawNuclearLaunch(sRgbaImage& image, uint32_t frame, uint32_t frames);
void DrawNuclearFlight(sRgbaImage& image, uint32_t frame);
void DrawMonsterStamp(sRgbaImage& image, uint32_t frame, uint32_t frames);
// The missile's rubble thrown out of its blast, the freezing missile's blast of ice and the nuclear bomb's
// mushroom cloud.
void DrawRubbleFlying(sRgbaImage& image, uint32_t frame, uint32_t frames);
void DrawFreezingBlast(sRgbaImage& image, uint32_t frame, uint32_t frames);
void DrawMushroomCloud(sRgbaImage& image, uint32_t frame, uint32_t frames);
// A target blown off its feet: a ring of shock and dust with stars circling.
void DrawBlownAway(sRgbaImage& image, uint32_t frame, uint32_t frames);

}  // namespace tools
