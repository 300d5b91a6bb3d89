// The board's set-up when the board screen is made: layers for the lots, items and special items, the god
// actors, every seat's character on a start marker, and the lots chained by name.
#pragma once

#include <cstdint>

namespace client {

void CreateLotLayers();
void CreateItemLayers();
// God rows 0-9 become the world's god actors, each with a layer.
void CreateGodActors();
// Kinds 0-3 always, kinds 8-11 only for the victory condition 7.
void CreateSpecialItemLayers();
// The characters at the start markers by the world's start seed, or on the markers the map's slots name.
void PlaceCharactersAtStarts();
void PlaceCharactersBySlots();
// The room row of the seat whose character took the slot number; -1 when no seat did.
int32_t SeatRowOfSlot(int32_t slot);

// The whole set-up in the board screen's order, ending with the camera on the local character and every
// character's sprites placed.
void SetUpBoard();

}  // namespace client
