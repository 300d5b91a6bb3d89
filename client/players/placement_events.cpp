// Placements by the server: the character's cell, facing and counters from the node, its walk over, and the
// item, coma, blast or hospital stay that came with it.
#include "client/players/placement_events.h"

#include <array>

#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/core/sound_bank.h"
#include "client/map/map_objects.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/world/game_world.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/placed_objects.h"
#include "mapdoc/spot_lists.h"

namespace client {

namespace {

constexpr int32_t kRoadblockSound = 45;

// The nine cells a blast reaches around its centre.
constexpr std::array<std::array<int32_t, 2>, 9> kBlastCells = {
    {{0, -2}, {-1, -1}, {1, -1}, {-2, 0}, {0, 0}, {2, 0}, {-1, 1}, {1, 1}, {0, 2}}};

bool OnBoard(int32_t x, int32_t y) {
  const cZANDMAP* map = gGameWorld->Map.get();
  return map && map->Grid.Contains(x, y);
}

// The cell, pixel position and facing of a position word (cell form).
void TakeCell(cPLAYER& character, int32_t word) {
  character.CellX = localserver::PositionWordX(word);
  character.CellY = localserver::PositionWordY(word);
  character.PixelX = mapdoc::CellPictureX(character.CellX);
  character.PixelY = mapdoc::CellPictureY(character.CellY);
  character.SetFacing(localserver::PositionWordDirection(word));
}

// A character that is not on its way (or stopped) still counts on its cell: it leaves it.
void LeaveCellAtRest(cPLAYER& character) {
  if (!character.Walk.Walking || character.Walk.Stop) character.LeaveCell();
}

// Not walking any more: at rest on its cell, facing its way.
void StopWalk(cPLAYER& character) {
  sCharacterWalk& walk = character.Walk;
  walk.Walking = 0;
  walk.Stop = 0;
  walk.End = gGameWorld->Now();
  walk.StepsLeft = 0;
  walk.Direction = character.Facing;
  walk.PickCounter = 0;
}

void SetCounters(cPLAYER& character, int32_t level, int32_t cellCounter) {
  character.Block.Level = level;
  character.Block.LevelSteps = cellCounter;
}

void RemoveItemWithSound(int32_t id) {
  cITEM* item = FindItem(static_cast<uint32_t>(id));
  if (!item) return;
  PlaySoundAt(kRoadblockSound, item->PixelX, item->PixelY);
  delete item;
}

bool Spared(const cPLAYER& character) {
  return character.Block.Condition == localserver::kConditionInvincible ||
         character.Block.God == localserver::kGodAngel;
}

// To the hospital the seed picks, arriving 2 s from now and staying until the server time; without a
// hospital on the board the stay starts where the character stands.
void SendToHospitalBy(cPLAYER& character, uint32_t seed, const sCharacterEvent& node) {
  int32_t x = character.CellX;
  int32_t y = character.CellY;
  FindHospitalCell(seed, &x, &y);
  character.SendToHospital(node.C, static_cast<int32_t>(gGameWorld->Now() + kHospitalRideMs), x, y, -1);
  character.CutPendingEvents(node.Step);
}

// Every lot of the blast's nine cells loses its building, and its owner the counts of it.
void BlastLots(int32_t x, int32_t y) {
  const cZANDMAP& map = *gGameWorld->Map;
  for (const auto& [dx, dy] : kBlastCells) {
    cMapObject* object = map.ObjectAt(x + dx, y + dy);
    if (!object || object->Kind() != mapdoc::kKindBuildin) continue;
    auto* lot = static_cast<cBUILDIN*>(object);
    if (lot->Level == 0) continue;
    if (cPLAYER* owner = PlayerAtSeat(lot->Owner)) CountLot(*owner, *lot, -1);
    lot->Clear();
  }
}

void StopOnCell(cPLAYER& character, const sCharacterEvent& node) {
  LeaveCellAtRest(character);
  character.SetPose(cPLAYER::kStandingPose);
  TakeCell(character, node.A);
  character.EnterCell();
  StopWalk(character);
  character.Walk.PoseRefresh = 1;
  character.Walk.Seed = 0;
  SetCounters(character, HighHalf(node.B), LowHalf(node.B));
  RemoveItemWithSound(node.C);
  character.PlaceView();
}

void StopWhereStanding(cPLAYER& character, const sCharacterEvent& node) {
  const int32_t x = localserver::PositionWordX(node.A);
  const int32_t y = localserver::PositionWordY(node.A);
  if (character.PixelX != x || character.PixelY != y) {
    character.RunWalkToEnd();
    character.SnapTo(x, y);
  }
  StopWalk(character);
  character.Walk.PoseRefresh = 1;
  SetCounters(character, HighHalf(node.B), LowHalf(node.B));
  RemoveItemWithSound(node.C);
}

void StepOnMine(cPLAYER& character, const sCharacterEvent& node) {
  CloseMenusOfLocal(character);
  LeaveCellAtRest(character);
  TakeCell(character, node.A);
  character.SetPose(cPLAYER::kStandingPose);
  character.EnterCell();
  StopWalk(character);
  character.Walk.RideState = sCharacterWalk::kOnFoot;
  character.Walk.Seed = static_cast<uint32_t>(node.A);
  SetCounters(character, node.D, node.B);
  if (!Spared(character)) {
    character.SetComa(static_cast<int32_t>(gGameWorld->LocalTime(node.C)));
    character.CutPendingEvents(node.Step);
  }
  const uint32_t mine = static_cast<uint32_t>(node.Extra) * 256 + node.Other + localserver::kItemSerialBase;
  if (cITEM* item = FindItem(mine)) item->ExplodeOnCell(1);
  character.PlaceView();
}

// The blasts' common start: the walk ended where it was, the character thrown onto the node's cell.
void Throw(cPLAYER& character, const sCharacterEvent& node) {
  CloseMenusOfLocal(character);
  character.RunWalkToEnd();
  LeaveCellAtRest(character);
  TakeCell(character, node.A);
}

void HitByMineBlast(cPLAYER& character, const sCharacterEvent& node) {
  Throw(character, node);
  SetCounters(character, LowHalf(node.B), HighHalf(node.B));
  character.Walk.Seed = static_cast<uint32_t>(node.A);
  character.Walk.PickCounter = 0;
  character.SetComa(static_cast<int32_t>(gGameWorld->LocalTime(node.C)));
  character.CutPendingEvents(node.Step);
  character.EnterCell();
}

void OwnBombGoesOff(cPLAYER& character, const sCharacterEvent& node) {
  cGameWorld& world = *gGameWorld;
  Throw(character, node);
  character.SetPose(cPLAYER::kStandingPose);
  character.EnterCell();
  character.PlaceView();
  BlastLots(character.CellX, character.CellY);
  StopWalk(character);
  SetCounters(character, node.D, node.B);
  character.DropItemsByCell();
  if (cITEM* bomb = character.Block.Follower >= 0 ? FindItem(static_cast<uint32_t>(character.Block.Follower))
                                                  : nullptr) {
    if (bomb->Kind == cITEM::kTimeBomb && bomb->Seat == character.Seat) bomb->Explode(1);
  }
  if (Spared(character)) {
    character.Walk.Seed = world.SyncedTime;
    character.Walk.PickCounter = 0;
  } else {
    const int32_t width = world.Map->Grid.width;
    SendToHospitalBy(character, static_cast<uint32_t>(character.CellX + width * character.CellY), node);
  }
  character.PlaceView();
}

void HitByBombBlast(cPLAYER& character, const sCharacterEvent& node) {
  Throw(character, node);
  character.Walk.Seed = static_cast<uint32_t>(node.A);
  SetCounters(character, LowHalf(node.B), HighHalf(node.B));
  character.EnterCell();
  character.DropItemsByCell();
  character.PlaceView();
  SendToHospitalBy(character, static_cast<uint32_t>(node.A), node);
}

}  // namespace

bool FindHospitalCell(uint32_t seed, int32_t* x, int32_t* y) {
  const cGameWorld& world = *gGameWorld;
  return mapdoc::FindSpotOfKind(world.HospitalSpots, seed ? seed : world.Now(), mapdoc::kSpotHospitalMain, x,
                                y);
}

bool PlayPlacement(cPLAYER& character, sCharacterEvent& node) {
  // A cell off the board is refused: nothing changes and the node finishes.
  const bool pixels = node.Kind == localserver::kOrderRoadblockEnd;
  const int32_t x = localserver::PositionWordX(node.A);
  const int32_t y = localserver::PositionWordY(node.A);
  if (pixels ? !OnBoard(x / mapdoc::kCellStepX + 1, y / mapdoc::kCellStepY + 1) : !OnBoard(x, y))
    return false;
  switch (node.Kind) {
    case localserver::kOrderRoadblockStop:
      StopOnCell(character, node);
      break;
    case localserver::kOrderRoadblockEnd:
      StopWhereStanding(character, node);
      break;
    case localserver::kOrderMine:
      StepOnMine(character, node);
      break;
    case localserver::kOrderMineHit:
      HitByMineBlast(character, node);
      break;
    case localserver::kOrderBomb:
      OwnBombGoesOff(character, node);
      break;
    case localserver::kOrderBombHit:
      HitByBombBlast(character, node);
      break;
    default:
      break;
  }
  return false;
}

}  // namespace client
