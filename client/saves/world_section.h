// The world section of a client save slot: the board's cells, players, lots, items, NPCs, special items,
// cell labels, the news state, the world's words, the play state and the view. Taken from the world into an
// image, moved through the open save stream by one routine in the stream's direction, and put back into the
// world only once the whole slot has been read and checked.
#pragma once

#include <cstdint>
#include <vector>

#include "client/saves/play_state_save.h"
#include "client/saves/slot_records.h"
#include "localserver/world/news_database.h"
#include "mapdoc/map_grid.h"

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
  sPlayStateImage PlayState;
  sSavedView View{};
};

// What a reading is checked against: the board the game was made from (counts of its objects, its news
// tables) or, for a slot checked before a game is made from it, the map size and news tables its scenario
// names, with any object counts.
struct sWorldShape {
  mapdoc::sMapGrid Grid{0, 0};
  static constexpr int32_t kAnyCount = -1;
  int32_t Players = kAnyCount, Lots = kAnyCount, Npcs = kAnyCount, SpecialItems = kAnyCount;
  std::vector<localserver::sCompany> Companies;
  std::vector<localserver::sNewsItem> News;
};
// The shape of the running world.
sWorldShape RunningWorldShape();

// The running world's state, its clock values made relative to now.
void CaptureWorld(sWorldImage* image, uint32_t now);
// Writes or reads the section. Reading sizes the image by the shape and refuses counts and values that
// cannot be the same game's; nothing outside the image changes.
void TransferWorld(localserver::cSlotStream& stream, sWorldImage* image, const sWorldShape& shape);
// Why the last reading refused the section ("" when no check of its own did: the stream ran short).
const char* WorldRefusal();
// Puts a read image into the world, its relative values turned back against now.
void ApplyWorld(sWorldImage& image, uint32_t now);

}  // namespace client
