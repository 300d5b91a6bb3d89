// The world section of a client save slot: the board's cells, players, lots, items, NPCs, special items,
// cell labels, the news state, the world's words, the play state and the view. Taken from the world into an
// image, moved through the open save stream by one routine in the stream's direction, and put back into the
// world only once the whole slot has been read and checked.
#pragma once

#include <cstdint>
#include <vector>

#include "client/saves/slot_records.h"
#include "localserver/world/news_database.h"

namespace localserver {
class cSlotStream;
}

namespace client {

struct sPlayerImage {
  sSavedPlayer Fields{};
  std::vector<sSavedEventNode> Events;
  std::vector<sSavedHolding> Holdings;
};

struct sItemImage {
  sSavedItem Fields{};
  std::vector<sSavedEventNode> Events;
};

struct sNpcImage {
  sSavedNpc Fields{};
  std::vector<sSavedEventNode> Events;
};

struct sWorldImage {
  std::vector<uint32_t> MapData;
  std::vector<uint32_t> MapSym;
  std::vector<sPlayerImage> Players;
  std::vector<sSavedLot> Lots;
  std::vector<sItemImage> Items;
  uint32_t ItemNextId = 0;
  std::vector<sNpcImage> Npcs;
  std::vector<sSavedSpecialItem> SpecialItems;
  std::vector<sSavedCellLabel> CellLabels;
  uint32_t LabelNextId = 0;
  std::vector<localserver::sCompany> Companies;
  std::vector<localserver::sNewsItem> News;
  sSavedWorldWords Words{};
  sSavedView View{};
};

// The running world's state, its clock values made relative to now.
void CaptureWorld(sWorldImage* image, uint32_t now);
// Writes or reads the section. Reading sizes the image by the running world's board and refuses counts
// that cannot be the same game's. applyPlayState: the play-state block is taken into the play interface
// (only once the rest of the slot is known to be sound); else it is only read and checked.
void TransferWorld(localserver::cSlotStream& stream, sWorldImage* image, bool applyPlayState);
// Why the last reading refused the section ("" when no check of its own did: the stream ran short).
const char* WorldRefusal();
// Puts a read image into the world, its relative values turned back against now.
void ApplyWorld(sWorldImage& image, uint32_t now);

}  // namespace client
