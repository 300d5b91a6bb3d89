// Pictures of the animation banks the board draws from at start-up: the events' animations and the NPCs'
// figures.
#pragma once

#include <cstdint>

#include "tools/psd_writer.h"

namespace tools {

// Frame f of the NPC animation bank's entry: the record pictures (NPC * 4 + facing) and walking lists (50 +
// NPC * 4 + facing) show the NPC in that facing, the standing (40 + NPC) and held (90 + NPC) lists face down
// right, and entries 36-39 are the dog's walk by facing. Frames alternate rest and step. Each is 40 x 64,
// the feet at its bottom middle 8 pixels up.
sRgbaImage NpcAnimImage(uint32_t entry, uint32_t frame);
// The drawing offsets of the entry's pictures: where a character's picture stands (feet 4 pixels lower in the
// taller picture), the lists of an NPC that walks with its holder (from 50, not the dog's) a step behind him.
int16_t NpcAnimOffsetX(uint32_t entry);
int16_t NpcAnimOffsetY(uint32_t entry);

// The ground point of an event animation's picture: the cell's centre.
constexpr int32_t kEventGroundX = 48, kEventGroundY = 60;
// The skills' animations: entry kSkillEventEntry + skill.
constexpr uint32_t kSkillEventEntry = 24;
// Frame f of frames of the event animation bank's entry, 96 x 80: a crane raising a house (0), the plane that
// carries a player (3), a bomb (5), a trap's burst (2), explosions (6; the missile's 7 throwing rubble),
// blasts of ice (13) and the nuclear bomb's (12), a sparkle of disarming (4), the nuclear bomb's launch (8)
// and flight (74), a net (14), the ambulance (16) and the police car (17) with
// flashing lights, a lot raised (18), wrecked (19) or stamped flat by a monster (20), each skill's own
// (event_art.h), the hit star (71, a frame per facing), the coma stars (72) and a target blown away (75);
// the entries no event shows a ring of sparks of their own colour.
sRgbaImage EventAnimImage(uint32_t entry, uint32_t frame, uint32_t frames);

}  // namespace tools
