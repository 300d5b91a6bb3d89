// The computer player's tool rules: one rule per tool kind.
#include "client/ai/board_probe.h"
#include "client/ai/computer_ai.h"
#include "client/ai/item_rules.h"
#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/map/map_objects.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "engine/base/random.h"
#include "localserver/cards/tool_kinds.h"
#include "localserver/player/permission_rows.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"

namespace client {
namespace {

using namespace localserver::tool_kind;

constexpr int32_t kSweeperWalk = 9;
constexpr int32_t kDogReach = 5;
constexpr uint32_t kAirportSpot = 0;

uint32_t Random(uint32_t n) {
  return engine::RandomBelow(n);
}

int32_t Packed(int32_t x, int32_t y) {
  return x * 65536 + y;
}

const cZANDMAP* Map() {
  return gGameWorld->Map.get();
}

// The object index of the placed object on the cell (the low bits of its object word).
int32_t ObjectIndexAt(int32_t x, int32_t y) {
  const cZANDMAP* map = Map();
  if (!map || !map->Grid.Contains(x, y) || map->MapSym.size() < map->Grid.CellCount()) return -1;
  return static_cast<int32_t>(mapdoc::sMapSymCell{map->MapSym[map->Grid.CellIndex(x, y)]}.ObjectIndex());
}

// Tool 3: the first own lot in board order within the window that can take a floor, four times in five.
bool AimBuilder(const cPLAYER& player, sAiAim* aim) {
  for (const cBUILDIN* lot = gGameWorld->Lots.List.Head(); lot; lot = lot->Next()) {
    if (lot->Owner != player.Seat || lot->Level > 7 || !InWindowAt(player, lot->PixelX, lot->PixelY))
      continue;
    if (Random(5) == 0) return false;
    aim->A = static_cast<int32_t>(lot->ObjectIndex);
    return true;
  }
  return false;
}

// Tool 6: the first airport of the special spots that random(5) lets through.
bool AimAirTicket(sAiAim* aim) {
  for (const cSPECIAL* spot = gGameWorld->Specials.Head(); spot; spot = spot->Next()) {
    if (spot->PictureIndex != kAirportSpot || Random(5) == 0) continue;
    aim->A = ObjectIndexAt(spot->X, spot->Y);
    return aim->A >= 0;
  }
  return false;
}

// The road cell a lot faces (its cell's lot direction points to it).
bool RoadCellOf(const cBUILDIN& lot, int32_t* x, int32_t* y) {
  const cZANDMAP* map = Map();
  if (!map || !map->Grid.Contains(lot.X, lot.Y) || map->MapData.size() < map->Grid.CellCount()) return false;
  const uint32_t side = mapdoc::sMapDataCell{map->MapData[map->Grid.CellIndex(lot.X, lot.Y)]}.LotDirection();
  *x = lot.X + mapdoc::kDirectionDx[side];
  *y = lot.Y + mapdoc::kDirectionDy[side];
  return true;
}

// Tool 7: from the lot beside the player on through the board's lot list, past a random number of lots,
// the first own lot within the window whose road cell is plain road.
bool AimRoadblock(const cPLAYER& player, sAiAim* aim) {
  const cBUILDIN* beside = LotBesideCell(player.CellX, player.CellY, nullptr);
  if (player.LotsOwned <= 0 || !beside) return false;
  uint32_t skip = Random(static_cast<uint32_t>(gGameWorld->Lots.List.Count()));
  for (const cBUILDIN* lot = beside; lot; lot = lot->Next()) {
    if (skip > 0) {
      --skip;
      continue;
    }
    int32_t x = 0;
    int32_t y = 0;
    if (lot->Owner != player.Seat || !InWindowAt(player, lot->PixelX, lot->PixelY) ||
        !RoadCellOf(*lot, &x, &y) || ClassifyCell(x, y) != 0)
      continue;
    aim->A = Packed(x, y);
    return true;
  }
  return false;
}

// Tools 8 and 9: the cell behind the player is plain road.
bool AimBehind(const cPLAYER& player, sAiAim* aim) {
  const int32_t facing = player.Facing & 3;
  const int32_t x = player.CellX - mapdoc::kDirectionDx[facing];
  const int32_t y = player.CellY - mapdoc::kDirectionDy[facing];
  if (ClassifyCell(x, y) != 0) return false;
  aim->A = Packed(x, y);
  return true;
}

// Tools 10-12: the seat with the highest grudge value (the last of equal ones), in play, that the weapon
// may reach and that is not invisible. The player's own seat is passed over: with no grudge against anyone
// the last seat would be chosen, which may be the player's own cell.
bool AimWeapon(const cPLAYER& player, int32_t kind, sAiAim* aim) {
  int32_t chosen = -1;
  const int32_t count = PlayerCount();
  for (int32_t seat = 0; seat < count && seat < kSeatCount; ++seat) {
    if (seat == player.Seat) continue;
    if (chosen < 0 || player.Block.SeatScores[seat] >= player.Block.SeatScores[chosen]) chosen = seat;
  }
  const cPLAYER* target = PlayerAtSeat(chosen);
  if (!target || !target->InGame || !target->MayAct(localserver::permission_row::OfAimedTool(kind)) ||
      target->Block.Condition == localserver::kConditionInvisible)
    return false;
  aim->A = Packed(player.CellX, player.CellY);
  aim->B = Packed(target->CellX, target->CellY);
  return true;
}

// Tool 13: a player of another team stands within 5 cells ahead along the road.
bool RivalAlongTheRoad(const cPLAYER& player) {
  int32_t x = player.CellX;
  int32_t y = player.CellY;
  int32_t heading = player.Facing & 3;
  for (int32_t step = 0; step < kDogReach; ++step) {
    heading = NextRoadDirection(x, y, heading);
    x += mapdoc::kDirectionDx[heading];
    y += mapdoc::kDirectionDy[heading];
    for (const cPLAYER* other = gGameWorld->Players.Head(); other; other = other->Next()) {
      if (other->CellX == x && other->CellY == y && other->Block.Team != player.Block.Team) return true;
    }
  }
  return false;
}

}  // namespace

bool AimTool(const cPLAYER& player, int32_t kind, sAiAim* aim) {
  *aim = {};
  const int32_t vehicle = player.Block.Vehicle;
  switch (kind) {
    case kMotorbike:
      return vehicle == 0 && player.IsReadyToAct();
    case kCar:
      return vehicle <= 1 && player.IsReadyToAct();
    case kTruck:
      return vehicle != 3 && player.IsReadyToAct();
    case kBuilder:
      return AimBuilder(player, aim);
    case kSweeper: {
      uint32_t flags = 0;
      uint32_t cost = 0;
      gComputerAi.EvaluateMove(player, kSweeperWalk, &flags, &cost);
      return (flags & kMoveOwnLot) != 0;
    }
    case kTeleporter:
      // Its rule tests a bit of the cell behind that can never hold the value it asks for: never used
      // (intended).
      return false;
    case kAirTicket:
      return AimAirTicket(aim);
    case kRoadblock:
      return AimRoadblock(player, aim);
    case kMine:
    case kTimeBomb:
      return AimBehind(player, aim);
    case kNuclear:
    case kMissile:
    case kFreezeMissile:
      return AimWeapon(player, kind, aim);
    case kDog:
      return RivalAlongTheRoad(player);
    case kPotion:
      return player.Block.Condition == localserver::kConditionNone;
    default:
      return false;
  }
}

}  // namespace client
