// The sample theme's figures: the players' characters and the NPCs by facing and walking pose, trees and
// bushes, the world scene, the items on the board and the start flags. Colours are 0xBBGGRR.
#pragma once

#include <cstdint>

#include "tools/psd_writer.h"

namespace tools {

// Facings: 0 up-right, 1 down-right, 2 down-left, 3 up-left. Frame 1 is the step between two rests.
// A character of 40 x 64 in its own look: build, hair, clothes and their colours, hat.
sRgbaImage CharacterImage(uint32_t character, uint32_t facing, uint32_t frame);
// The picture of a character bank's entry (the manifest's groups: walking, riding a motorbike, a car or a
// construction vehicle, sleepwalking, acting, in jail, in hospital, in a coma, frozen, looking again,
// floating, and the three marks), 40 x 60, in the character's look.
sRgbaImage CharacterBankImage(uint32_t character, uint32_t entry, uint32_t frame);
// An NPC of 40 x 64: the gods and the board's other figures by number.
sRgbaImage NpcImage(uint32_t npc, uint32_t facing, uint32_t frame);
// A tree (kind 0) or a bush (kind 1), 40 x 56.
sRgbaImage SceneryImage(uint32_t kind, uint32_t facing);
// A fountain on a stone square, 120 x 100.
sRgbaImage WorldSceneImage(uint32_t facing);
// An item of a kind, 32 x 32, its frame of an animation of four.
sRgbaImage ItemImage(uint32_t kind, uint32_t facing, uint32_t frame);
// A flag on a pole of a group's colour, 32 x 48, waving towards the facing.
sRgbaImage FlagImage(uint32_t group, uint32_t facing);

}  // namespace tools
