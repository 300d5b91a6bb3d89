// The client player: construction into the world's player list, the block's item words and the event-node
// pool.
#include "client/players/player.h"

#include <new>

#include "client/core/game_world.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/object_common.h"

namespace client {

cPLAYER::cPLAYER(int32_t mapValue, int32_t x, int32_t y, int32_t mapValue2, int32_t pictureBase,
                 const char* name)
    : mapdoc::cListMember<cPLAYER>(gGameWorld->Players),
      MapValue(mapValue),
      CellX(x),
      CellY(y),
      PixelX(mapdoc::CellPictureX(x)),
      PixelY(mapdoc::CellPictureY(y)),
      MapValue2(mapValue2),
      PictureBase(pictureBase) {
  ++gGameWorld->NextPlayerId;
  Block.LevelSteps = 40;
  mapdoc::CopyName(Name, sizeof(Name), name);
  mapdoc::CopyName(Block.Name, sizeof(Block.Name), name);
}

cPLAYER::~cPLAYER() {
  while (HoldingsHead) RemoveStockHolding(HoldingsHead);
  while (EventsHead) RemoveEventNode(EventsHead);
}

int32_t* cPLAYER::CardSlot(int slot) {
  if (slot == localserver::kPlayerCardSlots) return &Block.CardSlotsEnd;
  return slot >= 0 && slot < localserver::kPlayerCardSlots ? &Block.CardSlots[slot] : nullptr;
}

int32_t* cPLAYER::ToolSlot(int slot) {
  if (slot == localserver::kPlayerToolSlots) return &Block.ToolSlotsEnd;
  return slot >= 0 && slot < localserver::kPlayerToolSlots ? &Block.ToolSlots[slot] : nullptr;
}

sCharacterEvent* cPLAYER::AddEventNode() {
  auto* node = new (std::nothrow) sCharacterEvent;
  if (!node) return nullptr;
  node->Previous = EventsTail;
  if (EventsTail) {
    EventsTail->Next = node;
  } else {
    EventsHead = node;
  }
  EventsTail = node;
  return node;
}

void cPLAYER::RemoveEventNode(sCharacterEvent* node) {
  if (node->Previous) {
    node->Previous->Next = node->Next;
  } else {
    EventsHead = node->Next;
  }
  if (node->Next) {
    node->Next->Previous = node->Previous;
  } else {
    EventsTail = node->Previous;
  }
  delete node;
}

}  // namespace client
