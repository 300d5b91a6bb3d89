// The item events of a character's list. An item the node names that is not on the board makes the kind do
// nothing but finish.
#include "client/players/item_events.h"

#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "localserver/cards/tool_kinds.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/map_grid.h"

namespace client {

namespace {

cITEM* ItemOf(int32_t id) {
  return FindItem(static_cast<uint32_t>(id));
}

// The id a cell word carries: the item's serial less the first item serial, as 16 bits.
cITEM* ItemOfCellWord(int16_t word) {
  return FindItem(static_cast<uint32_t>(static_cast<uint16_t>(word)) + localserver::kItemSerialBase);
}

// The rider comes off the board onto the teleporter, which carries it to its target by the end time.
void BoardItem(cPLAYER& character, const sCharacterEvent& node) {
  cITEM* item = ItemOf(node.B);
  if (!item) return;
  sCharacterWalk& walk = character.Walk;
  character.LeaveCell();
  walk.Walking = 0;
  walk.StepsLeft = 0;
  walk.Stop = 0;
  character.ClearCondition();
  item->StartTransfer(character.Seat, gGameWorld->LocalTime(node.C));
  walk.RideState = sCharacterWalk::kRiding;
  walk.RideItem = node.B;
  character.CutPendingEvents(node.Step);
}

// Off the teleporter at its target (taken now if the teleporter has not set the rider down yet); the
// teleporter goes.
void LeaveItem(cPLAYER& character) {
  sCharacterWalk& walk = character.Walk;
  if (cITEM* item = walk.RideItem ? ItemOf(walk.RideItem) : nullptr) {
    if (!item->EffectDone) {
      character.CellX = localserver::CellPairX(static_cast<int32_t>(item->Argument));
      character.CellY = localserver::CellPairY(static_cast<int32_t>(item->Argument));
      character.PixelX = mapdoc::CellPictureX(character.CellX);
      character.PixelY = mapdoc::CellPictureY(character.CellY);
      walk.Stop = 0;
      walk.Direction = character.Facing;
      walk.PickCounter = 0;
      character.PlaceView();
      for (engine::cLAYER* sprite : {character.Label, character.SecondMark, character.StateMark}) {
        if (sprite) sprite->Show(false);
      }
      item->EffectDone = 1;
    }
    delete item;
  }
  if (character.Body) character.Body->Show(true);
  walk.PoseRefresh = 1;
  walk.Walking = 0;
  walk.RideState = sCharacterWalk::kOnFoot;
  walk.RideItem = 0;
  character.EnterCell();
}

// A dog takes the character along to the end of its walk, where it bites: the stay in the hospital the node
// names lasts to the node's server time.
void CarryOff(cPLAYER& character, const sCharacterEvent& node) {
  cITEM* dog = ItemOf(node.B);
  if (!dog || dog->Kind != cITEM::kDog) return;
  sCharacterWalk& walk = character.Walk;
  character.SetFacing(node.Other & 3);
  character.Block.Level = HighHalf(node.D);
  character.Block.LevelSteps = LowHalf(node.D);
  CloseMenusOfLocal(character);
  if (walk.Walking && !walk.Stop) character.EnterCell();
  // The server stopped the walk: the dog carries a character at rest.
  walk.Walking = 0;
  walk.StepsLeft = 0;
  walk.Stop = 0;
  dog->CarryToHospital(&character, localserver::CellPairX(node.A), localserver::CellPairY(node.A), node.C);
  character.CutPendingEvents(node.Step);
}

void PickUpBomb(cPLAYER& character, const sCharacterEvent& node) {
  if (cITEM* bomb = ItemOfCellWord(node.X))
    bomb->AttachToPlayer(&character, static_cast<uint32_t>(node.C), 1, 0);
}

// The bomb stepped on goes; the one the character carries starts again from the node's time.
void PassBombOn(cPLAYER& character, const sCharacterEvent& node) {
  delete ItemOfCellWord(node.X);
  cITEM* carried = character.Block.Follower >= 0 ? ItemOf(character.Block.Follower) : nullptr;
  if (!carried) return;
  const cGameWorld& world = *gGameWorld;
  carried->EndTime = world.LocalTime(node.C);
  carried->SecondsLeft = static_cast<int32_t>(carried->EndTime - world.Now()) / 1000;
}

void LeaveRoadblock(cPLAYER& character, const sCharacterEvent& node) {
  const cGameWorld& world = *gGameWorld;
  const int32_t x = localserver::CellPairX(node.C);
  const int32_t y = localserver::CellPairY(node.C);
  const cZANDMAP* map = world.Map.get();
  if (!map || !map->Grid.Contains(x, y)) return;
  auto* roadblock = new cITEM(map->Grid.CellIndex(x, y), x, y, 0, localserver::tool_kind::kRoadblock,
                              localserver::RuleText(world.Tools[localserver::tool_kind::kRoadblock].Name), 0);
  if (!roadblock->Start(x, y, cITEM::kPlaced, character.Seat, static_cast<uint32_t>(node.C), world.Now(), 0))
    delete roadblock;
}

void RemoveFollower(cPLAYER& character, const sCharacterEvent& node) {
  delete ItemOf(node.C);
  character.Block.Follower = -1;
}

}  // namespace

bool PlayItemEvent(cPLAYER& character, sCharacterEvent& node) {
  switch (node.Kind) {
    case localserver::kOrderTeleport:
      BoardItem(character, node);
      break;
    case localserver::kOrderTeleported:
      LeaveItem(character);
      break;
    case localserver::kOrderBite:
      CarryOff(character, node);
      break;
    case localserver::kOrderDogDone:
      if (cITEM* dog = ItemOf(node.C)) {
        dog->Bite();
        delete dog;
      }
      break;
    case localserver::kOrderBombPickedUp:
      PickUpBomb(character, node);
      break;
    case localserver::kOrderBombRestarted:
      PassBombOn(character, node);
      break;
    case localserver::kOrderRoadblockLeft:
      LeaveRoadblock(character, node);
      break;
    case localserver::kOrderFollowerGone:
    case localserver::kOrderBombRemoved:
      RemoveFollower(character, node);
      break;
    case localserver::kOrderDisarmed:
      if (cITEM* item = ItemOf(node.C)) item->ShowDisarm(1);
      break;
    case localserver::kOrderBlownUp:
      if (cITEM* item = ItemOf(node.C)) item->ExplodeOnCell(1);
      break;
    default:
      break;
  }
  return false;
}

}  // namespace client
