// A player moved by the server's decisions: pulled next to another, put on a cell, its movement ended at
// once; the road direction it would take; a time bomb's loss of a card and a tool; alliances.
#include <cstdio>

#include "client/board/board_map.h"
#include "client/core/startup_banks.h"
#include "client/players/card_tool_stock.h"
#include "client/players/player.h"
#include "client/players/player_texts.h"
#include "client/ui/popup_note.h"
#include "client/world/game_world.h"
#include "mapdoc/map_grid.h"

namespace client {

namespace {

constexpr int kHandSlots = localserver::kPlayerCardSlots;
constexpr int kNoteFrame = 0;

// The first filled slot from `start` on, wrapping within the hand; -1 when all are empty.
int FirstFilledSlot(const int32_t* slots, int start) {
  for (int i = 0; i < kHandSlots; ++i) {
    const int slot = (start + i) % kHandSlots;
    if (slots[slot] != -1) return slot;
  }
  return -1;
}

const char* ItemName(uint32_t nameText) {
  return localserver::RuleText(nameText);
}

}  // namespace

int32_t cPLAYER::PickRoadDirection() const {
  const cZANDMAP* map = gGameWorld->Map.get();
  const uint32_t open = map ? map->OpenExits(CellX, CellY) : 0;
  const int32_t reverse = (Facing + 2) & 3;
  for (int32_t turn = 0; turn < int32_t{mapdoc::kDirectionCount}; ++turn) {
    const int32_t direction = (Facing + turn) & 3;
    if (direction != reverse && (open >> direction & 1)) return direction;
  }
  return reverse;
}

void cPLAYER::PullNextTo(cPLAYER* target, int32_t stunEnd) {
  if (!target || target == this) return;
  target->LeaveCell();
  target->CellX = CellX;
  target->CellY = CellY;
  const int32_t direction = PickRoadDirection();
  target->SetFacing(direction);
  target->CellX += mapdoc::kDirectionDx[direction];
  target->CellY += mapdoc::kDirectionDy[direction];
  target->PixelX = mapdoc::CellPictureX(target->CellX);
  target->PixelY = mapdoc::CellPictureY(target->CellY);
  target->EnterCell();
  target->SetComa(stunEnd);
}

void cPLAYER::MoveToCell(int32_t x, int32_t y) {
  KnockTime = static_cast<int32_t>(gGameWorld->Now());
  LeaveCell();
  CellX = x;
  CellY = y;
  EnterCell();
  PixelX = mapdoc::CellPictureX(x);
  PixelY = mapdoc::CellPictureY(y);
  PlaceView();
}

void cPLAYER::FinishMovement() {
  Walk.Walking = 0;
  Walk.Stop = 0;
  Walk.StepsLeft = 0;
  Walk.WalkEndFlag = 0;
  Walk.RideState = sCharacterWalk::kOnFoot;
  Walk.JumpPhase = -1;
  MotionFlags = 0;
  BodyState = kAtRest;
  PixelX = mapdoc::CellPictureX(CellX);
  PixelY = mapdoc::CellPictureY(CellY);
}

void cPLAYER::DropItemsByCell() {
  const cGameWorld& world = *gGameWorld;
  const cZANDMAP* map = world.Map.get();
  const int cell =
      map && map->Grid.Contains(CellX, CellY) ? static_cast<int>(map->Grid.CellIndex(CellX, CellY)) : 0;
  const int cardStart = cell % kHandSlots;
  const int cardSlot = FirstFilledSlot(Block.CardSlots, cardStart);
  const char* cardName = nullptr;
  if (cardSlot >= 0) {
    const int32_t kind = Block.CardSlots[cardSlot];
    if (kind >= 0 && kind < localserver::kCardKinds)
      cardName = ItemName(world.Cards[static_cast<size_t>(kind)].Name);
    ReturnCardToStock(kind, 1);
    Block.CardSlots[cardSlot] = -1;
  }
  // The tool search starts past where the card search stopped (its start when the hand had no card).
  const int stopped = cardSlot >= 0 ? cardSlot : cardStart;
  const int toolSlot = FirstFilledSlot(Block.ToolSlots, (cell + stopped) % kHandSlots);
  const char* toolName = nullptr;
  if (toolSlot >= 0) {
    const int32_t kind = Block.ToolSlots[toolSlot];
    if (kind >= 0 && kind < localserver::kToolKinds)
      toolName = ItemName(world.Tools[static_cast<size_t>(kind)].Name);
    ReturnToolToStock(kind, 1);
    Block.ToolSlots[toolSlot] = -1;
  }
  if (this != world.LocalPlayer || (cardSlot < 0 && toolSlot < 0)) return;
  char text[160];
  if (cardSlot >= 0 && toolSlot >= 0) {
    std::snprintf(text, sizeof text, PlayerText(ePlayerText::kBombCardAndTool), cardName ? cardName : "",
                  toolName ? toolName : "");
  } else if (cardSlot >= 0) {
    std::snprintf(text, sizeof text, PlayerText(ePlayerText::kBombCard), cardName ? cardName : "");
  } else {
    std::snprintf(text, sizeof text, PlayerText(ePlayerText::kBombTool), toolName ? toolName : "");
  }
  ShowPopupNote(gShareBank, text, kNoteFrame, 0);
}

void cPLAYER::JoinTeamOf(const cPLAYER& leader, int32_t end) {
  if (Block.OwnTeam == -1) Block.OwnTeam = Block.Team;
  Block.Team = leader.Block.Team;
  Block.JoinedTeamUntil = end;
}

// A player in no alliance keeps its team (it has no saved team to go back to).
void cPLAYER::LeaveAlliance() {
  if (Block.OwnTeam == -1) return;
  Block.Team = Block.OwnTeam;
  Block.OwnTeam = -1;
  Block.JoinedTeamUntil = 0;
}

}  // namespace client
