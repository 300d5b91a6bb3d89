// The emblems of the card and tool kinds: a small picture of what each kind does, drawn into a square of
// half-size r centred at (cx, cy) over the ground colour.
#pragma once

#include <cstdint>

#include "tools/psd_writer.h"

namespace tools {

// Cards 0-24: scales of equal wealth, a coin cut in two, a lot bought, lots swapped, the auction's gavel, an
// angel, a devil, a monster, a U-turn, a stop sign, a tortoise, a running flame, a road hog's club, a
// rogue's mask, a grabbing hand, the sleepwalker's moon, prison bars, bars with a pointing hand, a charm of
// dismissal, a red card rising, a black card falling, a magnifier over a coin, a price tag rising, a seal
// across a lot and two linked rings.
void DrawCardEmblem(sRgbaImage& image, int32_t cx, int32_t cy, int32_t r, uint32_t kind, uint32_t ground);
// Tools 0-14: a motorbike, a car, a digger, a builder's helmet and hammer, a broom, a teleporter's rings,
// an air ticket's plane, a road block, a mine, a time bomb, a nuclear bomb, a missile, a freezing missile,
// a biting dog and a potion.
void DrawToolEmblem(sRgbaImage& image, int32_t cx, int32_t cy, int32_t r, uint32_t kind, uint32_t ground);

}  // namespace tools
